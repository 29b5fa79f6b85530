#!/usr/bin/env bash
# File > Export Picture on a desktop (Xvfb with the openbox window manager), as a user
# does it: open a sketch with a segment, a line and a circle, then export it twice,
# typing the file's name in the file dialog, once as SVG and once as PNG. The SVG is
# read for the boundary circle and the objects' strokes, in black on white; the PNG is
# sampled at the disk's edge, where the boundary circle must be black.
#   $1: the horodisk program
set -euo pipefail

here=$(dirname "$0")
data=$(cd "$here/../data" && pwd)
. "$here/lib/e2e.sh" export "$1"
. "$here/lib/wm.sh"
e2e_stops+=(wm_stop)
wm_start "$work" 120
cwd=$work/cwd  # the program's current directory: where the file window starts
mkdir -p "$cwd"
cp "$data/sketch_with_gap.hdk" "$cwd/lesson.hdk"
xs_launch "$horodisk"
wm_wait_active "$W" || fail "the main window is not active at start"
xdo key Escape  # the about panel
sleep 0.3

# The file window's controls, in pixels of its client area at 96 dpi (twips / 15).
px() { echo $((($1 + 7) / 15)); }
xs_menu f o
fw=$(xdo search --sync --onlyvisible --name '^Open File$' | head -1) || fail "no Open File window"
sleep 1  # the list fills
xs_click "$(px $((3255 + 600)))" "$(px $((1065 + 150)))" "$fw"
xs_click "$(px $((615 + 1020)))" "$(px $((3420 + 232)))" "$fw"
xs_gone "$fw" 10 || fail "the Open File window stayed open"

# Exports the sketch to FILE through File > Export Picture and its file dialog.
export_to() {
    local file=$1 dialog
    xs_menu f e
    dialog=$(xdo search --sync --onlyvisible --name '^Export Picture$' | head -1) ||
        fail "no Export Picture dialog"
    wm_wait_active "$dialog" || fail "the Export Picture dialog does not get the keyboard"
    sleep 0.5
    # The name box has the keyboard; a whole path replaces the folder shown.
    xdo key ctrl+a
    xdo type --delay 20 "$file"
    xdo key Return
    xs_gone "$dialog" 10 || fail "the Export Picture dialog stayed open for $file"
    for _ in $(seq 50); do
        [ -s "$file" ] && return 0
        sleep 0.1
    done
    fail "no file $file after the export: $(ls "$(dirname "$file")")"
}

export_to "$work/lesson.svg"
svg=$work/lesson.svg
grep -q '<svg' "$svg" || fail "lesson.svg is no SVG"
# The strokes are black, nothing else is drawn in colour.
strokes=$(grep -o 'stroke="#[0-9a-fA-F]*"' "$svg" | sort -u)
[ -n "$strokes" ] || fail "lesson.svg has no strokes"
[ "$strokes" = 'stroke="#000000"' ] || fail "lesson.svg draws in other colours: $strokes"
# The boundary circle, the circle object and the points are ellipses or circles; the
# segment and the line are polylines.
round=$(grep -c '<\(circle\|ellipse\)' "$svg" || true)
lines=$(grep -c '<\(polyline\|path\)' "$svg" || true)
[ "$round" -ge 2 ] || fail "lesson.svg holds $round round shapes (the boundary and the circle at least)"
[ "$lines" -ge 2 ] || fail "lesson.svg holds $lines polylines (the segment and the line at least)"

export_to "$work/lesson.png"
png=$work/lesson.png
read -r width height < <(identify -format '%w %h\n' "$png")
[ "$width" -gt 1000 ] || fail "lesson.png is $width px wide: not 300 dpi"
# The picture starts at the disk's left edge (less the margin of a point's mark): the
# boundary crosses the middle row there, and its top lies on the middle column. Both are
# black within a few pixels.
dark() {
    local x=$1 y=$2 w=$3 h=$4
    "$xs_convert" "$png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -format '%[fx:minima]' info:
}
diameter=$width
[ "$height" -lt "$width" ] && diameter=$height
edge=$(dark 0 $((diameter / 2 - 4)) 30 9)
top=$(dark $((diameter / 2 - 4)) 0 9 30)
awk -v e="$edge" -v t="$top" 'BEGIN { exit !(e < 0.2 && t < 0.2) }' ||
    fail "lesson.png has no black boundary at the disk's edge (left $edge, top $top)"
background=$("$xs_convert" "$png" -crop "9x9+$((diameter / 2 - 4))+$((diameter / 4))" +repage \
    -colorspace Gray -format '%[fx:mean]' info:)
awk -v b="$background" 'BEGIN { exit !(b > 0.5) }' || fail "lesson.png is not white inside the disk ($background)"

xs_exit
echo "PASS: Export Picture as SVG and PNG ($((SECONDS - started)) s)"
