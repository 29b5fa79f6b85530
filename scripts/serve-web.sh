#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and serves it on http://localhost:8080,
# or on the next free port when another program has 8080 (Ctrl+C stops it). --lan serves it
# to the machine's networks as well (a classroom) and prints the address the students type.
# Without Emscripten or Node.js it installs the test tools first (scripts/install-deps.sh
# --test, which has both).
#   serve-web.sh [--lan] [build-dir] [port]      defaults: build-web, 8080 (or $PORT)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
host=127.0.0.1
if [ "${1:-}" = "--lan" ]; then
    host=0.0.0.0
    shift
fi
build=${1:-$here/build-web}
port=${2:-${PORT:-8080}}
if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
    bash "$here/scripts/install-deps.sh" --test
fi
bash "$here/scripts/build-web.sh" "$build"
# The server prints the address it really serves (the port may be another).
exec node "$here/tests/web/lib/server.mjs" "$build/site" "$port" "$host"
