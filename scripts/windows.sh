#!/usr/bin/env bash
# The Windows x64 build: cross-compiles the plug-in and the Windows host check
# with MinGW-w64 into ./build-windows, then checks the DLL and runs the host
# check under Wine, with a virtual display for the editor's picture, which is
# then copied beside the Linux pictures in ./build/editor-images. Extra
# arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${PELMORA_JOBS:-2}"
juce_dir="${PELMORA_JUCE_DIR:-/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5}"
linux_build="${PELMORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh" test

mapfile -t dep_prefixes < <(PELMORA_JOBS="$jobs" "$root/scripts/windows-deps.sh" "$build/deps")
deps="$(IFS=';'; echo "${dep_prefixes[*]}")"

cached_deps=""
if [[ -f "$build/CMakeCache.txt" ]]; then
    cached_deps="$(sed -n 's/^PELMORA_WINDOWS_DEPS:STRING=//p' "$build/CMakeCache.txt")"
fi
if [[ ! -f "$build/build.ninja" || "$cached_deps" != "$deps" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DJUCE_DIR="$juce_dir" \
        -DPELMORA_WINDOWS_DEPS="$deps" \
        -UPELMORA_JPEG_INCLUDE_DIR -UPELMORA_PNG_INCLUDE_DIR -UPELMORA_JPEG_LIBRARY -UPELMORA_PNG_LIBRARY \
        -UPELMORA_EXPAT_INCLUDE_DIR -UPELMORA_EXPAT_LIBRARY
fi

cmake --build "$build" --parallel "$jobs" --target Pelmora_VST3 pelmora_windows_host_check

cd "$build"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 900 "$@" || status=$?
# let Wine's server finish before the run ends
WINEPREFIX="$build/wine" wineserver --wait 2>/dev/null || true

picture="$build/editor-images/editor-windows.png"
if [[ -f "$picture" ]]; then
    mkdir -p "$linux_build/editor-images"
    cp "$picture" "$linux_build/editor-images/editor-host-playing-windows.png"
fi
exit "$status"
