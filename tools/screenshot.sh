#!/usr/bin/env bash
# Takes docs/screenshot.png from the real program under a virtual display:
# fills a few rows, presses Create, and captures the window. Then gives entry
# 7 a long label with colour codes, which takes the menu past what the
# game shows, opens the preview with Ctrl+M and captures it as
# docs/screenshot-preview.png.
set -euo pipefail
cd "$(dirname "$0")/.."
need=(xvfb xdotool x11-apps imagemagick)
if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi
cmake --build build --target vipmenu-maker >/dev/null

display=${SCREENSHOT_DISPLAY:-:97}
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
build/app/vipmenu-maker >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --name Korrindel | head -1)
# No window manager runs here, so give the window the keyboard focus, and
# type through the X test extension as a keyboard would.
xdotool windowfocus --sync "$window"
sleep 1

key() { xdotool key "$@" 2>/dev/null; sleep 0.1; }
text() { xdotool type --delay 80 "$1" 2>/dev/null; sleep 0.1; }

text "VIP меню сервера"                  # Edit1 has the focus
key Tab; text "Возродиться"              # pn1
key Tab; text "Деньги"                   # pn2
key Tab; text "Гранаты"                  # pn3
for _ in 1 2 3 4 5 6; do key Tab; done
key Tab; text "в"                        # ComboBox1 completes to Возродится
key Tab; text "взять 1"                  # ComboBox2
key Tab; text "взять н"                  # ComboBox3
for _ in 1 2 3 4 5 6; do key Tab; done
key Tab; text "3"                        # SpinEdit1
key Tab; text "5"                        # SpinEdit2
key Tab; text "2"                        # SpinEdit3
for _ in 1 2 3 4 5 6; do key Tab; done
key Tab; text "weapon_d"                 # or1 completes to weapon_deagle
key Tab; key Tab; text "awp"             # or3: any part of a name completes, to weapon_awp
for _ in 1 2 3 4 5 6 7; do key Tab; done
key space                                # Button3: Create
sleep 0.5
xwd -id "$window" -silent | convert xwd:- docs/screenshot.png
echo "wrote docs/screenshot.png"

for _ in 1 2 3 4 5 6 7; do key Tab; done   # Button4, SettingsButton, PreviewButton, Button5, AmxxFolderButton, CompileButton, Edit1
for _ in 1 2 3 4 5 6 7; do key Tab; done # pn7
text '\yБронежилет и каска \wна весь раунд, пока жив'
key ctrl+m
preview=$(xdotool search --sync --name 'Меню в игре' | head -1)
sleep 1
xwd -id "$preview" -silent | convert xwd:- docs/screenshot-preview.png
echo "wrote docs/screenshot-preview.png"

# Compiling: AMX Mod X 1.10 from AMXX_BUILD laid out as a server's
# addons/amxmodx in a temporary folder, chosen already (the setting in a
# configuration folder of this run's own); F9 saves the plugin into its
# scripting folder and compiles it there. docs/screenshot-compile.png.
if [ -n "${AMXX_BUILD:-}" ] && [ -x "$AMXX_BUILD/1.10/amxxpc" ]; then
    # Gone before the next starts, or the search below finds its window.
    # SIGKILL: a SIGTERM closes the window as its close button does, and the
    # changed fields would have it ask whether to save them.
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    server=$(mktemp -d)
    config=$(mktemp -d)
    trap 'kill "$app" "$xvfb" 2>/dev/null || true; rm -rf "$server" "$config"' EXIT
    amxmodx=$server/cstrike/addons/amxmodx
    mkdir -p "$amxmodx/scripting/compiled" "$amxmodx/plugins" "$amxmodx/configs"
    cp -r "$AMXX_BUILD/1.10/amxxpc" "$AMXX_BUILD/1.10/amxxpc32.so" "$AMXX_BUILD/1.10/include" "$amxmodx/scripting/"
    printf 'admin.amxx\t\t; admin base\r\n' >"$amxmodx/configs/plugins.ini"
    mkdir -p "$config/vipmenu-maker"
    printf '[amxx]\nfolder=%s\n' "$amxmodx" >"$config/vipmenu-maker/vipmenu-maker.conf"
    XDG_CONFIG_HOME=$config build/app/vipmenu-maker >/dev/null 2>&1 &
    app=$!
    window=$(xdotool search --sync --name Korrindel | head -1)
    xdotool windowfocus --sync "$window"
    sleep 1
    text "VIP меню сервера"
    key F9                               # no file saved yet: the save dialog
    dialog=$(xdotool search --sync --name 'Сохранить|Save' | head -1)
    sleep 1
    text "$amxmodx/scripting/vip.sma"
    key Return
    sleep 3
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xwd -id "$window" -silent | convert xwd:- docs/screenshot-compile.png
    echo "wrote docs/screenshot-compile.png"
fi
