# shellcheck shell=bash
# What every end-to-end script begins with: fail(), the program under test, a fresh work
# folder, and an exit trap that stops whatever the script started (the commands it adds
# to e2e_stops) and keeps the folder when the script failed or HORODISK_E2E_KEEP is set.
#   . "$here/lib/e2e.sh" NAME PROGRAM   sets started, horodisk and work

started=$SECONDS
horodisk=$(realpath "$2")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
e2e_stops=()
work=$(mktemp -d "/tmp/horodisk-$1.XXXXXX")
e2e_cleanup() {
    local status=$? stop
    for stop in "${e2e_stops[@]}"; do "$stop"; done
    if [ "$status" != 0 ] || [ -n "${HORODISK_E2E_KEEP:-}" ]; then
        echo "work folder: $work"
    else
        rm -rf "$work"
    fi
}
trap e2e_cleanup EXIT
