#!/usr/bin/env bash
# The picture of the real program in a real X server (Xvfb), looked at pixel by pixel:
# the about panel at start, then, once it is dismissed, the boundary circle right of
# the left column and the colour legend at the top-left; then a segment, an infinite
# line and a circle drawn through the menus and the mouse show in their colours of
# the length ramp, with their points' labels, which View > Show Labels takes away
# and brings back. The last screenshot is screenshot.png in the work folder, which is
# kept when the test fails or HORODISK_E2E_KEEP is set; HORODISK_E2E_SHOT=FILE copies
# it to FILE.
#   $1: the horodisk program
set -euo pipefail

here=$(dirname "$0")
. "$here/lib/e2e.sh" shot "$1"
. "$here/lib/xsession.sh"
e2e_stops+=(xs_stop)
xs_start "$work" 120
xs_launch "$horodisk"

# Answers the pixel questions on stdin about screenshot $1, one line each.
ask() { xs_px "$1"; }

# At the design size the about panel lies over the disk and reaches below the window.
xs_shot start
read -r grey < <(echo "count 0 0 10000 10000 C0C0C0" | ask start)
[ "$grey" -gt 50000 ] || fail "no about panel at start ($grey grey pixels)"

# Taller, as a user drags the window to reach the panel's OK button.
xs_size 1000 760
xs_about_ok
xs_shot empty

# Everything below follows from the client size: disk radius, centre, the column.
eval "$(xs_geo 'BEGIN {
    to_px(0, 0); printf "cx=%d cy=%d rpx=%d\n", SX, SY, round(R * K)
    printf "column_right=%d disk_left=%d\n", round(COLR * K), round(L * K)
}')"
echo "client ${xs_cw}x${xs_ch} at y $xs_top; disk centre $cx,$cy radius $rpx px"

read -r grey < <(echo "count $((column_right + 1)) $xs_top 10000 10000 C0C0C0" | ask empty)
[ "$grey" = 0 ] || fail "the about panel is still shown after OK ($grey grey pixels)"

# The boundary circle: white on the circle at every angle, black a few pixels inside
# and outside it.
circle_questions() {
    awk -v cx="$cx" -v cy="$cy" -v r="$rpx" 'BEGIN {
        for (i = 0; i < 72; i++) {
            a = i * 3.141592654 / 36
            for (d = -8; d <= 8; d += 8) {
                x = int(cx + (r + d) * cos(a) + 0.5); y = int(cy - (r + d) * sin(a) + 0.5)
                printf "count %d %d %d %d FFFFFF\n", x - 2, y - 2, x + 2, y + 2
            }
        }
    }'
}
# Answers come in threes: inside, on, outside.
circle_questions | ask empty | awk '
    { n[NR % 3] = $1; if (NR % 3) next; if (n[1] > 0 || n[2] == 0 || n[0] > 0) bad++ }
    END { if (bad) { print bad " of 72 angles miss the circle" > "/dev/stderr"; exit 1 } }' ||
    fail "the boundary circle is not where the client size puts it"
[ "$disk_left" -gt "$column_right" ] || fail "the disk ($disk_left) overlaps the left column"
gap="$((column_right + 2)) $((cy - 40)) $((disk_left - 3)) $((cy + 40))"
read -r white < <(echo "count $gap FFFFFF" | ask empty)
[ "$white" = 0 ] || fail "white between the left column and the disk"

# The colour legend in the top-left 153 x 14 pixels: red first, blue last.
legend="0 $xs_top 152 $((xs_top + 10))"
read -r lx0 ly0 lx1 ly1 < <(echo "span $legend !000000" | ask empty)
[ "$lx0" != none ] || fail "no colour legend at the top-left"
{
    read -r first
    read -r last
} < <(printf 'at %d %d\nat %d %d\n' "$lx0" $((xs_top + 7)) "$lx1" $((xs_top + 7)) | ask empty)
echo "legend from $lx0 to $lx1: $first ... $last"
[ "$first" = FF0000 ] || fail "the legend's first swatch is $first, not FF0000"
[ "$last" = 0000FF ] || fail "the legend's last swatch is $last, not 0000FF"
read -r outside < <(echo "count 153 $xs_top 300 $((xs_top + 10)) !000000" | ask empty)
[ "$outside" = 0 ] || fail "the legend reaches beyond 153 pixels"

