#!/usr/bin/env bash
# What the main command installs for a user, into a home of its own: the VST3 and
# LV2 bundles, the app and the renderer on the PATH folder, the app with a valid
# desktop entry and its icon; the uninstall script beside the build removes it all.
set -euo pipefail
root="$1"
build="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" PELMORA_BUILD_DIR="$build" bash "$root/scripts/install.sh"

for path in ".vst3/TWK Pelmora.vst3/Contents/x86_64-linux/TWK Pelmora.so" \
            ".lv2/TWK Pelmora.lv2/manifest.ttl" ".lv2/TWK Pelmora.lv2/libTWK Pelmora.so" \
            ".local/bin/twk-pelmora" ".local/bin/pelmora-render" ".local/share/icons/hicolor/scalable/apps/twk-pelmora.svg" \
            ".local/share/applications/twk-pelmora.desktop" \
            ".local/share/doc/twk-pelmora/Inter-OFL.txt" ".local/share/doc/twk-pelmora/SpaceGrotesk-OFL.txt"; do
    [[ -e "$home/$path" ]] || { echo "not installed: ~/$path"; exit 1; }
done
[[ -x "$home/.local/bin/twk-pelmora" ]] || { echo "the app is not executable"; exit 1; }

entry="$home/.local/share/applications/twk-pelmora.desktop"
desktop-file-validate "$entry"
grep -q "^Exec=$home/.local/bin/twk-pelmora$" "$entry" || { echo "the desktop entry does not start the installed app"; exit 1; }
grep -q "^Name=TWK Pelmora$" "$entry"
echo "installed: VST3, LV2, the app with its desktop entry and icon"

# Installing again replaces what is there.
HOME="$home" PELMORA_BUILD_DIR="$build" bash "$root/scripts/install.sh"
[[ $(find "$home/.lv2" -mindepth 1 -maxdepth 1 -name '*.lv2' | wc -l) == 1 ]] || { echo "a second install left two LV2 bundles"; exit 1; }

# The uninstall takes everything away, down to the folders the install made.
HOME="$home" bash "$build/user-install/uninstall.sh" >/dev/null
left="$(cd "$home" && find . -mindepth 1 | sort | tr '\n' ' ')"
[[ -z "$left" ]] || { echo "left after uninstalling: $left"; exit 1; }
echo "uninstalled: nothing left"
