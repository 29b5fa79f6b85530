# shellcheck shell=bash
# The real program in a private Xvfb server, driven with xdotool as a user drives it,
# and looked at through screenshots. Source this file from a script that defines
# fail(); then
#   xs_start DIR SECONDS   make DIR the session folder (fresh HOME, runtime folder and
#                          working directory DIR/cwd), start Xvfb and a watchdog
#   xs_launch PROGRAM      start the program in DIR/cwd; sets W, the main window
#   xs_size WIDTH HEIGHT   resize the main window as a user drags its frame, then
#                          measure the client area (xs_top, xs_cw, xs_ch)
#   xs_shot NAME [WINDOW]  screenshot of the main window (or WINDOW): DIR/NAME.png, .ppm
#   xs_px NAME < QUESTIONS ask lib/pixels.pl about that screenshot
#   xs_geo AWKPROGRAM      disk geometry for the current size (lib/geometry.awk)
#   xs_exit                File > Exit Horodisk; fails unless the program ends cleanly
#   xs_stop                stop everything still running (for the exit trap)
# There is no window manager: windows sit where the program puts them and get the
# keyboard only through xdotool windowfocus. Every xdotool call is bounded by a
# timeout, so a program that stops answering fails the test instead of hanging it.

xs_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xs_convert=/usr/bin/convert
[ -x "$xs_convert" ] || xs_convert=convert
xs_dir=""
xs_xvfb_pid=""
xs_pid=""
xs_watchdog_pid=""
W=""
xs_top=0 xs_cw=0 xs_ch=0

xdo() { timeout 20 xdotool "$@"; }

xs_start() {
    xs_dir=$1
    local limit=$2 tool
    for tool in Xvfb xdotool import perl; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
    done
    mkdir -p "$xs_dir/home" "$xs_dir/runtime" "$xs_dir/cwd"
    chmod 700 "$xs_dir/runtime"
    export HOME=$xs_dir/home XDG_RUNTIME_DIR=$xs_dir/runtime LANG=C.UTF-8
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME QT_QPA_PLATFORM SESSION_MANAGER
    # A sanitized program keeps the options it is given, plus what the X libraries need.
    if [ -n "${ASAN_OPTIONS:-}" ] && ! grep -q "suppressions=" <<<"$ASAN_OPTIONS"; then
        export ASAN_OPTIONS=$ASAN_OPTIONS:suppressions=$xs_lib/asan.supp
    fi

    # Other tests may run servers of their own: Xvfb picks a free display and names it.
    # -noreset: a server resets when its last client leaves, and a client connecting
    # meanwhile (the window manager, while a probe has just left) is refused.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
        3>"$xs_dir/display" >"$xs_dir/xvfb.log" 2>&1 &
    xs_xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$xs_dir/display" ] && break
        kill -0 "$xs_xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$xs_dir/xvfb.log")"
        sleep 0.1
    done
    [ -s "$xs_dir/display" ] || fail "Xvfb named no display"
    DISPLAY=:$(head -1 "$xs_dir/display")
    export DISPLAY

    # A stuck step must fail the run, not hang it: every command above is bounded, so
    # the signal is taken at the next one.
    (
        sleep "$limit" &
        sleeper=$!
        trap 'kill $sleeper; exit 0' TERM
        wait $sleeper
        echo "watchdog: $limit s passed" >&2
        kill -TERM $$
    ) &
    xs_watchdog_pid=$!
    trap 'fail "stopped by the watchdog"' TERM
}

xs_launch() {
    (cd "$xs_dir/cwd" && exec "$1") >"$xs_dir/program.log" 2>&1 &
    xs_pid=$!
    local _
    W=""
    for _ in $(seq 200); do
        W=$(xdo search --onlyvisible --class horodisk 2>/dev/null | head -1) || true
        [ -n "$W" ] && break
        kill -0 "$xs_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$W" ] || fail "no main window appeared: $(cat "$xs_dir/program.log")"
    local title
    title=$(xdo getwindowname "$W")
    [ "$title" = Horodisk ] || fail "the main window is titled '$title'"
    sleep 0.5
}

xs_shot() {
    local name=$1 window=${2:-$W}
    sleep 0.3  # let the last paint reach the server
    local geo
    geo=$(xdo getwindowgeometry --shell "$window")
    local WIDTH HEIGHT X Y
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$geo")"
    timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        "$xs_dir/$name.png" || fail "screenshot $name"
    "$xs_convert" "$xs_dir/$name.png" "$xs_dir/$name.ppm" || fail "conversion of $name"
}

xs_px() { perl "$xs_lib/pixels.pl" "$xs_dir/$1.ppm"; }

# The client area lies below the menu bar, which is light: its top is the first black
# row at the right edge, where nothing of the sketch reaches at this size.
xs_size() {
    xdo windowsize --sync "$W" "$1" "$2" || fail "resize to $1 x $2"
    sleep 0.5
    xs_shot size
    xs_cw=$1
    xs_top=$(echo "down $(($1 - 3)) 000000" | xs_px size)
    [ "$xs_top" -gt 10 ] && [ "$xs_top" -lt 40 ] ||
        fail "no menu bar above the client area ($xs_top)"
    xs_ch=$(($2 - xs_top))
}

