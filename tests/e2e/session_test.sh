#!/usr/bin/env bash
# A whole session with the real program in a real X server (Xvfb), driven with
# xdotool as a user drives it: menus by their access keys, typing in the panel and in
# the file window, clicks on the disk. Start, dismiss the about panel, plot five
# points by coordinates, draw a triangle of segments on three of them, measure it,
# draw a circle and intersect it with a side, delete a point and undo that, save,
# File > New, open the file again, print to a CUPS PDF printer, exit. What is checked
# is what a user gets: the saved file, the printed page and screenshots.
#   $1: the horodisk program
set -euo pipefail

started=$SECONDS
horodisk=$(realpath "$1")
here=$(dirname "$0")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
. "$here/lib/xsession.sh"
. "$here/lib/cups.sh"

work=$(mktemp -d /tmp/horodisk-session.XXXXXX)
chmod 755 "$work"
cleanup() {
    local status=$?
    xs_stop
    cups_stop
    if [ "$status" != 0 ] || [ -n "${HORODISK_E2E_KEEP:-}" ]; then
        echo "work folder: $work"
    else
        $cups_sudo rm -rf "$work"
    fi
}
trap cleanup EXIT
cups_start "$work/cups" "HorodiskSession$$"
xs_start "$work/x" 150
cwd=$work/x/cwd  # the program's current directory: where the file window starts
xs_launch "$horodisk"
xs_size 1000 760
xs_about_ok

ask() { xs_px "$1"; }

# The sketch, computed from what is typed: A, B, C at distance 2 and angles 30, 150,
# 270; D at the centre; E at distance ln 3 straight up (model radius 0.5). Segments
# AB, BC, CA; the circle about D through E meets side AB in two points, F and G.
export typed="2 30 2 150 2 270 0 0 1.0986122886681098 90"
plan=$(
    cat <<'EOF'
BEGIN {
    n = split(ENVIRON["typed"], t, " ") / 2
    for (i = 1; i <= n; i++) {
        polar(t[2 * i - 1], t[2 * i]); x[i] = PX; y[i] = PY
        # No point is stored at the very centre.
        if (x[i] < 0.0001 && x[i] > -0.0001 && y[i] < 0.0001 && y[i] > -0.0001) x[i] = 0.0001
        to_px(x[i], y[i])
        printf "at%d=\"%d %d\" model%d=\"%.15g %.15g\"\n", i, SX, SY, i, x[i], y[i]
    }
    side = hdist(x[1], y[1], x[2], y[2]); rad = hcircle(x[4], y[4], x[5], y[5])
    printf "side_colour=%s side_margin=%.2f ", ramp(side), ramp_margin(side)
    printf "circle_colour=%s circle_margin=%.2f\n", ramp(rad), ramp_margin(rad)
    carrier(x[1], y[1], x[2], y[2])
    if (meet(EX, EY, ER, OX, OY, ORR) != 2) { print "fail \"the circle misses AB\""; exit }
    printf "meets=\"%.15g %.15g %.15g %.15g\"\n", I1X, I1Y, I2X, I2Y
    to_px(I1X, I1Y); printf "at6=\"%d %d\" ", SX, SY
    to_px(I2X, I2Y); printf "at7=\"%d %d\"\n", SX, SY
    # Clicks for the intersection: the circle at 60 degrees about its centre, AB half-way.
    to_px(EX + ER * cos(PI / 3), EY + ER * sin(PI / 3)); printf "on_circle=\"%d %d\" ", SX, SY
    geopoint(x[1], y[1], x[2], y[2], 0.5); to_px(GX, GY); printf "on_ab=\"%d %d\"\n", SX, SY
    # Places to look for the objects' colours: along each side, around the circle.
    split("1 2 2 3 3 1", s, " ")
    for (j = 1; j <= 3; j++) {
        for (u = 0.25; u < 0.9; u += 0.5) {
            geopoint(x[s[2 * j - 1]], y[s[2 * j - 1]], x[s[2 * j]], y[s[2 * j]], u); to_px(GX, GY)
            p[++m] = "side " SX " " SY
        }
    }
    for (a = 22.5; a < 360; a += 45) {
        to_px(EX + ER * cos(a * PI / 180), EY + ER * sin(a * PI / 180))
        p[++m] = "circle " SX " " SY
    }
    printf "places=\""
    for (i = 1; i <= m; i++) printf "%s%s", p[i], i < m ? "," : ""
    print "\""
    printf "disk_left=%d\n", round(L * K)
    # The instruction panel lies at (1 mm, 3 mm); its controls are placed in twips.
    x0 = round(K); y0 = top + round(3 * K)
    printf "radius_box=\"%d %d\" ", x0 + twips(1620 + 352), y0 + twips(360 + 142)
    printf "angle_box=\"%d %d\" ", x0 + twips(1620 + 352), y0 + twips(675 + 142)
    printf "panel_ok=\"%d %d\"\n", x0 + twips(90 + 412), y0 + twips(1065 + 157)
    # The log's text: Info lies 30.7 mm down, 30 twips from the left and 2505 wide.
    printf "log_box=\"%d %d %d %d\"\n", twips(30) + 3, top + round(30.7 * K) + 3,
        twips(30 + 2505) - 20, top + h - 6
    # The file window's controls, in twips inside it.
    printf "name_box=\"%d %d\" ", twips(1635 + 1710), twips(210 + 217)
    printf "label_box=\"%d %d %d %d\" ", twips(300), twips(255), twips(1635) - 1, twips(255 + 390)
    printf "label_paper=\"%d %d\" label_end=%d ", twips(300) + 1, twips(255) + 1, twips(1635) - 3
    printf "tree_box=\"%d %d %d %d\" ", twips(210) + 2, twips(1065) + 2, twips(210 + 2910) - 20,
        twips(1065 + 2190) - 3
    printf "first_file=\"%d %d\" ", twips(3255 + 600), twips(1065 + 150)
    printf "list_row=\"%d %d %d %d\" ", twips(3255) + 3, twips(1065) + 3, twips(3255 + 2625) - 3,
        twips(1065) + 16
    printf "file_ok=\"%d %d\"\n", twips(615 + 1020), twips(3420 + 232)
}
EOF
)
eval "$(xs_geo "$plan")"
awk -v a="$side_margin" -v b="$circle_margin" 'BEGIN { exit !(a > 0.1 && b > 0.1) }' ||
    fail "a size lies too near a step of the colour ramp"
