#!/usr/bin/env bash
# Closing the window with unsaved work on a desktop (Xvfb with the openbox window
# manager), as a user does: a point plotted, the title marked, Alt+F4 asks "Save changes
# to the sketch?"; Escape (Cancel) keeps the window and the sketch; Alt+F4 again and Yes
# bring the Save File window, whose name and Enter save the sketch and end the program.
# A second start: a change, File > Exit, No: the program ends and nothing is written.
#   $1: the horodisk program
set -euo pipefail

here=$(dirname "$0")
. "$here/lib/e2e.sh" unsaved "$1"
. "$here/lib/wm.sh"
e2e_stops+=(wm_stop)
wm_start "$work" 150
cwd=$work/cwd  # the program's current directory: where the file window saves

# The question: a window of the program titled with its name, not the main window.
question() {
    local _ w
    for _ in $(seq 50); do
        for w in $(xdo search --onlyvisible --name '^Horodisk$' 2>/dev/null); do
            [ "$w" != "$W" ] && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
title_is() {
    local title
    title=$(xdo getwindowname "$W")
    [ "$title" = "$1" ] || fail "the main window is titled '$title', not '$1'"
}
# Plot Point (by Coordinates) with the panel's values, taken with Enter (C is also Draw
# Circle's key, so Return takes the item).
plot_point() {
    xs_menu c c Return
    xs_keys Return
}
start() {
    xs_launch "$horodisk"
    wm_wait_active "$W" || fail "the main window is not active at start"
    xdo key Escape  # the about panel
    sleep 0.3
}

start
plot_point
title_is "Untitled* - Horodisk"

xdo key alt+F4
box=$(question) || fail "closing a changed sketch asked nothing"
wm_wait_active "$box" || fail "the question does not get the keyboard"
xs_shot question "$box"
xdo key Escape
xs_gone "$box" 10 || fail "Cancel left the question open"
sleep 0.3
kill -0 "$xs_pid" 2>/dev/null || fail "Cancel ended the program"
xdo search --onlyvisible --class horodisk | grep -qx "$W" || fail "Cancel closed the window"
title_is "Untitled* - Horodisk"

wm_wait_active "$W" || fail "the main window does not get the keyboard back"
xdo key alt+F4
box=$(question) || fail "the second close asked nothing"
wm_wait_active "$box" || fail "the question does not get the keyboard"
xdo key alt+y
fw=$(xdo search --sync --onlyvisible --name '^Save File$' | head -1) || fail "Yes opened no Save File window"
wm_wait_active "$fw" || fail "the Save File window does not get the keyboard"
sleep 0.5  # the directory list settles
kill -0 "$xs_pid" 2>/dev/null || fail "the program ended before the sketch was saved"
xdo type --delay 30 closed
xdo key Return
xs_wait_exit || fail "the program did not end after the sketch was saved"
rc=0
wait "$xs_pid" || rc=$?
xs_pid=""
[ "$rc" = 0 ] || fail "the program ended with status $rc: $(cat "$work/program.log" 2>/dev/null)"
[ -f "$cwd/closed.hdk" ] || fail "no closed.hdk in the current directory: $(ls "$cwd")"
line403=$(sed -n 403p "$cwd/closed.hdk")
case "$line403" in
'"HORODISK-CONSTRUCTION",1,'*) ;;
*) fail "closed.hdk does not hold a sketch's 402 records" ;;
esac
grep -q "Plot A" "$cwd/closed.hdk" || fail "closed.hdk lacks the plotted point's log line"

# File > Exit and No: the program ends, and nothing more is written.
start
plot_point
xs_menu f x
box=$(question) || fail "File > Exit on a changed sketch asked nothing"
wm_wait_active "$box" || fail "the question does not get the keyboard"
xdo key alt+n
xs_wait_exit || fail "No did not end the program"
rc=0
wait "$xs_pid" || rc=$?
xs_pid=""
[ "$rc" = 0 ] || fail "the program ended with status $rc"
[ "$(ls "$cwd")" = closed.hdk ] || fail "No wrote a file: $(ls "$cwd")"

echo "PASS: closing with unsaved work asks, Cancel keeps it, Yes saves, No discards ($((SECONDS - started)) s)"
