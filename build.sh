#!/usr/bin/env bash
# ./build.sh run      installs what is missing, builds and starts vipmenu-maker
# ./build.sh test     installs what is missing, builds and runs every test, then
#                     runs them again under sanitizers beside a bounded fuzz run
# ./build.sh package  installs what is missing, builds and makes the Debian package
# ./build.sh deps     installs what test needs, and builds nothing
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake make g++ pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
)
# desktop-file-validate checks the desktop entry, appstreamcli the metainfo,
# and PyYAML reads the workflow of the Windows and macOS builds; the AMX Mod X
# compilers that the compile test runs are built against zlib.
test_tools=(desktop-file-utils appstream python3-yaml zlib1g-dev)
# dpkg-shlibdeps computes the package's dependencies from the binary, and
# CPack asks `file` which installed files are programs. .ci/run checks the
# package with lintian.
package_tools=(dpkg-dev file lintian)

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

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build --parallel "$(nproc)"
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

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    build
    exec build/app/vipmenu-maker
    ;;
test)
    install_missing "${packages[@]}" "${test_tools[@]}"
    build
    # Window tests need no display.
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    sanitized_build_and_test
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
*)
    echo "usage: $0 run | test | package | deps" >&2
    exit 2
    ;;
esac
