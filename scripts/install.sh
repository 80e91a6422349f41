#!/usr/bin/env bash
# Installs the built plug-in, app and renderer for the current user, from the
# build laid out as the Linux release archive (scripts/stage-linux.sh, into
# <build>/user-install) and with that archive's install script
# (packaging/linux/install.sh): ~/.vst3/TWK Pelmora.vst3, ~/.lv2/TWK Pelmora.lv2,
# the app as ~/.local/bin/twk-pelmora with a desktop entry
# (~/.local/share/applications) and the logo as its icon, the renderer as
# ~/.local/bin/pelmora-render, and the licences (the app's and its fonts') in
# ~/.local/share/doc/twk-pelmora. <build>/user-install/uninstall.sh removes them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

PELMORA_BUILD_DIR="$build" "$root/scripts/stage-linux.sh" "$build/user-install"
bash "$build/user-install/install.sh"
