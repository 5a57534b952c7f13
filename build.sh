#!/usr/bin/env bash
# ./build.sh run      installs what is missing, builds and starts vipmenu-maker
# ./build.sh test     installs what is missing, builds and runs every test, then
#                     runs them again under sanitizers beside a bounded fuzz run,
#                     then the Windows suite in Wine (windows-test) where a Qt
#                     for MinGW is at hand
# ./build.sh package  installs what is missing, builds and makes the Debian package
# ./build.sh deps     installs what test needs, and builds nothing
# ./build.sh windows  installs what is missing, cross-builds the program and
#                     its tests for Windows x64 and writes
#                     build-windows/vipmenu-maker-<version>-windows-x64.zip
# ./build.sh windows-test  the same, then runs the tests in Wine: the suite,
#                     the zip's imports, and the zipped program's window
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake make g++ pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
)
# Qt's translations, which the program loads and the tests read; Qt's
# private headers, by which the tests switch Qt's accessibility on.
packages+=(qt6-translations-l10n qt6-base-private-dev)
# desktop-file-validate checks the desktop entry, appstreamcli the metainfo,
# and PyYAML reads the workflow of the Windows and macOS builds; the AMX Mod X
# compilers that the compile test runs are built against zlib.
test_tools=(desktop-file-utils appstream python3-yaml zlib1g-dev)
# dpkg-shlibdeps computes the package's dependencies from the binary, and
# CPack asks `file` which installed files are programs. .ci/run checks the
# package with lintian.
package_tools=(dpkg-dev file lintian)

# The Windows build: MinGW-w64, Debian's Qt for moc, rcc and uic (the
# version of the Qt for MinGW), GoogleTest's source to build for MinGW, Wine
# to run the tests (wine64; wine puts its wineserver on the PATH), zip to
# pack the program.
windows_packages=(
    cmake make qt6-base-dev libgl-dev
    g++-mingw-w64-x86-64-posix googletest wine64 wine xz-utils zip
)
# Qt's Russian translation, which the zip ships from Debian's package.
windows_packages+=(qt6-translations-l10n)
# zlib for MinGW, which the AMX Mod X compilers that the Windows suite runs
# are cross-built against.
windows_packages+=(libz-mingw-w64-dev)
# unzip for the tests of the zip; the window test's X server, its key presses
# and screenshots; Wine's fonts, Tahoma among them; Python, which compares the
# Windows AMX Mod X compilers' plugins with the Linux ones'.
windows_test_tools=(unzip xvfb xdotool imagemagick fonts-wine python3)

# Qt for MinGW: a folder holding a Qt 6.4 or newer built for Windows x64 with
# MinGW (its bin, lib and plugins), or a .tar.xz of one such folder, which is
# unpacked into build-windows/.
VIPMENU_QT_MINGW=${VIPMENU_QT_MINGW:-../shared/qt6-mingw/qt6.4.2-mingw-x64.tar.xz}
# moc, rcc and uic for it come from a Qt for this machine of the same
# version: Debian's (6.4.2) unless VIPMENU_QT_HOST names another's folder.
VIPMENU_QT_HOST=${VIPMENU_QT_HOST:-}

install_missing() {
    command -v dpkg-query >/dev/null || return 0 # not Debian: bring the tools yourself
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        sh -c "$line"
    elif command -v sudo >/dev/null; then
        sudo sh -c "$line"
    else
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "  $line" >&2
        exit 1
    fi
}

# build [TARGET]: the whole tree, or only TARGET and what it needs. The
# benchmarks are built too, so that a change that breaks them shows here;
# their figures mean something only in bench/run's Release build.
build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIPMENU_BUILD_BENCH=ON
    cmake --build build --parallel "$(nproc)" ${1:+--target "$1"}
}

# The suite again, built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the generator's bounded fuzz run beside
# it. Debug keeps Qt's and our assertions on; -O1 keeps the fuzz run quick.
# The compile test (label amxx) is left out: it checks the generated source,
# which is the same as in the normal build, and would double its time.
sanitized_build_and_test() {
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DVIPMENU_BUILD_FUZZ=ON
    cmake --build build-asan --parallel "$(nproc)"
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" \
        --label-exclude amxx
}

