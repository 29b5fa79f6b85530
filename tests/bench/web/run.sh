#!/usr/bin/env bash
# The browser benchmarks (bench.mjs) and the desktop benchmark's matching figures in one run,
# on the same machine: builds the Release desktop benchmark (build-bench) and the site
# (build-bench/web), runs horodisk_bench's rows Redraw/1000, HoverMove, DragFrame/1000 and
# StartToFirstFrame under a private Xvfb, then the page's benchmarks (which run the desktop's
# LoadAndRedraw and HoverMoveToFrame by turns with the page's file load and hover frame), and
# prints min / median / max, the ratios and whether each target is met.
#   tests/bench/web/run.sh [runs] [rounds]   (default 15 runs of each page figure, 3 rounds)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$root/build-bench
runs=${1:-15}
rounds=${2:-3}
bash "$root/scripts/install-deps.sh" --test
bash "$root/tests/web/setup.sh" "$build/web" >/dev/null
cmake -S "$root" --preset bench -B "$build" >/dev/null
cmake --build "$build" --target horodisk_bench web_full_sketch -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null

# What a run leaves (the desktop's JSON and console output, the sketch files) stays here.
work=$build/web-bench
rm -rf "$work"
mkdir -p "$work/xdg"
chmod 700 "$work/xdg"
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
# A display of our own (the number Xvfb picks), large enough for the benchmarks' windows.
Xvfb -displayfd 3 -screen 0 4200x4200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -1 "$work/display")

echo "desktop: horodisk_bench on $display"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/xdg "$build/tests/horodisk_bench" \
    --benchmark_filter='^(Redraw/1000|HoverMove|DragFrame/1000|StartToFirstFrame)(/|$)' \
    --benchmark_out="$work/desktop.json" --benchmark_out_format=json >"$work/desktop.txt" 2>&1 ||
    { cat "$work/desktop.txt" >&2; exit 1; }
grep -E "_(median|min|max) " "$work/desktop.txt" || true

echo "page: headless chromium"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/xdg \
    node "$root/tests/bench/web/bench.mjs" --site "$build/web/site" \
    --sketch-tool "$build/tests/web_full_sketch" --desktop "$work/desktop.json" \
    --desktop-bench "$build/tests/horodisk_bench" --rounds "$rounds" \
    --runs "$runs" --work "$work/page"
echo "desktop figures: $work/desktop.json"
