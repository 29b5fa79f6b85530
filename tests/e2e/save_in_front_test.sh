#!/usr/bin/env bash
# File > Save As on a desktop (Xvfb with the openbox window manager), typed as a user
# types, the keys going wherever the window manager puts the keyboard: a refused name
# ("my file"), OK on the message (once by Return, once by a click), then a good name
# and Enter save the file. Throughout, the Save File window stays in front of the main
# window (_NET_CLIENT_LIST_STACKING), the message in front of both, and the window
# with the keyboard (_NET_ACTIVE_WINDOW) is the one the user works in.
#   $1: the horodisk program
set -euo pipefail

here=$(dirname "$0")
. "$here/lib/e2e.sh" save "$1"
. "$here/lib/wm.sh"
e2e_stops+=(wm_stop)
wm_start "$work" 150
cwd=$work/cwd  # the program's current directory: where the file window saves
xs_launch "$horodisk"
wm_wait_active "$W" || fail "the main window is not active at start"
xdo key Escape  # the about panel
sleep 0.3

# WINDOW is above every other window of the program in the window manager's stack.
in_front() {
    local stack below
    stack=$(wm_stacking)
    [ "$(tail -1 <<<"$stack")" = "$1" ] && return 0
    echo "stacking, bottom to top: $(tr '\n' ' ' <<<"$stack")" >&2
    return 1
}
# WINDOW lies above OTHER in the stack.
above() {
    wm_stacking | awk -v a="$1" -v b="$2" '$1 == a { ia = NR } $1 == b { ib = NR }
        END { exit !(ia && ib && ia > ib) }'
}
# The message box: a window of the program titled with its name, not the main window.
message_box() {
    local _ w
    for _ in $(seq 50); do
        for w in $(xdo search --onlyvisible --name '^Horodisk$' 2>/dev/null); do
            [ "$w" != "$W" ] && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
# The OK button of a message box: its only button, found in its screenshot as the
# caption's black pixels on the button's light face, away from the message text.
click_box_ok() {
    local box=$1 bw bh x0 y0 x1 y1
    xs_shot box "$box"
    read -r bw bh < <(timeout 5 xwininfo -id "$box" | awk '
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')
    # The button row is the box's lowest text; the message lies above it.
    read -r x0 y0 x1 y1 < <(echo "span 0 $((bh / 2)) $((bw - 1)) $((bh - 1)) 000000" | xs_px box)
    [ "$x0" != none ] || fail "no OK caption in the message box"
    xs_click $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) "$box"
}

# Refuses a name: the message comes in front of everything, then OK (by KEY, or by a
# click when KEY is "click") gives the keyboard back to the Save File window in front.
refuse() {
    local name=$1 key=$2 box
    xdo type --delay 30 "$name"
    xdo key Return
    box=$(message_box) || fail "no message after the refused name '$name'"
    wm_wait_active "$box" || fail "the message is not the active window"
    in_front "$box" || fail "the message is not in front"
    above "$fw" "$W" || fail "the Save File window fell behind the main window under the message"
    if [ "$key" = click ]; then click_box_ok "$box"; else xdo key "$key"; fi
    xs_gone "$box" 10 || fail "the message stayed open"
    wm_wait_active "$fw" || fail "after the message, the keyboard is at $(wm_active), not at the Save File window"
    in_front "$fw" || fail "after the message, the Save File window is not in front"
    sleep 0.3
}

xs_menu f s
fw=$(xdo search --sync --onlyvisible --name '^Save File$' | head -1) || fail "no Save File window"
wm_wait_active "$fw" || fail "the Save File window does not get the keyboard"
in_front "$fw" || fail "the Save File window does not open in front"
# It belongs to the main window: the window manager is told so.
timeout 5 xprop -id "$fw" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$W")" ||
    fail "the Save File window is not marked as belonging to the main window"
sleep 0.5  # the directory list settles

refuse "my file" Return
refuse "toolongname" click
# What is typed now replaces the refused name; Enter saves.
xdo type --delay 30 good
xdo key Return
xs_gone "$fw" 10 || fail "the Save File window stayed open after a good name"
[ -f "$cwd/good.hdk" ] || fail "no good.hdk in the current directory: $(ls "$cwd")"
[ "$(ls "$cwd")" = good.hdk ] || fail "other files were written: $(ls "$cwd")"
# The 402 records, then the construction section after them.
line403=$(sed -n 403p "$cwd/good.hdk")
case "$line403" in
'"HORODISK-CONSTRUCTION",1,'*) ;;
*) fail "good.hdk does not hold a sketch's 402 records" ;;
esac
wm_wait_active "$W" || fail "the main window does not get the keyboard back"

xs_exit
echo "PASS: Save As in front after refused names ($((SECONDS - started)) s)"
