#!/usr/bin/env bash
# The Linux release archive as a user uses it: unpacked into an empty folder and
# installed by its own script into a home of its own; the hosted tests then load
# the VST3 and the LV2 from ~/.vst3 and ~/.lv2 of that home, the installed app
# and renderer find every library they need, and the archive's uninstall script
# takes everything away again.
# Usage: check-linux-archive.sh <archive.tar.gz> <Linux build folder>
set -uo pipefail
archive="$1"
build="$2"
source "$(dirname "${BASH_SOURCE[0]}")/report.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/unpacked" "$work/home" "$work/second-home"
name="$(basename "$archive" .tar.gz)"

# --- the archive itself
check "unpacks" tar -xzf "$archive" -C "$work/unpacked"
top="$work/unpacked/$name"
check "holds one folder, $name" test "$(ls "$work/unpacked")" == "$name"
owners="$(tar --numeric-owner -tvzf "$archive" | awk '{print $2}' | sort -u | tr '\n' ' ')"
check "every entry is owned by 0/0 (${owners% })" test "$owners" == "0/0 "
for path in install.sh uninstall.sh README.txt bin/twk-pelmora bin/pelmora-render \
            "TWK Pelmora.vst3/Contents/x86_64-linux/TWK Pelmora.so" "TWK Pelmora.lv2/manifest.ttl" \
            licenses/LICENSE licenses/Inter-OFL.txt licenses/SpaceGrotesk-OFL.txt; do
    check "has $path" test -e "$top/$path"
done

# --- installed by its own script, from another folder, into an empty home
home="$work/home"
check "its install script runs" env HOME="$home" bash -c 'cd / && "$0/install.sh" >/dev/null' "$top"
for path in ".vst3/TWK Pelmora.vst3/Contents/x86_64-linux/TWK Pelmora.so" ".lv2/TWK Pelmora.lv2/manifest.ttl" \
            .local/bin/twk-pelmora .local/bin/pelmora-render .local/share/applications/twk-pelmora.desktop \
            .local/share/icons/hicolor/scalable/apps/twk-pelmora.svg .local/share/doc/twk-pelmora/LICENSE; do
    check "installs ~/$path" test -e "$home/$path"
done
check "the desktop entry is valid" desktop-file-validate "$home/.local/share/applications/twk-pelmora.desktop"

for program in twk-pelmora pelmora-render; do
    missing="$(ldd "$home/.local/bin/$program" | grep 'not found' | awk '{print $1}' | tr '\n' ' ')"
    check "$program finds every library it links${missing:+ (missing: $missing)}" test -z "$missing"
done
check "the installed renderer writes the default groove" \
    env HOME="$home" "$home/.local/bin/pelmora-render" --out "$work/render" --format wav >/dev/null
check "the rendered loop is a WAV file" test -s "$(find "$work/render" -name '*.wav' | head -n 1)"

# --- the hosted tests, loading what was installed, in that home (but for the
# cases of the hosting itself, HostedLv2.*, which host the build's own bundle
# among the stand-in plug-ins of their suite's home)
host_tests="$build/tests/host/pelmora_host_tests"
check "the hosted tests pass with the installed VST3 and LV2" \
    env HOME="$home" PELMORA_VST3_BUNDLE="$home/.vst3/TWK Pelmora.vst3" \
    PELMORA_LV2_BUNDLE="$home/.lv2/TWK Pelmora.lv2" \
    "$host_tests" --gtest_brief=1 --gtest_color=no --gtest_filter=-HostedLv2.*

# --- uninstalled
check "its uninstall script runs" env HOME="$home" bash "$top/uninstall.sh" >/dev/null
left="$(cd "$home" && find . -mindepth 1 \( -iname '*pelmora*' -o -name .vst3 -o -name .lv2 -o -path ./.local/bin \) | sort)"
check "nothing installed is left${left:+: $left}" test -z "$left"
# what the hosted tests made themselves (their hosts' settings) stays
note "left in the home by the hosted tests:" $(cd "$home" && find . -mindepth 1 -maxdepth 3 | sort)

# installed and uninstalled at once, the home is empty again
check "installs and uninstalls in a second empty home" \
    env HOME="$work/second-home" bash -c '"$0/install.sh" >/dev/null && "$0/uninstall.sh" >/dev/null' "$top"
left="$(cd "$work/second-home" && find . -mindepth 1 | sort | tr '\n' ' ')"
check "install then uninstall leaves an empty home as it was${left:+ (left: $left)}" test -z "$left"

finish
