#!/usr/bin/env bash
# The main job: set up, build in Release, install the VST3 bundle into ~/.vst3
# and render the default groove with the command-line renderer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

bundle="$build/source/Pelmora_artefacts/Release/VST3/TWK Pelmora.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TWK Pelmora.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/TWK Pelmora.vst3"

if [[ -x "$build/tools/pelmora-render" ]]; then
    (cd "$root" && "$build/tools/pelmora-render")
    echo "Files written to $root/out:"
    ls -l "$root/out"
else
    "$build/tools/pelmora-describe" "$HOME/.vst3/TWK Pelmora.vst3"
fi