echo "sides $side_colour, circle $circle_colour; circle meets AB at $meets"

# Each place must show its object's colour within 3 pixels.
check_colours() {
    local shot=$1 place kind x y i=0 n list colour
    IFS=, read -ra list <<<"$places"
    for place in "${list[@]}"; do
        read -r kind x y <<<"$place"
        [ "$kind" = side ] && colour=$side_colour || colour=$circle_colour
        echo "count $((x - 3)) $((y - 3)) $((x + 3)) $((y + 3)) $colour"
    done | ask "$shot" >"$work/$shot.colours"
    while read -r n; do
        [ "$n" -gt 0 ] || fail "$shot: no colour at ${list[$i]}"
        i=$((i + 1))
    done <"$work/$shot.colours"
    [ "$i" = "${#list[@]}" ] || fail "$shot: $i answers for ${#list[@]} places"
}
log_pixels() { echo "count $log_box !000000" | ask "$1"; }
# Points I... of the sketch are drawn: white within 2 pixels of each.
points_drawn() {
    local shot=$1 i x y
    shift
    for i in "$@"; do
        eval "read -r x y <<<\"\$at$i\""
        echo "count $((x - 2)) $((y - 2)) $((x + 2)) $((y + 2)) FFFFFF"
    done | ask "$shot" | while read -r n; do [ "$n" -gt 0 ] || exit 1; done
}

# Plot Point (by Coordinates): C is also Draw Circle's key, so Return takes it.
xs_menu c c Return
for i in 1 2 3 4 5; do
    set -- $typed
    shift $((2 * (i - 1)))
    xs_type_into $radius_box "$1"
    xs_type_into $angle_box "$2"
    xs_keys Return  # the panel's OK is the window's default button
done
xs_shot points
points_drawn points 1 2 3 4 5 || fail "the typed points are not drawn where they belong"

xs_menu c s  # Draw Line Segment (Specify Two Endpoints)
for pair in "1 2" "2 3" "3 1"; do
    for i in $pair; do eval "xs_click \$at$i"; done
done
xs_shot triangle
log_before=$(log_pixels triangle)

xs_menu m t  # Measure Triangle
xs_click $at1
xs_click $at2
xs_click $at3
xs_shot measured
log_after=$(log_pixels measured)
[ "$log_after" -gt $((log_before + 200)) ] || fail "Measure Triangle wrote nothing to the log"

