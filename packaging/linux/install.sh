#!/usr/bin/env bash
# Installs TWK Pelmora for the current user from the folder this script is in:
#   ~/.vst3/TWK Pelmora.vst3 and ~/.lv2/TWK Pelmora.lv2, the plug-in;
#   ~/.local/bin/twk-pelmora, the app, with a desktop entry and the logo as its icon;
#   ~/.local/bin/pelmora-render, the renderer;
#   ~/.local/share/doc/twk-pelmora, the licences (the app's and its fonts').
# Installing again replaces what is there. "install.sh --uninstall" (or
# uninstall.sh) removes all of it, and the folders it leaves empty.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

vst3="$HOME/.vst3"
lv2="$HOME/.lv2"
bin="$HOME/.local/bin"
share="$HOME/.local/share"
licenses="$share/doc/twk-pelmora"
icons="$share/icons/hicolor/scalable/apps"
applications="$share/applications"

installed=(
    "$vst3/TWK Pelmora.vst3"
    "$lv2/TWK Pelmora.lv2"
    "$bin/twk-pelmora"
    "$bin/pelmora-render"
    "$licenses"
    "$icons/twk-pelmora.svg"
    "$applications/twk-pelmora.desktop"
)

uninstall() {
    local path folder
    for path in "${installed[@]}"; do
        rm -rf "$path"
    done
    # the folders the install may have made, deepest first, while empty
    for folder in "$vst3" "$lv2" "$bin" "$licenses" "$icons" "$applications"; do
        while [[ "$folder" == "$HOME"/* ]]; do
            if [[ -d "$folder" ]]; then
                rmdir "$folder" 2>/dev/null || break
            fi
            folder="$(dirname "$folder")"
        done
    done
    echo "TWK Pelmora is uninstalled."
}

replace() {
    local from="$1" into="$2"
    mkdir -p "$into"
    rm -rf "${into:?}/$(basename "$from")"
    cp -R "$from" "$into/"
}

install_all() {
    replace "$here/TWK Pelmora.vst3" "$vst3"
    replace "$here/TWK Pelmora.lv2" "$lv2"

    mkdir -p "$bin"
    install -m 755 "$here/bin/twk-pelmora" "$here/bin/pelmora-render" "$bin/"

    rm -rf "$licenses"
    mkdir -p "$licenses"
    install -m 644 "$here/licenses/"* "$licenses/"

    mkdir -p "$icons"
    install -m 644 "$here/share/twk-pelmora.svg" "$icons/twk-pelmora.svg"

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

    echo "TWK Pelmora is installed:"
    echo "    $vst3/TWK Pelmora.vst3"
    echo "    $lv2/TWK Pelmora.lv2"
    echo "    $bin/twk-pelmora (TWK Pelmora in the applications menu)"
    echo "    $bin/pelmora-render"
}

case "${1:-}" in
    "") install_all ;;
    --uninstall) uninstall ;;
    *) echo "usage: install.sh [--uninstall]" >&2; exit 2 ;;
esac
