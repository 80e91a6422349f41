# The release checks' report, sourced by their scripts: one line a check and a
# closing "N passed, M failed"; `finish` is the script's exit status.
passed=0
failed=0

# check <what> <command...>: passes when the command succeeds
check() {
    local what="$1"
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok      $what"
    else
        failed=$((failed + 1))
        echo "FAILED  $what"
    fi
}

note() {
    echo "note    $*"
}

finish() {
    echo "$passed passed, $failed failed"
    ((failed == 0 && passed > 0))
}