# Runs an awk program with lib/geometry.awk for the current client size; the program
# text may use its functions (to_px, to_model, polar, geopoint, hcircle, ramp, ...).
xs_geo() {
    awk -v w="$xs_cw" -v h="$xs_ch" -v top="$xs_top" -f "$xs_lib/geometry.awk" -f <(printf '%s\n' "$1")
}

# Keys to the main window; without a window manager it has the keyboard only when told.
xs_keys() {
    xdo windowfocus --sync "$W" || fail "cannot focus the main window"
    local key
    for key in "$@"; do
        xdo key "$key"
        sleep 0.15
    done
    sleep 0.3
}

# A menu item by its access keys: the menu's letter with Alt, then the item's keys.
# Items that share a letter are stepped through with it and taken with Return.
xs_menu() {
    local menu=$1
    shift
    xs_keys "alt+$menu"
    xs_keys "$@"
}

# A click at window pixel X Y, the pointer moved there first as a hand would.
xs_click() {
    xdo mousemove --window "${3:-$W}" "$1" "$2"
    sleep 0.2
    xdo click 1
    sleep 0.3
}

# Replaces the text of the box at window pixel X Y by TEXT.
xs_type_into() {
    xs_click "$1" "$2"
    xdo key ctrl+a
    xdo type --delay 30 "$3"
    sleep 0.2
}

# Waits up to SECONDS (default 5) for a visible window of the program other than the
# main one and prints it.
xs_other_window() {
    local _ w
    for _ in $(seq $((${1:-5} * 10))); do
        for w in $(xdo search --onlyvisible --class horodisk 2>/dev/null); do
            [ "$w" != "$W" ] && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# Waits up to SECONDS (default 5) until WINDOW is no longer shown.
xs_gone() {
    local _
    for _ in $(seq $((${2:-5} * 10))); do
        xdo search --onlyvisible --class horodisk 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}

# The about panel covers the disk at start; its OK button lies near its bottom, in
# the middle. Frame: centred, whole millimetres, 5 mm from the top; OK at
# (2985, 5550) twips in it, 1320 x 315.
xs_about_ok() {
    local x y
    read -r x y < <(xs_geo "BEGIN {
        left = ($xs_cw / K - 7395 * 25.4 / 1440) / 2
        l = int(left); f = left - l
        if (f > 0.5 || (f == 0.5 && l % 2 == 1)) l++
        if (l < 0) l = 0
        x = round(l * K) + twips(2985 + 660); y = top + round(5 * K) + twips(5550 + 157)
        printf \"%d %d\\n\", x, y
    }")
    xs_click "$x" "$y"
}

xs_wait_exit() {
    local _
    for _ in $(seq 100); do
        kill -0 "$xs_pid" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$xs_pid" 2>/dev/null
}

# Sanitizer and Qt reports the program wrote.
xs_reports() {
    grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: |QPainter::|QObject::" \
        "$xs_dir/program.log" || true
}

# "Save changes to the sketch?": the program's window titled with its name that is not the
# main window, answered with KEY (alt+y, alt+n or Escape).
xs_answer_save_changes() {
    local _ w
    for _ in $(seq 50); do
        for w in $(xdo search --onlyvisible --name '^Horodisk$' 2>/dev/null); do
            if [ "$w" != "$W" ]; then
                xdo windowfocus --sync "$w" || true
                xdo key "$1"
                sleep 0.3
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# File > Exit Horodisk; ANSWER (alt+y, alt+n or Escape) answers the question a changed
# sketch asks first.
xs_exit() {
    xs_menu f x
    if [ -n "${1:-}" ]; then
        xs_answer_save_changes "$1" || fail "File > Exit on a changed sketch asked nothing"
    fi
    xs_wait_exit || fail "File > Exit Horodisk did not end the program"
    local rc=0
    wait "$xs_pid" || rc=$?
    xs_pid=""
    if [ "$rc" != 0 ] || [ -n "$(xs_reports)" ]; then
        cat "$xs_dir/program.log" >&2
        fail "the program ended with status $rc"
    fi
}

xs_stop() {
    trap - TERM
    if [ -n "$xs_watchdog_pid" ]; then
        kill "$xs_watchdog_pid" 2>/dev/null || true
        wait "$xs_watchdog_pid" 2>/dev/null || true
        xs_watchdog_pid=""
    fi
    if [ -n "$xs_pid" ]; then
        kill "$xs_pid" 2>/dev/null || true
        wait "$xs_pid" 2>/dev/null || true
        xs_pid=""
    fi
    if [ -n "$xs_xvfb_pid" ]; then
        kill "$xs_xvfb_pid" 2>/dev/null || true
        wait "$xs_xvfb_pid" 2>/dev/null || true
        xs_xvfb_pid=""
    fi
}