# Prints the Qt folder VIPMENU_QT_MINGW names, unpacking it first if it is an
# archive that is not unpacked yet.
windows_qt() {
    if [ -d "$VIPMENU_QT_MINGW" ]; then
        (cd "$VIPMENU_QT_MINGW" && pwd)
        return
    fi
    if [ ! -f "$VIPMENU_QT_MINGW" ]; then
        echo "No Qt for MinGW at $VIPMENU_QT_MINGW: set VIPMENU_QT_MINGW to a Qt folder or its .tar.xz" >&2
        echo "(tools/windows/build-qt.sh builds one)." >&2
        exit 1
    fi
    local top
    # sed, unlike head, reads the listing to its end, so tar never dies of a
    # closed pipe.
    top=$(tar -tJf "$VIPMENU_QT_MINGW" | sed -n 1p)
    top=build-windows/${top%%/*}
    if [ ! -f "$top/unpacked" ] || [ "$VIPMENU_QT_MINGW" -nt "$top/unpacked" ]; then
        rm -rf "$top"
        mkdir -p build-windows
        tar -C build-windows -xJf "$VIPMENU_QT_MINGW"
        touch "$top/unpacked"
    fi
    (cd "$top" && pwd)
}

windows_build() {
    local toolchain=$PWD/tools/windows/mingw-w64-x86_64.cmake qt gtest=$PWD/build-windows/googletest-mingw
    qt=$(windows_qt)
    if [ ! -f "$gtest/lib/libgtest.a" ]; then
        cmake -S /usr/src/googletest -B build-windows/googletest -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest"
        cmake --build build-windows/googletest --parallel "$(nproc)"
        cmake --install build-windows/googletest
    fi
    local host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    [ -z "$VIPMENU_QT_HOST" ] || host=(-DQT_HOST_PATH="$VIPMENU_QT_HOST" -DQT_HOST_PATH_CMAKE_DIR="$VIPMENU_QT_HOST/lib/cmake")
    cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_PREFIX_PATH="$qt;$gtest" "${host[@]}"
    cmake --build build-windows --parallel "$(nproc)"
    windows_compilers
}

# The AMX Mod X compilers for Windows that the Windows suite runs, built from
# the sources beside the project (VIPMENU_AMXX_DIR, else ../shared/amxx, as
# for the Linux ones) into build-windows/amxx/<version>/; a version already
# built from the same sources is kept. Without the sources the compile tests
# skip, saying why, unless VIPMENU_REQUIRE_AMXX=1 (as in CI) makes that a
# failure.
windows_compilers() {
    local sources=${VIPMENU_AMXX_DIR:-../shared/amxx}
    if [ ! -d "$sources/src" ]; then
        if [ "${VIPMENU_REQUIRE_AMXX:-}" = 1 ]; then
            echo "VIPMENU_REQUIRE_AMXX=1, but there are no AMX Mod X sources in $sources/src (set VIPMENU_AMXX_DIR)." >&2
            exit 1
        fi
        echo "Windows AMX Mod X compilers skipped: no sources in $sources/src (set VIPMENU_AMXX_DIR)." >&2
        return
    fi
    JOBS=$(nproc) tools/windows/build-amxxpc build-windows/amxx "$sources"
}

# The Windows tests, each a Windows program in Wine, in a Wine prefix of
# their own in the build tree (tools/windows/wine-run makes it on first use).
# Wine's server and the services it starts with its first program outlive
# that program: started by a test, they would start again for the next one,
# and they hold the output file wine-run gives that test. So they are started
# here, apart from any test, and kept for the whole suite.
windows_test() {
    export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine}
    local status=0 kept left
    # A server kept by a run that was cut short would never let -w return.
    wineserver -k 2>/dev/null || true
    # A first program makes the prefix if need be; a server that is running
    # cannot be made to stay, so that program's is waited out. The server
    # started then stays, and the next program starts the services.
    tools/windows/wine-run --no-runtime cmd /c exit </dev/null >/dev/null 2>&1
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    tools/windows/wine-run --no-runtime cmd /c exit </dev/null >/dev/null 2>&1
    kept=$(tools/windows/wine-processes)
    ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)" || status=$?
    left=$(wine_left_running "$kept")
    if [ -n "$left" ]; then
        echo "The Windows tests left these Wine processes running (Linux process id, command line):" >&2
        printf '%s\n' "$left" | sed 's/^/    /' >&2
        status=1
    fi
    wineserver -k 2>/dev/null || true
    return "$status"
}

# wine_left_running KEPT: the Wine processes of WINEPREFIX that are not among
# KEPT (a listing of tools/windows/wine-processes), once they have had 30
# seconds to end. Wine's desktop (explorer.exe /desktop), which a test's
# window starts, ends by itself about a second after the last program on it;
# a console host or a program that outlives its test never does.
wine_left_running() {
    local left _
    for _ in $(seq 60); do
        left=$(tools/windows/wine-processes | grep -vxF -e "$1" || true)
        [ -z "$left" ] && return
        sleep 0.5
    done
    printf '%s\n' "$left"
}

# The Windows suite as part of every test run. Without a Qt for MinGW it is
# skipped, saying why, unless VIPMENU_REQUIRE_WINDOWS=1 (as in CI) makes that
# a failure.
windows_suite_if_possible() {
    if [ ! -e "$VIPMENU_QT_MINGW" ] && [ "${VIPMENU_REQUIRE_WINDOWS:-}" != 1 ]; then
        echo "Windows suite skipped: no Qt for MinGW at $VIPMENU_QT_MINGW (set VIPMENU_QT_MINGW; README, Windows)." >&2
        return
    fi
    install_missing "${windows_packages[@]}" "${windows_test_tools[@]}"
    windows_build
    windows_test
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    # The program alone: the tests are for test.
    build vipmenu-maker
    exec build/app/vipmenu-maker
    ;;
test)
    install_missing "${packages[@]}" "${test_tools[@]}"
    build
    # Window tests need no display.
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    sanitized_build_and_test
    windows_suite_if_possible
    ;;
deps)
    install_missing "${packages[@]}" "${test_tools[@]}"
    ;;
package)
    install_missing "${packages[@]}" "${package_tools[@]}"
    build
    # The folders the package creates take their modes from the umask.
    (cd build && umask 022 && cpack)
    ;;
windows)
    install_missing "${windows_packages[@]}"
    windows_build
    ;;
windows-test)
    install_missing "${windows_packages[@]}" "${windows_test_tools[@]}"
    windows_build
    windows_test
    ;;
*)
    echo "usage: $0 run | test | package | deps | windows | windows-test" >&2
    exit 2
    ;;
esac
