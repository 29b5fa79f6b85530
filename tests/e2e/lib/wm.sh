# shellcheck shell=bash
# A desktop for the real program: a private Xvfb server (lib/xsession.sh) with the
# openbox window manager on it, so that windows get frames, stacking, activation and
# focus as on a user's desktop. Source this file from a script that defines fail();
# it brings lib/xsession.sh with it (xs_launch, xs_shot, xs_px, ... work as there). Then
#   wm_start DIR SECONDS  xs_start DIR SECONDS, then openbox; returns once it manages
#                         the screen
#   wm_stop               stop openbox, then everything xs_stop stops (for the exit trap)
#   wm_stacking           the managed windows from bottom to top, decimal ids, one a line
#   wm_active             the active window, decimal id (0: none)
#   wm_topmost            the top of wm_stacking
#   wm_activate WINDOW    activate WINDOW as a click on its frame would, and wait for it
#   wm_wait_active WINDOW [SECONDS]  wait until WINDOW is the active window
# xdotool ids are decimal; xprop prints hexadecimal: these functions print decimal.
# xs_shot is redefined here: under a window manager xdotool's getwindowgeometry counts
# the frame twice, so the window's place on the screen comes from xwininfo.

wm_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
declare -F xs_start >/dev/null || . "$wm_lib/xsession.sh"
wm_pid=""

wm_start() {
    command -v openbox >/dev/null || fail "openbox is missing: run scripts/install-deps.sh"
    command -v xprop >/dev/null || fail "xprop is missing: run scripts/install-deps.sh"
    xs_start "$@"
    # The user's own openbox settings stay out: HOME is the session's fresh folder.
    openbox --sm-disable >"$xs_dir/openbox.log" 2>&1 &
    wm_pid=$!
    local _
    for _ in $(seq 100); do
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start: $(cat "$xs_dir/openbox.log")"
        # A running window manager names its check window on the root window.
        timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not take over the screen"
}

xs_shot() {
    local name=$1 window=${2:-$W} info x y w h
    sleep 0.3  # let the last paint reach the server
    info=$(timeout 5 xwininfo -id "$window") || fail "no window $window for screenshot $name"
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    timeout 20 import -window root -crop "${w}x${h}+${x}+${y}" +repage "$xs_dir/$name.png" ||
        fail "screenshot $name"
    "$xs_convert" "$xs_dir/$name.png" "$xs_dir/$name.ppm" || fail "conversion of $name"
}

wm_stop() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
        wm_pid=""
    fi
    xs_stop
}

# The ids of a root window property of window ids, decimal, one a line.
wm_root_ids() {
    timeout 5 xprop -root -notype "$1" 2>/dev/null |
        grep -o '0x[0-9a-fA-F]*' | while read -r id; do printf '%d\n' "$id"; done
}

wm_stacking() { wm_root_ids _NET_CLIENT_LIST_STACKING; }
wm_topmost() { wm_stacking | tail -1; }
wm_active() {
    local id
    id=$(wm_root_ids _NET_ACTIVE_WINDOW | head -1)
    echo "${id:-0}"
}

wm_wait_active() {
    local _
    for _ in $(seq $((${2:-5} * 10))); do
        [ "$(wm_active)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

wm_activate() {
    xdo windowactivate --sync "$1" >/dev/null 2>&1 || true
    wm_wait_active "$1" || fail "window $1 does not become active"
}
