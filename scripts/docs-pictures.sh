#!/usr/bin/env bash
# Makes the pictures in docs/ from what the GUI tests draw: the editor while a host
# plays (docs/editor.png) and the standalone app playing (docs/app.png). Needs the
# test build (scripts/test.sh, or PELMORA_TESTS=1 scripts/build.sh) and a virtual
# display, which it starts itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

PELMORA_TESTS=1 "$root/scripts/build.sh" pelmora_editor_tests pelmora_app_tests Pelmora_Standalone

export PELMORA_BUILD_DIR="$build"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/tests/editor/pelmora_editor_tests" --gtest_filter='EditorFixture.ImageHostPlaying' >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/tests/app/pelmora_app_tests" --gtest_filter='StandaloneApp.PlaysTheGroove*' >/dev/null

mkdir -p "$root/docs"
cp "$build/editor-images/editor-host-playing.png" "$root/docs/editor.png"
cp "$build/editor-images/app-window-playing.png" "$root/docs/app.png"
echo "docs/editor.png and docs/app.png made from the GUI tests' pictures"
