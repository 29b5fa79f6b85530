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
for tool in cupsd lpadmin lpstat pdfinfo pdftotext pdftoppm pdftocairo; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "cups-pdf is missing: run scripts/install-deps.sh"
# Another convert may come first on PATH; ImageMagick's is this one.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

# cupsd must run as root for the cups-pdf backend, and cups-pdf reads its settings
# only from /etc/cups.
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || fail "needs root or password-less sudo to run cupsd"
    sudo="sudo -n"
fi

work=$(mktemp -d /tmp/horodisk-cups.XXXXXX)
chmod 755 "$work"
queue=HorodiskPDF$$
pdfconf=/etc/cups/cups-pdf-$queue.conf
cupsd_pid=""
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        $sudo kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    $sudo rm -f "$pdfconf"
    $sudo rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/pdf" \
    "$work/pdf-spool"
chmod 1777 "$work/pdf" "$work/pdf-spool"
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel warn
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
EOF
# The queue's device URI cups-pdf:/$queue makes cups-pdf read this file.
$sudo tee "$pdfconf" >/dev/null <<EOF
Out $work/pdf
AnonDirName $work/pdf
Spool $work/pdf-spool
Log $work/log
Label 0
EOF

$sudo cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" \
    >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$work/cups.sock
lpcmd() { $sudo env CUPS_SERVER="$CUPS_SERVER" "$@"; }
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not start: $(cat "$work/log/"*)"

# Poppler's cairo renderer keeps the labels as text on their way through
# PostScript to cups-pdf; Ghostscript's turns them into unnamed Type 3 glyphs.
lpcmd lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>/dev/null
lpcmd lpadmin -d "$queue"
lpstat -d | grep -q "$queue" || fail "$queue is not the default printer"

# Runs the window test program for one case: expect (printed|error), labels (1|0).
run_window() {
    local name=$1 expect=$2 labels=$3
    mkdir -p "$work/$name"
    echo "--- $name"
    if ! HORODISK_PRINT_OUT="$work/$name" HORODISK_PRINT_EXPECT=$expect \
        HORODISK_PRINT_LABELS=$labels QT_QPA_PLATFORM=offscreen "$driver" \
        >"$work/$name/driver.txt" 2>&1; then
        cat "$work/$name/driver.txt"
        fail "$name: the window test failed"
    fi
    grep -q "^PASS   : PrintWindowTest::printFromTheMenu" "$work/$name/driver.txt" ||
        fail "$name: the print step did not run: $(cat "$work/$name/driver.txt")"
    echo "message: $(cat "$work/$name/message.txt")"
}

# Waits for the job's PDF and moves it to $work/<name>/page.pdf.
collect_pdf() {
    local name=$1 pdf=""
    for _ in $(seq 150); do
        pdf=$(find "$work/pdf" -name '*.pdf' -print -quit)
        if [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then break; fi
        sleep 0.2
    done
    [ -n "$pdf" ] || fail "$name: no PDF arrived; $(tail -5 "$work/log/error_log" 2>/dev/null)"
    [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] || fail "$name: the job did not finish"
    $sudo mv "$pdf" "$work/$name/page.pdf"
    $sudo chmod 644 "$work/$name/page.pdf"
    [ -z "$(find "$work/pdf" -name '*.pdf')" ] || fail "$name: more than one PDF"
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

run_window labels printed 1
collect_pdf labels
check_pdf labels 1

run_window no-labels printed 0
collect_pdf no-labels
check_pdf no-labels 0

# A default printer that refuses jobs.
lpcmd cupsreject "$queue"
run_window refused error 1
sleep 1
[ -z "$(find "$work/pdf" -name '*.pdf')" ] || fail "refused: something was printed"
lpcmd cupsaccept "$queue"

# A print system with a queue but no default printer.
lpcmd lpadmin -p "$queue-other" -E -v "cups-pdf:/$queue" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
    2>/dev/null
lpcmd lpadmin -x "$queue"
run_window no-default error 1
sleep 1
[ -z "$(find "$work/pdf" -name '*.pdf')" ] || fail "no-default: something was printed"

# No print system at all.
$sudo kill "$cupsd_pid"
wait "$cupsd_pid" 2>/dev/null || true
cupsd_pid=""
run_window no-cups error 1

echo "PASS: print through CUPS ($((SECONDS - started)) s)"
