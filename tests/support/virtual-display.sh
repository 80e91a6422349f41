#!/usr/bin/env bash
# A virtual display for the tests that open windows, when ctest runs without one
# (a developer's plain `ctest` on a machine without X). ctest cannot hand a
# fixture's environment to the tests, so the fixture writes the display's name
# into a folder and every such test runs through this script:
#   virtual-display.sh start FOLDER        the fixture's setup: one Xvfb for the run
#   virtual-display.sh stop FOLDER         the fixture's cleanup: ends it
#   virtual-display.sh run FOLDER CMD...   CMD on $DISPLAY if set, else on the
#                                          fixture's display, else under xvfb-run
# With a display already set (the test command runs ctest under xvfb-run) it
# leaves that display alone.
set -euo pipefail
action="$1" folder="$2"
shift 2
screen="1920x1080x24"

running() {
    [[ -s "$folder/pid" && -s "$folder/display" ]] || return 1
    local pid
    pid="$(cat "$folder/pid")"
    [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == Xvfb ]]
}

case "$action" in
start)
    [[ -n "${DISPLAY:-}" ]] && exit 0
    mkdir -p "$folder"
    "$0" stop "$folder"
    # Xvfb picks a free display and writes its number once it accepts clients; its
    # own session and no inherited output, so ctest does not wait for it.
    setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp \
        3>"$folder/display" </dev/null >"$folder/xvfb.log" 2>&1 &
    echo $! >"$folder/pid"
    for _ in $(seq 100); do
        [[ -s "$folder/display" ]] && exit 0
        sleep 0.1
    done
    echo "Xvfb did not start (see $folder/xvfb.log)" >&2
    exit 1
    ;;
stop)
    if running; then
        kill "$(cat "$folder/pid")"
    fi
    rm -f "$folder/pid" "$folder/display"
    ;;
run)
    if [[ -z "${DISPLAY:-}" ]] && running; then
        export DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
    fi
    if [[ -z "${DISPLAY:-}" ]]; then
        exec xvfb-run -a -s "-screen 0 $screen" "$@"
    fi
    exec "$@"
    ;;
*)
    echo "usage: $0 start|stop|run FOLDER [COMMAND...]" >&2
    exit 2
    ;;
esac
