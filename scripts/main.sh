#!/usr/bin/env bash
# The main job: install what is missing, build the plug-in (VST3 and LV2), the app
# and the renderer in Release, install them for the current user and render the
# default groove into ./out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"
start=$SECONDS

step() {
    echo "==> [$1/4] $2 ($((SECONDS - start)) s)"
}

step 1 "Installing what is missing (Debian packages, fonts)"
"$root/scripts/setup.sh"

step 2 "Building the plug-in (VST3, LV2), the app and the renderer"
"$root/scripts/build.sh" Pelmora_VST3 Pelmora_LV2 Pelmora_Standalone pelmora-render

step 3 "Installing the plug-in, the app and the renderer"
"$root/scripts/install.sh"

step 4 "Rendering the default groove into $root/out"
(cd "$root" && "$build/tools/pelmora-render")
echo "==> Done in $((SECONDS - start)) s"
