#!/usr/bin/env bash
# The Windows installer as a user runs it, under Wine in a fresh prefix
# (<Windows build>/wine-release), on the virtual display the caller gives:
# installed silently (/S), the VST3 bundle at the standard path loads in the
# Windows host check from there, the app starts from where it was installed and
# shows its window (its picture goes to <Windows build>/release-images), the zip
# holds the same bundle and app, and the silent uninstall takes everything away
# again: what is left in the prefix is listed with the reason it is there.
# Usage: check-windows-installer.sh <setup.exe> <windows.zip> <Windows build folder> <version>
set -uo pipefail
setup="$1"
zip="$2"
build="$3"
version="$4"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tests/release/report.sh"

export WINEPREFIX="$build/wine-release"
wine_run() { "$root/scripts/wine-run.sh" "$@"; }
# the uninstaller runs on from a copy of itself: wait for every program of the prefix
wine_wait() { wineserver --wait; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

drive="$WINEPREFIX/drive_c"
vst3_dir="$drive/Program Files/Common Files/VST3"
bundle="$vst3_dir/TWK Pelmora.vst3"
app_dir="$drive/Program Files/Tarnwick/TWK Pelmora"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/TWK Pelmora.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TWK Pelmora'

snapshot() { (cd "$drive" && find . -mindepth 1 | sort); }
registry_value() { wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'; }

# --- a fresh prefix
rm -rf "$WINEPREFIX"
wine_run cmd /c exit >/dev/null 2>&1
wine_wait
snapshot >"$work/before"

# --- installed silently
check "the installer runs silently (/S)" wine_run "$setup" /S
wine_wait
check "the bundle is at C:\\Program Files\\Common Files\\VST3\\TWK Pelmora.vst3" \
    test -f "$bundle/Contents/x86_64-win/TWK Pelmora.vst3"
check "the bundle carries the licences" test -f "$bundle/Contents/Resources/licenses/GPL-3.txt"
check "the app is at C:\\Program Files\\Tarnwick\\TWK Pelmora\\TWK Pelmora.exe" test -f "$app_dir/TWK Pelmora.exe"
for licence in LICENSE GPL-3.txt Inter-OFL.txt SpaceGrotesk-OFL.txt; do
    check "the licence $licence is beside the app" test -f "$app_dir/licenses/$licence"
done
check "the Start menu has a shortcut to the app" test -f "$shortcut"
check "the uninstaller is beside the app" test -f "$app_dir/Uninstall TWK Pelmora.exe"

name="$(registry_value DisplayName)"
check "listed among the installed programs as \"$name\"" test "$name" == "TWK Pelmora"
shown_version="$(registry_value DisplayVersion)"
check "listed with version $version (\"$shown_version\")" test "$shown_version" == "$version"
publisher="$(registry_value Publisher)"
check "listed with publisher Tarnwick (\"$publisher\")" test "$publisher" == "Tarnwick"
quiet="$(registry_value QuietUninstallString)"
check "listed with a silent uninstall ($quiet)" test "$quiet" == '"C:\Program Files\Tarnwick\TWK Pelmora\Uninstall TWK Pelmora.exe" /S'

# --- the zip holds what the installer installed
mkdir "$work/zip"
check "the zip unpacks" unzip -q "$zip" -d "$work/zip"
zipped="$work/zip/$(basename "$zip" .zip)"
check "the zip's bundle is the installed one" \
    diff -r "$zipped/TWK Pelmora.vst3" "$bundle"
check "the zip's app is the installed one" cmp -s "$zipped/TWK Pelmora.exe" "$app_dir/TWK Pelmora.exe"

# --- used from where it was installed
host_check="$build/tests/windows/pelmora_windows_host_check.exe"
app_check="$build/tests/windows/pelmora_windows_app_check.exe"
echo "--- the Windows host check, with the installed bundle"
check "the installed bundle loads and plays in the Windows host check" \
    wine_run "$host_check" 'C:\Program Files\Common Files\VST3\TWK Pelmora.vst3'
echo "--- the installed app"
picture="$build/release-images/app-windows.png"
check "the installed app starts, shows its window and quits" \
    wine_run "$app_check" 'C:\Program Files\Tarnwick\TWK Pelmora\TWK Pelmora.exe' "Z:$picture"
wine_wait
echo "---"

# --- uninstalled silently
check "the uninstaller runs silently (/S)" wine_run "$app_dir/Uninstall TWK Pelmora.exe" /S
wine_wait
for path in "$bundle" "$vst3_dir" "$app_dir" "$drive/Program Files/Tarnwick" "$shortcut"; do
    check "removed: ${path#"$drive/"}" test ! -e "$path"
done
check "no longer listed among the installed programs" test -z "$(registry_value DisplayName)"

snapshot >"$work/after"
# What is new in the prefix now, and why: the app's settings are the user's and
# stay, as every uninstaller leaves them; the rest is Wine's own bookkeeping.
unexplained=0
while IFS= read -r path; do
    case "$path" in
        */AppData/Roaming/TWK\ Pelmora | */AppData/Roaming/TWK\ Pelmora/TWK\ Pelmora.settings)
            note "left: ${path#./} (the app's settings, written by the app when it quit, kept for the user)" ;;
        */Temp/~nsu*.tmp | */Temp/~nsu*.tmp/*)
            note "left: ${path#./} (the uninstaller runs from a copy of itself in the temp folder, which Windows deletes at the next restart)" ;;
        *[Pp]elmora* | *[Tt]arnwick*)
            note "left: ${path#./}"
            unexplained=$((unexplained + 1)) ;;
        *)
            note "left: ${path#./} (made by Wine while the programs ran)" ;;
    esac
done < <(comm -13 "$work/before" "$work/after")
check "nothing of TWK Pelmora is left in the prefix but the app's settings" test "$unexplained" == 0
gone="$(comm -23 "$work/before" "$work/after" | tr '\n' ' ')"
check "nothing that was there before is gone${gone:+ (gone: $gone)}" test -z "$gone"
registry="$(grep -i 'pelmora\|tarnwick' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed "s|$WINEPREFIX/||")"
[[ -n "$registry" ]] && while IFS= read -r line; do note "left in the registry: $line"; done <<<"$registry"
check "the registry holds nothing of TWK Pelmora" test -z "$registry"

finish
