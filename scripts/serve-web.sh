#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and serves it on
# http://localhost:8080 (Ctrl+C stops it). Without Emscripten or Node.js it installs the
# test tools first (scripts/install-deps.sh --test, which has both).
#   serve-web.sh [build-dir] [port]      defaults: build-web, 8080 (or $PORT)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-web}
port=${2:-${PORT:-8080}}
if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
    bash "$here/scripts/install-deps.sh" --test
fi
bash "$here/scripts/build-web.sh" "$build"
echo "Horodisk in the browser: http://localhost:$port/"
exec node "$here/tests/web/lib/server.mjs" "$build/site" "$port" 127.0.0.1
