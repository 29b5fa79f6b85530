# shellcheck shell=bash
# A private CUPS print system for one test: its own configuration, spool and socket
# under a folder of the test, and a cups-pdf queue as the default printer.
# Source this file from a script that defines fail(); then
#   cups_start DIR QUEUE    start cupsd, add QUEUE, make it the default (exports CUPS_SERVER)
#   lpcmd CMD ARGS...       run an lp* administration command against it
#   cups_collect_pdf DEST   wait for the one PDF a job makes and move it to DEST
#   cups_signal SIG         send SIG (STOP, CONT) to the daemon itself
#   cups_stop               stop the daemon (also safe to call again from an exit trap)
# cupsd must run as root for the cups-pdf backend, and cups-pdf reads its settings only
# from /etc/cups, so a file there names the output folder for QUEUE.

cups_sudo=""
cups_pid=""
cups_pdfconf=""
cups_dir=""
cups_queue=""

cups_require() {
    local tool
    for tool in cupsd lpadmin lpstat pdfinfo pdftotext pdftoppm pdftocairo; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || fail "cups-pdf is missing: run scripts/install-deps.sh"
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null || fail "needs root or password-less sudo to run cupsd"
        cups_sudo="sudo -n"
    fi
}

lpcmd() { $cups_sudo env CUPS_SERVER="$CUPS_SERVER" "$@"; }

cups_start() {
    cups_dir=$1
    cups_queue=$2
    cups_require
    cups_pdfconf=/etc/cups/cups-pdf-$cups_queue.conf
    local d=$cups_dir
    mkdir -p "$d/etc" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/pdf" "$d/pdf-spool"
    chmod 755 "$d"
    chmod 1777 "$d/pdf" "$d/pdf-spool"
    cat >"$d/etc/cupsd.conf" <<EOF
Listen $d/cups.sock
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
    cat >"$d/etc/cups-files.conf" <<EOF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
SystemGroup root
EOF
    # The queue's device URI cups-pdf:/$cups_queue makes cups-pdf read this file.
    $cups_sudo tee "$cups_pdfconf" >/dev/null <<EOF
Out $d/pdf
AnonDirName $d/pdf
Spool $d/pdf-spool
Log $d/log
Label 0
EOF

    $cups_sudo cupsd -f -c "$d/etc/cupsd.conf" -s "$d/etc/cups-files.conf" \
        >"$d/log/cupsd.out" 2>&1 &
    cups_pid=$!
    export CUPS_SERVER=$d/cups.sock
    local _
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.2
    done
    lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not start: $(cat "$d/log/"*)"

    # Poppler's cairo renderer keeps the labels as text on their way through
    # PostScript to cups-pdf; Ghostscript's turns them into unnamed Type 3 glyphs.
    lpcmd lpadmin -p "$cups_queue" -E -v "cups-pdf:/$cups_queue" \
        -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo 2>/dev/null
    lpcmd lpadmin -d "$cups_queue"
    lpstat -d | grep -q "$cups_queue" || fail "$cups_queue is not the default printer"
}

# The PDFs cups-pdf has written so far.
cups_pdfs() { find "$cups_dir/pdf" -name '*.pdf'; }

cups_collect_pdf() {
    local dest=$1 pdf="" _
    for _ in $(seq 150); do
        pdf=$(find "$cups_dir/pdf" -name '*.pdf' -print -quit)
        if [ -n "$pdf" ] && [ -z "$(lpstat -o "$cups_queue" 2>/dev/null)" ]; then break; fi
        sleep 0.2
    done
    [ -n "$pdf" ] || fail "no PDF arrived; $(tail -5 "$cups_dir/log/error_log" 2>/dev/null)"
    [ -z "$(lpstat -o "$cups_queue" 2>/dev/null)" ] || fail "the print job did not finish"
    $cups_sudo mv "$pdf" "$dest"
    $cups_sudo chmod 644 "$dest"
    [ -z "$(cups_pdfs)" ] || fail "more than one PDF"
}

# Under sudo, cups_pid is sudo's; the daemon is its child.
cups_daemon_pid() {
    if [ -n "$cups_sudo" ]; then pgrep -P "$cups_pid" -x cupsd; else echo "$cups_pid"; fi
}

cups_signal() {
    local pid
    pid=$(cups_daemon_pid)
    [ -n "$pid" ] || fail "cupsd is not running"
    $cups_sudo kill -s "$1" "$pid"
}

cups_stop() {
    if [ -n "$cups_pid" ]; then
        cups_signal CONT 2>/dev/null || true
        $cups_sudo kill "$cups_pid" 2>/dev/null || true
        wait "$cups_pid" 2>/dev/null || true
        cups_pid=""
    fi
    if [ -n "$cups_pdfconf" ]; then
        $cups_sudo rm -f "$cups_pdfconf"
        cups_pdfconf=""
    fi
}
