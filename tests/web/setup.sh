#!/usr/bin/env bash
# What the browser tests need before they run (CTest's web.setup, and by hand):
# playwright-core installed from the committed lock file with `npm ci` when it is missing
# or the lock changed, and the site built (incrementally) with scripts/build-web.sh.
# Playwright downloads no browser: the tests drive the chromium found on PATH.
#   setup.sh <site-build-dir>      e.g. build-test/web; the site lands in <dir>/site
set -euo pipefail
build=${1:?usage: setup.sh <site-build-dir>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in node npm emcmake; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh --test" >&2; exit 1; }
done
if [ -z "${HORODISK_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
    echo "chromium is missing: bash scripts/install-deps.sh --test (or set HORODISK_CHROMIUM)" >&2
    exit 1
fi

# npm ci once per lock file; two test runs at once take turns.
stamp=$here/node_modules/.horodisk-lock.sha256
want=$(sha256sum "$here/package-lock.json" | cut -d' ' -f1)
(
    flock 9
    if [ ! -f "$here/node_modules/playwright-core/package.json" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
        echo "npm ci in $here"
        (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
        echo "$want" >"$stamp"
    fi
) 9<"$here/package-lock.json"

[ -f "$root/scripts/build-web.sh" ] || { echo "scripts/build-web.sh is missing (the bridge's build of the site)" >&2; exit 1; }
# Emscripten's JavaScript tools need Debian's node modules (see tests/wasm/run_engine_tests.sh).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
bash "$root/scripts/build-web.sh" "$build"
for f in index.html horodisk.mjs horodisk.wasm; do
    [ -f "$build/site/$f" ] || { echo "the site has no $f: $build/site" >&2; exit 1; }
done
echo "site ready: $build/site"
