#!/usr/bin/env bash
# Smoke test of the browser module under Node.js, without a browser: builds the module (the
# very one the site serves, given its .wasm directly) and the desktop engine's log driver,
# runs flow.txt through both and compares the logs; smoke.mjs checks the rest of the API.
# Usage: web/smoke/run.sh [build-dir]   (default: build-web, as scripts/build-web.sh)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build-web"}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root/web" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"${HORODISK_WEB_JOBS:-8}" --target horodisk

# The desktop's engine, natively: the same sources as the desktop build's engine libraries.
out="$build/smoke"
mkdir -p "$out"
sources=()
for layer in platform raster geometry sketch view tools engine; do
    sources+=("$root"/src/"$layer"/*.cpp)
done
if [ ! -x "$out/desktop_log" ] || [ -n "$(find "$root/src" "$here/desktop_log.cpp" -newer "$out/desktop_log" -name '*.[ch]*' -print -quit)" ]; then
    ${CXX:-g++} -std=c++20 -O1 -I"$root/src" "$here/desktop_log.cpp" "${sources[@]}" -o "$out/desktop_log"
fi

"$out/desktop_log" "$here/flow.txt" >"$out/desktop.log"
node "$here/smoke.mjs" "$build/site/horodisk.mjs" "$out/web.log" "$here/flow.txt"
if ! cmp -s "$out/desktop.log" "$out/web.log"; then
    echo "smoke: the logs differ (desktop < > web)" >&2
    diff "$out/desktop.log" "$out/web.log" >&2 || true
    exit 1
fi
echo "smoke: the log is the desktop engine's ($(grep -c $'\r' "$out/web.log") lines)"
