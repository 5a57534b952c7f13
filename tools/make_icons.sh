#!/usr/bin/env bash
# Remakes the icons that ship beside the program from ui/icons/vipmenu-maker.png
# (80x80): the hicolor theme's PNGs, one for each size its index lists up to
# 72, and the Windows .ico. Only downscaled, as enlarging invents no detail a
# desktop's own scaling would not. Run it after changing that PNG and commit
# what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${db:Status-Status}' imagemagick 2>/dev/null | grep -qx installed; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick >/dev/null
fi
source=ui/icons/vipmenu-maker.png

for size in 16 22 24 32 48 64 72; do
    dir=packaging/icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    # -strip keeps the files byte-stable: no timestamps in them.
    convert "$source" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$dir/vipmenu-maker.png"
done

# Windows picks the nearest size at or above what it draws and shrinks it.
convert "$source" -define icon:auto-resize=80,64,48,32,24,16 app/windows/vipmenu-maker.ico
echo "wrote packaging/icons/hicolor and app/windows/vipmenu-maker.ico"
