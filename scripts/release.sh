#!/usr/bin/env bash
# The release: builds the plug-in, the app and the renderer for Linux and for
# Windows x64 and writes into ./dist (PELMORA_DIST_DIR), named with the version
# of the top CMakeLists.txt:
#   TWK-Pelmora-<version>-windows-x64-setup.exe  the Windows installer (NSIS)
#   TWK-Pelmora-<version>-windows-x64.zip        the same bundle and app, to install by hand
#   TWK-Pelmora-<version>-linux-x86_64.tar.gz    VST3, LV2, app, renderer, install script
#   SHA256SUMS
# then checks them as a user uses them: the installer under Wine in a fresh
# prefix (tests/release/check-windows-installer.sh) and the archive in a home of
# its own (tests/release/check-linux-archive.sh). PELMORA_RELEASE_CHECKS=0
# leaves the checks out.
#
# It reuses ./build and ./build-windows (scripts/build.sh, scripts/windows-build.sh):
# after the test command it builds only what is missing. Files are packed with
# the time of the last commit, sorted, owned by root, so the same build gives
# the same files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"
windows_build="${PELMORA_WINDOWS_BUILD_DIR:-$root/build-windows}"
dist="${PELMORA_DIST_DIR:-$root/dist}"
start=$SECONDS

step() {
    echo "==> $1 ($((SECONDS - start)) s)"
}

step "Installing what is missing"
"$root/scripts/setup.sh" test release

step "Building for Linux"
PELMORA_TESTS=1 "$root/scripts/build.sh" Pelmora_VST3 Pelmora_LV2 Pelmora_Standalone pelmora-render pelmora_host_tests

step "Building for Windows"
PELMORA_WINDOWS_BUILD_DIR="$windows_build" "$root/scripts/windows-build.sh" \
    Pelmora_VST3 Pelmora_Standalone pelmora_windows_host_check pelmora_windows_app_check

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ -n "$version" ]] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
# the time every packed file carries: the last commit's, or a fixed one outside git
epoch="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)"
export SOURCE_DATE_EPOCH="$epoch" TZ=UTC LC_ALL=C

linux_name="TWK-Pelmora-$version-linux-x86_64"
windows_name="TWK-Pelmora-$version-windows-x64"
stage="$build/release"
rm -rf "$stage"
mkdir -p "$stage"

step "Laying out the files"
PELMORA_BUILD_DIR="$build" "$root/scripts/stage-linux.sh" "$stage/$linux_name"

windows_files="$stage/$windows_name"
windows_artefacts="$windows_build/source/Pelmora_artefacts/Release"
mkdir -p "$windows_files/licenses"
cp -R "$windows_artefacts/VST3/TWK Pelmora.vst3" "$windows_files/"
install -m 755 "$windows_artefacts/Standalone/TWK Pelmora.exe" "$windows_files/"
install -m 644 "$root/LICENSE" "$root/resources/licenses/"*.txt "$windows_files/licenses/"
install -m 644 "$root/packaging/windows/README.txt" "$windows_files/"

# the same modes and times whatever the checkout and the build did
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$epoch" {} +

rm -rf "$dist"
mkdir -p "$dist"

step "Packing the Linux archive"
tar -C "$stage" --format=gnu --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    -cf - "$linux_name" | gzip -n -9 >"$dist/$linux_name.tar.gz"

step "Packing the Windows zip"
(cd "$stage" && find "$windows_name" -mindepth 1 | sort | zip -q -X -9 -@ "$dist/$windows_name.zip")

step "Making the Windows installer"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$windows_files" \
    -DOUTFILE="$dist/$windows_name-setup.exe" "$root/packaging/windows/TWK-Pelmora.nsi"

(cd "$dist" && sha256sum -- *.exe *.zip *.tar.gz >SHA256SUMS)
echo "    in $dist:"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{printf "    %12s  %s\n", $5, $NF}')

if [[ "${PELMORA_RELEASE_CHECKS:-1}" == 0 ]]; then
    step "Done, without the checks"
    exit 0
fi

status=0
step "Checking the Linux archive"
bash "$root/tests/release/check-linux-archive.sh" "$dist/$linux_name.tar.gz" "$build" || status=1

step "Checking the Windows installer under Wine"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash "$root/tests/release/check-windows-installer.sh" "$dist/$windows_name-setup.exe" \
    "$dist/$windows_name.zip" "$windows_build" "$version" || status=1

step "Done"
exit "$status"
