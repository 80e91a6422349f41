#!/usr/bin/env bash
# Every test: first the main job (scripts/main.sh), then what only the tests need,
# the code's format (scripts/check-format.sh),
# the whole suite built and run with ctest under a virtual display, the Windows
# cross-build and its checks under Wine (scripts/windows.sh), the release files
# and their checks (scripts/release.sh, on the builds already made), and the
# sanitizer builds (scripts/sanitizers.sh: ASan+UBSan with the fuzzers, TSan).
# PELMORA_WINDOWS=0 (which skips the release too), PELMORA_RELEASE=0 and
# PELMORA_SANITIZERS=0 skip those parts (for a quick local run); extra
# arguments go to ctest (ctest -LE slow leaves the slow checks out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

"$root/scripts/main.sh"

echo "==> Installing what the tests need"
"$root/scripts/setup.sh" test

echo "==> Checking the code's format"
"$root/scripts/check-format.sh"

echo "==> Building the tests"
PELMORA_TESTS=1 "$root/scripts/build.sh"

echo "==> Running the tests"
(cd "$build" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 900 --no-tests=error "$@")

if [[ "${PELMORA_WINDOWS:-1}" != 0 ]]; then
    echo "==> The Windows build"
    "$root/scripts/windows.sh"
fi

if [[ "${PELMORA_WINDOWS:-1}" != 0 && "${PELMORA_RELEASE:-1}" != 0 ]]; then
    echo "==> The release files"
    "$root/scripts/release.sh"
fi

if [[ "${PELMORA_SANITIZERS:-1}" != 0 ]]; then
    echo "==> The sanitizer builds"
    "$root/scripts/sanitizers.sh"
fi
