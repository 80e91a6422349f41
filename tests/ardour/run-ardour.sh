#!/usr/bin/env bash
# Plays a built plug-in bundle in Ardour, headless: Debian's ardour7-lua runs
# session.lua with the Dummy backend, in a home folder of its own that holds only
# this bundle (the user's ~/.vst3, ~/.lv2 and Ardour settings stay out of it).
# What Ardour shows and plays lands in the output folder for pelmora-ardour-check.
# Usage: run-ardour.sh <VST3|LV2> <bundle> <plug-in name (VST3) or URI (LV2)> <output folder>
#                      <take>... (name:tempo:bar, as session.lua takes them)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
format="$1"
bundle="$2"
identifier="$3"
out="$4"
shift 4

# Generous: a run takes under a minute, more on a loaded machine.
limit=600

ardour_lua="$(command -v ardour7-lua || true)"
if [[ -z "$ardour_lua" ]]; then
    echo "ardour7-lua is not installed (Debian's ardour package; scripts/setup.sh test installs it)"
    exit 1
fi
if [[ ! -d "$bundle" ]]; then
    echo "no bundle at $bundle: build it first"
    exit 1
fi

rm -rf "$out"
home="$out/home"
mkdir -p "$home/.vst3" "$home/.lv2" "$home/.config/ardour7/scripts"
cp "$here/capture-tap.lua" "$home/.config/ardour7/scripts/"

# Ardour reads its settings, its plug-in caches and LV2 bundles from these;
# nothing of the user's may reach the run.
environment=(env -u VST3_PATH -u LV2_PATH -u ARDOUR_BACKEND
             HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
             LV2_PATH="$home/.lv2:/usr/lib/lv2:/usr/local/lib/lv2")

case "$format" in
    VST3)
        cp -R "$bundle" "$home/.vst3/"
        # Ardour's session tool only reads its VST3 cache: index the bundle into
        # it with Ardour's own scanner, as Ardour does on its first start. Ardour
        # takes a cache entry only when it is newer than the module, to the
        # second: the copy is dated in the past so the entry is newer.
        find "$home/.vst3" -exec touch -h -d "2000-01-01 00:00:00" {} +
        scanner=/usr/lib/ardour7/ardour-vst3-scanner
        scan_log="$("${environment[@]}" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$home/.vst3/$(basename "$bundle")" 2>&1)" || true
        if ! ls "$home/.cache/ardour7/vst/"*.v3i >/dev/null 2>&1; then
            echo "$scan_log"
            echo "Ardour's VST3 scanner did not index $bundle"
            exit 1
        fi
        ;;
    LV2)
        cp -R "$bundle" "$home/.lv2/"
        ;;
    *)
        echo "unknown format $format (VST3 or LV2)"
        exit 1
        ;;
esac

log="$out/ardour.log"
started=$SECONDS
status=0
(cd "$out" && "${environment[@]}" timeout --kill-after=20 "$limit" "$ardour_lua" "$here/session.lua" "$out" "$format" "$identifier" "$@") \
    >"$log" 2>&1 </dev/null || status=$?
elapsed=$((SECONDS - started))

if [[ $status -ne 0 ]] || ! grep -q "^Ardour session done" "$log"; then
    echo "==> What Ardour printed ($log):"
    tail -n 150 "$log"
    if [[ $status -eq 124 || $status -eq 137 ]]; then
        echo "Ardour did not finish the session within $limit s"
    else
        echo "Ardour's session with the $format plug-in failed (exit status $status) after $elapsed s"
    fi
    exit 1
fi
grep -v "^$" "$log"
echo "Ardour played the $format plug-in in $elapsed s"