# The sketch: aimed in polar coordinates (hyperbolic distance, degrees), clicked at
# the nearest pixel; what the program stores is where that pixel lies.
#   segment AB from (4, 200) to (4, 290): long, green
#   infinite line through C (1, 60) and D (1, 120): blue
#   circle about E (1.5, 0) through F (1.9, 0): short, red
plan=$(
    cat <<'EOF'
BEGIN {
    split("4 200 4 290 1 60 1 120 1.5 0 1.9 0", aim, " ")
    for (i = 1; i <= 6; i++) {
        polar(aim[2 * i - 1], aim[2 * i]); to_px(PX, PY); to_model(SX, SY)
        x[i] = MX; y[i] = MY
        printf "click%d=\"%d %d\"\n", i, SX, SY
    }
    seg = hdist(x[1], y[1], x[2], y[2]); rad = hcircle(x[5], y[5], x[6], y[6])
    printf "seg_len=%.3f seg_index=%d seg_colour=%s ", seg, ramp_index(seg), ramp(seg)
    printf "seg_margin=%.2f\n", ramp_margin(seg)
    printf "rad_len=%.3f rad_index=%d rad_colour=%s ", rad, ramp_index(rad), ramp(rad)
    printf "rad_margin=%.2f\n", ramp_margin(rad)
    # Where each object must show: inside the segment, on the line also beyond its
    # points, around the circle.
    for (t = 0.2; t < 0.9; t += 0.3) {
        geopoint(x[1], y[1], x[2], y[2], t); to_px(GX, GY); where[++n] = "seg " SX " " SY
    }
    split("-1 0.5 2", ts, " ")
    for (i = 1; i <= 3; i++) {
        geopoint(x[3], y[3], x[4], y[4], ts[i]); to_px(GX, GY); where[++n] = "line " SX " " SY
    }
    for (a = 0; a < 360; a += 45) {
        to_px(EX + ER * cos(a * PI / 180), EY + ER * sin(a * PI / 180))
        where[++n] = "circle " SX " " SY
    }
    printf "places=\""
    for (i = 1; i <= n; i++) printf "%s%s", where[i], i < n ? "," : ""
    print "\""
}
EOF
)
eval "$(xs_geo "$plan")"
echo "segment length $seg_len (ramp $seg_index, $seg_colour)," \
    "circle radius $rad_len (ramp $rad_index, $rad_colour)"
# The aims keep clear of the ramp's steps, so a pixel's rounding cannot change a colour.
awk -v a="$seg_margin" -v b="$rad_margin" 'BEGIN { exit !(a > 0.1 && b > 0.1) }' ||
    fail "an aim lies too near a step of the ramp"
[ "$seg_index" -ge 10 ] && [ "$seg_index" -le 15 ] || fail "the long segment is not green or cyan"
[ "$rad_index" -le 2 ] || fail "the small circle is not red or orange"

xs_menu c s  # Draw Line Segment (Specify Two Endpoints)
xs_click $click1
xs_click $click2
xs_menu c i i Return  # Draw Infinite Line (I is shared with Plot Intersection Point(s))
xs_click $click3
xs_click $click4
xs_menu c c c Return  # Draw Circle (C is shared with Plot Point (by Coordinates))
xs_click $click5
xs_click $click6
xs_shot sketch

colour_of() {
    case $1 in
        seg) echo "$seg_colour" ;;
        line) echo 0000FF ;;
        circle) echo "$rad_colour" ;;
    esac
}
# Each place of each object must hold its colour within 3 pixels.
check_colours() {
    local shot=$1 place kind x y i=0 n list
    IFS=, read -ra list <<<"$places"
    for place in "${list[@]}"; do
        read -r kind x y <<<"$place"
        echo "count $((x - 3)) $((y - 3)) $((x + 3)) $((y + 3)) $(colour_of "$kind")"
    done | ask "$shot" >"$work/$shot.colours"
    while read -r n; do
        [ "$n" -gt 0 ] || fail "$shot: no $(colour_of "${list[$i]%% *}") at ${list[$i]}"
        i=$((i + 1))
    done <"$work/$shot.colours"
    [ "$i" = "${#list[@]}" ] || fail "$shot: $i answers for ${#list[@]} places"
    echo "$shot: all ${#list[@]} places show their colours"
}
check_colours sketch

# Labels: white text right of and below each point (0.7 mm right, 0.5 mm down), clear
# of the point's own circle of 0.5 mm; the boundary circle may cross the box.
label_counts() {
    local c x y
    for c in "$click1" "$click2" "$click3" "$click4" "$click5" "$click6"; do
        read -r x y <<<"$c"
        echo "count $((x + 3)) $((y + 2)) $((x + 14)) $((y + 15)) FFFFFF"
    done | ask "$1" | tr '\n' ' '
}
marks_present() {
    local c x y
    for c in "$click1" "$click2" "$click3" "$click4" "$click5" "$click6"; do
        read -r x y <<<"$c"
        echo "count $((x - 2)) $((y - 2)) $((x + 2)) $((y + 2)) FFFFFF"
    done | ask "$1" | awk '$1 == 0 { bad++ } END { exit bad > 0 }'
}
# Show Labels off redraws the points without them: the white there must go, and come
# back with Show Labels on again (printed over the picture, without a redraw).
with=$(label_counts sketch)
marks_present sketch || fail "a point is not drawn"
xs_menu v l
xs_shot no-labels
without=$(label_counts no-labels)
marks_present no-labels || fail "a point is lost with Show Labels off"
check_colours no-labels
xs_menu v l
xs_shot final
again=$(label_counts final)
check_colours final
echo "white pixels beside the points: $with / labels off: $without / on again: $again"
awk -v a="$with" -v b="$without" -v c="$again" 'BEGIN {
    n = split(a, on, " "); split(b, off, " "); split(c, back, " ")
    for (i = 1; i <= n; i++) if (on[i] - off[i] < 5 || back[i] - off[i] < 5) exit 1
}' || fail "labels are not shown beside every point, or not taken away with Show Labels off"

cp "$work/final.png" "$work/screenshot.png"
[ -z "${HORODISK_E2E_SHOT:-}" ] || cp "$work/final.png" "$HORODISK_E2E_SHOT"
xs_exit alt+n  # the sketch is given up
echo "PASS: screenshot of the real window ($((SECONDS - started)) s)"
