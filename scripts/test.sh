#!/usr/bin/env bash
# Every test: set up, build, run the whole suite with ctest under a virtual display,
# then the Windows cross-build and its checks under Wine (scripts/windows.sh), then
# the sanitizer builds (scripts/sanitizers.sh: ASan+UBSan with the fuzzers, TSan).
# PELMORA_WINDOWS=0 and PELMORA_SANITIZERS=0 skip those parts (for a quick local run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

(cd "$build" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 900 --no-tests=error "$@")

if [[ "${PELMORA_WINDOWS:-1}" != 0 ]]; then
    "$root/scripts/windows.sh"
fi

if [[ "${PELMORA_SANITIZERS:-1}" != 0 ]]; then
    "$root/scripts/sanitizers.sh"
fi
