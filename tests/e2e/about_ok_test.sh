#!/usr/bin/env bash
# The about panel on a desktop (Xvfb with the openbox window manager), at the size the
# program starts with: its OK button lies wholly inside the client area, and a click on
# it hides the panel; Help > About shows it again and Escape hides it. What is checked
# is what a user sees: screenshots of the window.
#   $1: the horodisk program
set -euo pipefail

here=$(dirname "$0")
. "$here/lib/e2e.sh" about "$1"
. "$here/lib/wm.sh"
e2e_stops+=(wm_stop)
wm_start "$work" 120

# Screenshots of the window until CHECK NAME holds for one, for at most about 20 s. What a
# user sees is there once the program has painted it, and under load that takes longer
# than any fixed pause after an action.
shot_until() {
    local name=$1 check=$2 _
    for _ in $(seq 50); do
        xs_shot "$name"
        "$check" "$name" && return 0
    done
    return 1
}
grey_pixels() { echo "count 0 0 10000 10000 C0C0C0" | xs_px "$1"; }
painted() { [ "$(grey_pixels "$1")" -gt 50000 ]; }

xs_launch "$horodisk"
wm_wait_active "$W" || fail "the main window is not active at start"
# The menu bar is measured on the first frame, so it must have been painted.
shot_until first painted || fail "the window shows no about panel at start"

# The window as it starts: 8580 x 6165 twips at 96 dpi.
read -r width height < <(timeout 5 xwininfo -id "$W" | awk '
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')
[ "$width" = 572 ] && [ "$height" = 411 ] || fail "the window starts at $width x $height"
xs_size "$width" "$height"  # the same size: measures the client area below the menu bar
echo "client area ${xs_cw} x ${xs_ch} below the menu bar (${xs_top} px)"

# Where OK must be: the panel is centred in whole millimetres, 5 mm from the top; its
# OK button is 1320 x 315 twips at 2985 twips from its left and, in a panel of its full
# height, 5550 twips from its top. In a lower client area the panel ends at the client's
# bottom edge and OK keeps its distance of 90 twips from the panel's bottom.
eval "$(xs_geo "BEGIN {
    left = ($xs_cw / K - 7395 * 25.4 / 1440) / 2
    l = int(left); f = left - l
    if (f > 0.5 || (f == 0.5 && l % 2 == 1)) l++
    if (l < 0) l = 0
    x0 = round(l * K) + twips(2985); x1 = x0 + twips(1320) - 1
    if (5 + 5955 * 25.4 / 1440 <= h / K) { y0 = top + round(5 * K) + twips(5550) }
    else { y0 = top + h - twips(90) - twips(315) }
    y1 = y0 + twips(315) - 1
    printf \"ok_x0=%d ok_y0=%d ok_x1=%d ok_y1=%d\\n\", x0, y0, x1, y1
    printf \"ok_cx=%d ok_cy=%d client_bottom=%d\\n\", (x0 + x1) / 2, (y0 + y1) / 2, top + h - 1
}")"
echo "OK expected at $ok_x0,$ok_y0 - $ok_x1,$ok_y1; the client area ends at row $client_bottom"
[ "$ok_y1" -lt "$client_bottom" ] || fail "OK would lie below the client area"

xs_shot start
# The caption "OK" in black on the button's face, and the panel's grey below the button:
# the button is drawn whole, not cut off by the window's edge.
read -r caption < <(echo "count $((ok_cx - 15)) $((ok_cy - 6)) $((ok_cx + 15)) $((ok_cy + 6)) 000000" |
    xs_px start)
read -r face < <(echo "count $ok_x0 $ok_y0 $ok_x1 $ok_y1 C0C0C0" | xs_px start)
read -r below < <(echo "count $ok_x0 $((ok_y1 + 2)) $ok_x1 $((ok_y1 + 3)) C0C0C0" | xs_px start)
echo "OK: $caption caption pixels, $face panel-grey pixels on it, $below grey pixels below it"
[ "$caption" -gt 10 ] || fail "no OK caption where the button belongs"
[ "$face" -lt $(((ok_x1 - ok_x0) * (ok_y1 - ok_y0) / 4)) ] || fail "no button face at OK's place"
[ "$below" -gt $((ok_x1 - ok_x0)) ] || fail "the panel does not continue below OK"

# The panel's grey right of the left column (the log's scroll bar is grey too).
column_right=$(((30 + 2505 + 7) / 15))
panel_pixels() { echo "count $((column_right + 1)) $xs_top 10000 10000 C0C0C0" | xs_px "$1"; }
panel_shown() { [ "$(panel_pixels "$1")" -gt 50000 ]; }
panel_gone() { [ "$(panel_pixels "$1")" = 0 ]; }
panel_shown start || fail "no about panel at start"

xs_click "$ok_cx" "$ok_cy"
shot_until after-ok panel_gone || fail "the about panel is still shown after a click on OK"

# Help > About brings it back; Escape, with the keyboard where the user left it, hides it.
xs_menu h a
shot_until about-again panel_shown || fail "Help > About did not show the panel"
xdo key Escape
shot_until after-escape panel_gone || fail "Escape did not hide the about panel"

xs_exit
echo "PASS: the about panel's OK in view and working, and Escape ($((SECONDS - started)) s)"
