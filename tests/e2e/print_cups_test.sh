#!/usr/bin/env bash
# File > Print through a real print system: a private CUPS daemon (its own
# configuration, spool and socket under a temporary folder) with a cups-pdf queue
# as the default printer. The window test program print_window_test builds a sketch
# in the real window and prints it; the PDF that comes out is checked here. Then,
# with no default printer and with no print system at all, the same command must
# say "Printer Error" and the window must go on working.
#   $1: the horodisk program (print_window_test lies in tests/ beside it)
set -euo pipefail

started=$SECONDS
horodisk=$1
driver=$(dirname "$horodisk")/tests/print_window_test
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -x "$driver" ] || fail "$driver is not built"
# Another convert may come first on PATH; ImageMagick's is this one.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
. "$(dirname "$0")/lib/cups.sh"

work=$(mktemp -d /tmp/horodisk-cups.XXXXXX)
chmod 755 "$work"
queue=HorodiskPDF$$
cleanup() {
    cups_stop
    $cups_sudo rm -rf "$work"
}
trap cleanup EXIT
cups_start "$work/cups" "$queue"

# Runs the window test program for one case: expect (printed|error), labels (1|0), and
# optionally the seconds within which the message must come, the client area's height
# in mm and the log (0, 1, or default: Print with Log as the window starts).
run_window() {
    local name=$1 expect=$2 labels=$3 within=${4:-} client=${5:-} log=${6:-0}
    mkdir -p "$work/$name"
    echo "--- $name"
    if ! env HORODISK_PRINT_OUT="$work/$name" HORODISK_PRINT_EXPECT="$expect" \
        HORODISK_PRINT_LOG="$log" \
        ${within:+HORODISK_PRINT_WITHIN="$within"} ${client:+HORODISK_PRINT_CLIENT_MM="$client"} \
        HORODISK_PRINT_LABELS="$labels" QT_QPA_PLATFORM=offscreen "$driver" printFromTheMenu \
        >"$work/$name/driver.txt" 2>&1; then
        cat "$work/$name/driver.txt"
        fail "$name: the window test failed"
    fi
    grep -q "^PASS   : PrintWindowTest::printFromTheMenu" "$work/$name/driver.txt" ||
        fail "$name: the print step did not run: $(cat "$work/$name/driver.txt")"
    echo "message: $(cat "$work/$name/message.txt") ($(cat "$work/$name/timing.txt"))"
}

check_pdf() {
    local name=$1 labels=$2 dir=$work/$1
    local pdf=$dir/page.pdf
    local pages
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "$name: $pages pages"

    # The drawing's extent is the boundary circle's: 2 x DiskRadius mm across.
    pdftoppm -r 300 -gray -aa no -aaVector no -singlefile "$pdf" "$dir/mono" 2>/dev/null
    local extent radius
    extent=$("$convert" "$dir/mono.pgm" -threshold 50% -trim -format '%w %h' info:)
    radius=$(cat "$dir/disk_radius.txt")
    awk -v e="$extent" -v r="$radius" 'BEGIN {
        split(e, px, " "); w = px[1] * 25.4 / 300; h = px[2] * 25.4 / 300
        printf "disk %.2f x %.2f mm, wanted %.2f mm\n", w, h, 2 * r
        exit !(w - 2 * r < 0.5 && 2 * r - w < 0.5 && h - 2 * r < 0.5 && 2 * r - h < 0.5)
    }' || fail "$name: the boundary circle is not 2 x $radius mm across"

    # Nothing but black on white.
    pdftoppm -r 150 -png -aa no -aaVector no -singlefile "$pdf" "$dir/colour" 2>/dev/null
    local colours
    colours=$("$convert" "$dir/colour.png" -format %c histogram:info:- |
        grep -oE '#[0-9A-Fa-f]{6}' | sort -u | tr '\n' ' ')
    [ "$colours" = "#000000 #FFFFFF " ] || fail "$name: colours on the page: $colours"

    local text
    text=$(pdftotext "$pdf" - | tr -s ' \n\f' ' ')
    echo "text: '$text'"
    if [ "$labels" = 1 ]; then
        for label in A B C D E F; do
            grep -qw "$label" <<<"$text" || fail "$name: label $label not printed"
        done
    else
        ! grep -q '[[:alnum:]]' <<<"$text" || fail "$name: text printed without labels: $text"
    fi
}

