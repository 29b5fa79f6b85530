#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a plain
# build, then again with the address and undefined-behaviour sanitizers.
# Arguments go to both ctest runs (e.g. -L window, -R Interaction).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh" --test
jobs=$(nproc)

# run_suite <build-dir> <preset of CMakePresets.json>
run_suite() {
    local build=$1 preset=$2
    cmake -S "$here" --preset "$preset" -B "$build" >/dev/null
    cmake --build "$build" -j"$jobs"
    (cd "$build" && ctest --output-on-failure -j"$jobs" "${ctest_args[@]}")
}

ctest_args=("${@}")
run_suite "$here/build-test" native
# The benchmarks are not run here (speed is measured on its own), but they must build.
targets=$(cmake --build "$here/build-test" --target help)
if grep -qw benchmarks <<<"$targets"; then
    cmake --build "$here/build-test" -j"$jobs" --target benchmarks
fi

# Any sanitizer report fails its test. The fuzzer, the package build, the WebAssembly
# tests and the browser tests have sanitized or separate builds of their own and run only
# in the plain pass.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
ctest_args=(-E "fuzz\\.|e2e\\.package|wasm\\.|web\\." "${@}")
run_suite "$here/build-asan" asan
