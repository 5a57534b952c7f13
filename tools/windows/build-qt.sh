#!/usr/bin/env bash
# build-qt.sh OUTDIR
# Builds the Qt for MinGW that ./build.sh windows links against, into
# OUTDIR/qt6.4.2-mingw-x64 (then VIPMENU_QT_MINGW=OUTDIR/qt6.4.2-mingw-x64):
# Qt 6.4.2 from Debian 12's own qt6-base source (6.4.2+dfsg-10, the Qt of the
# Linux build), cross-built for Windows x64 with Debian's MinGW-w64 (posix
# threads) as shared DLLs, with the modules and plugins the program needs.
# About 40 minutes on 2 cores. Runs on Debian 12 as root (apt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
prefix=$out/qt6.4.2-mingw-x64
DEBIAN_FRONTEND=noninteractive apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    g++-mingw-w64-x86-64-posix ninja-build cmake qt6-base-dev dpkg-dev xz-utils ca-certificates
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f /etc/apt/sources.list.d/qt6-mingw-src.sources' EXIT
# The source package comes from the Debian archive the system uses; apt
# checks it against the archive's signed index.
src=$(ls /etc/apt/sources.list.d/*.sources | head -1)
sed 's/^Types: deb$/Types: deb-src/' "$src" > /etc/apt/sources.list.d/qt6-mingw-src.sources
apt-get update -qq
(cd "$work" && apt-get source --download-only qt6-base=6.4.2+dfsg-10 && tar -xJf qt6-base_6.4.2+dfsg.orig.tar.xz)
qtbase=$work/qtbase-everywhere-src-6.4.2
# Qt 6.4.2's Windows plugin asks for dynamic GL even with OpenGL off.
sed -i '/isSoftwareGl()$/,/#endif/ s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$qtbase/src/plugins/platforms/windows/qwindowswindow.cpp"
# Debian's source leaves out the tablet header (src/3rdparty/wintab), so the
# tablet events are off; nothing of ours uses them. Network, SQL, D-Bus,
# OpenGL, printing, XML and concurrency are not needed by the program.
cmake -S "$qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF
cmake --build "$work/build" --parallel "$(nproc)"
rm -rf "$prefix"
cmake --install "$work/build"
# The licence texts the zip ships.
cp "$qtbase/LICENSES/"* "$prefix/"
# The DLLs are shipped without their debug information.
x86_64-w64-mingw32-strip "$prefix"/bin/*.dll "$prefix"/plugins/*/*.dll
echo "$prefix"