# The log beside the disk: the page's text, read back line by line, is the window's log.
check_log_pdf() {
    local name=$1 dir=$work/$1
    local pdf=$dir/page.pdf
    pdftotext -layout "$pdf" - | tr -s ' \f' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' \
        >"$dir/printed_log.txt"
    tr -s ' ' ' ' <"$dir/log.txt" | sed 's/^ //; s/ $//' | grep -v '^$' >"$dir/window_log.txt"
    [ -s "$dir/window_log.txt" ] || fail "$name: the window's log is empty"
    diff "$dir/window_log.txt" "$dir/printed_log.txt" >"$dir/log.diff" ||
        fail "$name: the printed log is not the window's: $(cat "$dir/log.diff")"
    echo "log: $(wc -l <"$dir/printed_log.txt") lines, as in the window"
}

# A window taller than the page: one page, the whole disk on it, where the page fit puts it.
check_fitted_pdf() {
    local name=$1 dir=$work/$1
    local pdf=$dir/page.pdf
    local pages
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "$name: $pages pages"
    pdftoppm -r 300 -gray -aa no -aaVector no -singlefile "$pdf" "$dir/mono" 2>/dev/null
    local page box
    page=$("$convert" "$dir/mono.pgm" -format '%w %h' info:)
    box=$("$convert" "$dir/mono.pgm" -threshold 50% -trim -format '%w %h %X %Y' info:)
    awk -v p="$page" -v b="$box" -v want="$(cat "$dir/disk_on_page.txt")" \
        -v r="$(cat "$dir/disk_radius.txt")" 'BEGIN {
        k = 25.4 / 300; split(p, pg, " "); split(b, bx, " "); split(want, w, " ")
        pw = pg[1] * k; ph = pg[2] * k
        bw = bx[1] * k; bh = bx[2] * k; x = bx[3] * k; y = bx[4] * k
        printf "page %.1f x %.1f mm; disk %.2f x %.2f mm at %.2f, %.2f (wanted %.2f at %.2f, %.2f; %.2f in the window)\n",
            pw, ph, bw, bh, x, y, w[3], w[1], w[2], 2 * r
        inside = x > 0 && y > 0 && x + bw < pw && y + bh < ph
        sized = (bw - w[3])^2 < 0.25 && (bh - w[3])^2 < 0.25
        placed = (x - w[1])^2 < 0.25 && (y - w[2])^2 < 0.25
        exit !(inside && sized && placed && w[3] < 2 * r)
    }' || fail "$name: the disk is not wholly on the page where the fit puts it"
}

run_window labels printed 1
cups_collect_pdf "$work/labels/page.pdf"
check_pdf labels 1

run_window taller-than-the-page printed 1 "" 330
cups_collect_pdf "$work/taller-than-the-page/page.pdf"
check_fitted_pdf taller-than-the-page

run_window no-labels printed 0
cups_collect_pdf "$work/no-labels/page.pdf"
check_pdf no-labels 0

run_window with-the-log printed 0 "" "" 1
cups_collect_pdf "$work/with-the-log/page.pdf"
check_log_pdf with-the-log

# Print with Log as the window starts: the log is on the page.
run_window log-by-default printed 0 "" "" default
cups_collect_pdf "$work/log-by-default/page.pdf"
check_log_pdf log-by-default

# A print system that has stopped answering: "Printer Error" within 10 s while the
# window goes on painting, and nothing printed once it answers again.
cups_signal STOP
run_window stalled error 1 10
cups_signal CONT
sleep 2
[ -z "$(cups_pdfs)" ] || fail "stalled: something was printed after the error"

# A default printer that refuses jobs.
lpcmd cupsreject "$queue"
run_window refused error 1
sleep 1
[ -z "$(cups_pdfs)" ] || fail "refused: something was printed"
lpcmd cupsaccept "$queue"

# A print system with a queue but no default printer.
lpcmd lpadmin -p "$queue-other" -E -v "cups-pdf:/$queue" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    2>/dev/null
lpcmd lpadmin -x "$queue"
run_window no-default error 1
sleep 1
[ -z "$(cups_pdfs)" ] || fail "no-default: something was printed"

# No print system at all.
cups_stop
run_window no-cups error 1

echo "PASS: print through CUPS ($((SECONDS - started)) s)"
