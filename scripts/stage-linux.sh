#!/usr/bin/env bash
# Lays out the built plug-in (VST3, LV2), the app and the renderer in a folder
# as the Linux release archive holds them, with the licences, the logo and the
# archive's install and uninstall scripts (packaging/linux). The main command
# installs from such a folder too (scripts/install.sh).
# Usage: stage-linux.sh <folder>   (from ./build, or PELMORA_BUILD_DIR)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"
into="$1"
# The build's own type (Release from scripts/build.sh; the sanitizer builds' differs).
config="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
artefacts="$build/source/Pelmora_artefacts/${config:-Release}"

rm -rf "$into"
mkdir -p "$into/bin" "$into/licenses" "$into/share"
cp -R "$artefacts/VST3/TWK Pelmora.vst3" "$artefacts/LV2/TWK Pelmora.lv2" "$into/"
install -m 755 "$artefacts/Standalone/TWK Pelmora" "$into/bin/twk-pelmora"
install -m 755 "$build/tools/pelmora-render" "$into/bin/pelmora-render"
install -m 644 "$root/LICENSE" "$root/resources/licenses/"*.txt "$into/licenses/"
install -m 644 "$root/resources/twk-logo.svg" "$into/share/twk-pelmora.svg"
install -m 755 "$root/packaging/linux/install.sh" "$root/packaging/linux/uninstall.sh" "$into/"
install -m 644 "$root/packaging/linux/README.txt" "$into/"