xs_menu c c c Return  # Draw Circle
xs_click $at4
xs_click $at5
xs_shot circle
check_colours circle

xs_menu c i Return  # Plot Intersection Point(s): the circle, then side AB, then OK
xs_click $on_circle
xs_click $on_ab
xs_click $panel_ok
xs_shot intersected
for i in 6 7; do
    eval "read -r x y <<<\"\$at$i\""
    echo "count $((x + 3)) $((y + 2)) $((x + 14)) $((y + 15)) FFFFFF"
done | ask intersected | while read -r n; do [ "$n" -ge 5 ] || exit 1; done ||
    fail "no labelled points where the circle meets side AB"

# Delete Point A takes sides AB and CA with it; Undo (the panel's first button)
# brings all three back.
xs_menu e p
xs_click $at1
xs_shot deleted
! points_drawn deleted 1 || fail "point A is still drawn after Delete Point"
IFS=, read -ra list <<<"$places"
for i in 0 1 4 5; do  # AB and CA
    read -r kind x y <<<"${list[$i]}"
    echo "count $((x - 3)) $((y - 3)) $((x + 3)) $((y + 3)) $side_colour"
done | ask deleted | while read -r n; do [ "$n" = 0 ] || exit 1; done ||
    fail "sides AB and CA are still drawn after deleting A"
xs_click $panel_ok
xs_shot undone
check_colours undone
points_drawn undone 1 || fail "point A is not back after Undo"

# Save As: the file window starts in the program's current directory.
xs_menu f s
fw=$(xdo search --sync --onlyvisible --name '^Save File$' | head -1) || fail "no Save File window"
xdo windowfocus --sync "$fw"
# The directory list shows the current directory, selected (highlighted), without
# scrolling, once it has listed the folders on its way; the caption "File name:"
# ends clear of the box it names.
tree_highlight=308CC6  # the selection colour of Qt's own style, which a bare X server gets
for _ in $(seq 20); do
    xs_shot save "$fw"
    read -r picked < <(echo "count $tree_box $tree_highlight" | ask save)
    [ "$picked" -gt 300 ] && break
done
[ "$picked" -gt 300 ] || fail "the directory list does not show the current directory"
read -r paper < <(echo "at $label_paper" | ask save)
read -r lx0 ly0 lx1 ly1 < <(echo "span $label_box !$paper" | ask save)
[ "$lx1" != none ] && [ "$lx1" -le "$label_end" ] ||
    fail "the caption File name: runs into the box ($lx1 > $label_end)"
xs_click $name_box "$fw"
xdo type --delay 30 triangle
xdo key Return
xs_gone "$fw" 10 || fail "the Save File window stayed open"
[ -f "$cwd/triangle.hdk" ] || fail "no triangle.hdk in the current directory: $(ls "$cwd")"

xs_menu f n  # New
xs_shot new
read -r n < <(echo "count $disk_left $xs_top 10000 10000 !000000,FFFFFF" | ask new)
[ "$n" = 0 ] || fail "File > New left $n coloured pixels on the disk"
[ "$(log_pixels new)" = 0 ] || fail "File > New left text in the log"

# Open: choose the file in the list with the mouse, then OK.
xs_menu f o
fw=$(xdo search --sync --onlyvisible --name '^Open File$' | head -1) || fail "no Open File window"
for _ in $(seq 50); do  # the list fills in the background
    xs_shot open "$fw"
    read -r n < <(echo "count $list_row !FFFFFF" | ask open)
    [ "$n" -gt 10 ] && break
done
[ "$n" -gt 10 ] || fail "the Open File window lists no file"
xs_click $first_file "$fw"
xs_click $file_ok "$fw"
xs_gone "$fw" 10 || fail "the Open File window stayed open"
xs_shot reopened
check_colours reopened
points_drawn reopened 1 2 3 4 5 6 7 || fail "the points are not all back after opening the file"
# The file brings back the log it was saved with.
[ "$(log_pixels reopened)" != 0 ] || fail "opening the file did not bring back its log"

# Print: the confirmation box takes Return. The picture alone, with Print with Log (on
# from the start, which print_cups_test checks) turned off by its menu item.
xs_menu f l
xs_menu f p
box=$(xs_other_window 30) || fail "no message after File > Print"
xdo windowfocus --sync "$box"
xdo key Return
xs_gone "$box" 10 || fail "the print message stayed open"
cups_collect_pdf "$work/page.pdf"
xs_exit

