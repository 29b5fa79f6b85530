#!/usr/bin/env bash
# Builds the browser front end with Emscripten (the project's preset "wasm", configured once,
# then incrementally): <build-dir>/site holds the page, horodisk.mjs + horodisk.wasm and
# help/horodisk.html. Serve it with any static server:  python3 -m http.server -d build-web/site 8080
# Usage: scripts/build-web.sh [build-dir]   (default: build-web beside this script's folder)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build-web"}
command -v emcmake >/dev/null || { echo "emcmake is missing: bash scripts/install-deps.sh" >&2; exit 1; }
# Emscripten's JavaScript tools need Debian's node modules (acorn), which a Node.js from
# elsewhere does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

source "$root/scripts/lib/configure_once.sh"
configure_once "$root" "$build" --preset wasm
cmake --build "$build" -j"${HORODISK_WEB_JOBS:-8}"

# The offline site: the service worker stamped with the site's version, precompressed copies.
node "$root/scripts/finish-site.mjs" "$build/site"
echo "site: $(cd "$build" && pwd)/site"
