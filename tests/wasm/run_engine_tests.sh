#!/usr/bin/env bash
# Builds the engine and its GoogleTest suite for WebAssembly with Emscripten (configured
# once, then incrementally) and runs the suite under Node.js.
# Usage: run_engine_tests.sh <build-dir> [gtest arguments...]
set -euo pipefail

build=${1:?usage: run_engine_tests.sh <build-dir> [gtest arguments...]}
shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in emcmake node; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh --test" >&2; exit 1; }
done
# Emscripten's JavaScript tools need Debian's node modules, which a Node.js from
# elsewhere does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The project's preset "wasm-tests": the engine and its tests, not the site.
source "$root/scripts/lib/configure_once.sh"
configure_once "$root" "$build" --preset wasm-tests
cmake --build "$build" -j"${HORODISK_WASM_JOBS:-8}" --target engine_tests

# Left out here, with the reason:
# - SaveThatFailsPartWayKeepsTheOldFile makes a write fail with a file-size limit;
#   Emscripten's setrlimit accepts RLIMIT_FSIZE and ignores it.
# - SafeSaveTest drops to an ordinary user in child processes to meet file protections;
#   a WebAssembly program has no processes, users or permissions of its own.
# (The 113-bit references of precision_test.cpp and portable_math_test.cpp need __float128
# with libquadmath, which Emscripten lacks: those tests skip themselves, saying so.)
excluded=SketchFileTest.SaveThatFailsPartWayKeepsTheOldFile:SafeSaveTest.*
cd "$build/tests"
exec node engine_tests.js --gtest_filter="-$excluded" "$@"
