#!/usr/bin/env bash
# Runs a Windows program under Wine in the build folder's own 64-bit prefix,
# creating the prefix on first use. Used as the cross-build's test emulator.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix in the build folder}"
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=-all
# no Mono or Gecko: nothing here needs .NET or a browser engine, and their
# installers would wait for a click; no menu builder, which would copy the
# prefix's Start menu and file types into the desktop menus of the real home
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
fi

exec wine "$@"
