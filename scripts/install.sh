#!/usr/bin/env bash
# Installs the built plug-in and app for the current user:
#   ~/.vst3/TWK Pelmora.vst3, ~/.lv2/TWK Pelmora.lv2, the app as ~/.local/bin/twk-pelmora
#   with a desktop entry (~/.local/share/applications), the logo as its icon and the
#   licences (the app's and its fonts') in ~/.local/share/doc/twk-pelmora.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"
# The build's own type (Release from scripts/build.sh; the sanitizer builds' differs).
config="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
artefacts="$build/source/Pelmora_artefacts/${config:-Release}"

replace() {
    local from="$1" into="$2"
    mkdir -p "$into"
    rm -rf "${into:?}/$(basename "$from")"
    cp -R "$from" "$into/"
}

replace "$artefacts/VST3/TWK Pelmora.vst3" "$HOME/.vst3"
replace "$artefacts/LV2/TWK Pelmora.lv2" "$HOME/.lv2"

bin="$HOME/.local/bin"
mkdir -p "$bin"
install -m 755 "$artefacts/Standalone/TWK Pelmora" "$bin/twk-pelmora"

# The app carries the fonts inside it: their licence and the app's go beside it.
licenses="$HOME/.local/share/doc/twk-pelmora"
mkdir -p "$licenses"
install -m 644 "$root/LICENSE" "$root/resources/licenses/"*.txt "$licenses/"

icons="$HOME/.local/share/icons/hicolor/scalable/apps"
mkdir -p "$icons"
install -m 644 "$root/resources/twk-logo.svg" "$icons/twk-pelmora.svg"

applications="$HOME/.local/share/applications"
mkdir -p "$applications"
cat >"$applications/twk-pelmora.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=TWK Pelmora
GenericName=House groove box
Comment=Plays a synthesised house groove and exports it as WAV or MIDI
Exec=$bin/twk-pelmora
Icon=twk-pelmora
Terminal=false
Categories=AudioVideo;Audio;Music;
Keywords=groove;drums;house;loop;
DESKTOP
chmod 644 "$applications/twk-pelmora.desktop"
