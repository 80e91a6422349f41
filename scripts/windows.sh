#!/usr/bin/env bash
# The Windows x64 build: cross-compiles the plug-in, the app and the Windows
# host check with MinGW-w64 into ./build-windows (scripts/windows-build.sh), then
# checks the DLL and runs the host check under Wine, with a virtual display for
# the editor's picture, which is then copied beside the Linux pictures in
# ./build/editor-images. Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_WINDOWS_BUILD_DIR:-$root/build-windows}"
linux_build="${PELMORA_BUILD_DIR:-$root/build}"

"$root/scripts/windows-build.sh" Pelmora_VST3 Pelmora_Standalone pelmora_windows_host_check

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