# The saved file: 402 CRLF records, then the construction section; the live lists hold
# the five typed points, F and G, three segments and the circle, every other slot is free.
saved=$cwd/triangle.hdk
case "$(sed -n 403p "$saved")" in
'"HORODISK-CONSTRUCTION",1,'*) ;;
*) fail "no construction section after record 402" ;;
esac
file=$work/triangle_records.hdk
head -n 402 "$saved" >"$file"
[ "$(wc -l <"$file")" = 402 ] || fail "$(wc -l <"$file") records, not 402"
[ "$(grep -c $'\r$' "$file")" = 402 ] || fail "not every record ends with CR LF"
[ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the last record is not ended"
tr -d '\r' <"$file" | awk -F, -v models="$(for i in 1 2 3 4 5; do eval "echo \$model$i"; done)" \
    -v meets="$meets" '
    function near(a, b) { return (a - b < 1e-9 && b - a < 1e-9) }
    function fail(m) { print "saved file: " m > "/dev/stderr"; bad = 1; exit 1 }
    NR == 1 { first_point = $1; free_point = $2 }
    NR >= 2 && NR <= 201 { px[NR - 1] = $1; py[NR - 1] = $2; pn[NR - 1] = $3 }
    NR == 202 { first_object = $1; free_object = $2 }
    NR >= 203 { i = NR - 202; o1[i] = $1; o2[i] = $2; on[i] = $3; ok[i] = $5; gsub(/"/, "", ok[i]) }
    END {
        if (bad) exit 1
        for (s = first_point; s != -1; s = pn[s]) {
            if (++n > 199 || s < 1 || s > 199 || seen[s]++) fail("the point list is broken")
        }
        if (n != 7) fail(n " live points, not 7")
        for (s = 1; s <= 7; s++) if (!seen[s]) fail("point slot " s " is not live")
        if (free_point != 8) fail("the next free point is " free_point ", not 8")
        split(models, m, "[ \n]")
        for (s = 1; s <= 5; s++) {
            if (!near(px[s], m[2 * s - 1]) || !near(py[s], m[2 * s]))
                fail("point " s " is at " px[s] "," py[s])
        }
        split(meets, f, " ")
        for (s = 6; s <= 7; s++) {
            hit = 0
            for (j = 0; j < 2; j++)
                if ((px[s] - f[2 * j + 1]) ^ 2 + (py[s] - f[2 * j + 2]) ^ 2 < 1e-10) hit = 1
            if (!hit) fail("point " s " at " px[s] "," py[s] " is not where the circle meets AB")
        }
        for (s = first_object; s != -1; s = on[s]) {
            if (++k > 199 || s < 1 || s > 199 || oseen[s]++) fail("the object list is broken")
            a = o1[s] < o2[s] ? o1[s] : o2[s]; b = o1[s] < o2[s] ? o2[s] : o1[s]
            objects[ok[s] a "-" b]++
        }
        if (k != 4) fail(k " live objects, not 4")
        if (!objects["L1-2"] || !objects["L2-3"] || !objects["L1-3"] || !("C4-5" in objects))
            fail("the objects are not AB, BC, CA and the circle about D through E")
        if (o1[4] != 4) fail("the circle is not centred on D")
        if (free_object != 5) fail("the next free object is " free_object ", not 5")
        # Free slots are written as zeros with their links.
        for (s = 8; s <= 199; s++) {
            if (px[s] != 0 || py[s] != 0) fail("free point " s " is not zero")
        }
        for (s = 5; s <= 199; s++) if (ok[s] != " ") fail("free object " s " has kind [" ok[s] "]")
    }' || fail "the saved file does not hold the sketch"

# The printed page: one page with every label as text.
pages=$(pdfinfo "$work/page.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "$pages printed pages"
text=$(pdftotext "$work/page.pdf" - | tr -s ' \n\f' ' ')
echo "printed text: '$text'"
for label in A B C D E F G; do
    grep -qw "$label" <<<"$text" || fail "label $label is not printed"
done
[ "$(wc -w <<<"$text")" = 7 ] || fail "printed text is not just the seven labels"

echo "PASS: a whole session ($((SECONDS - started)) s)"
