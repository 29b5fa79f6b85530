#!/usr/bin/env bash
# Builds the link fuzzer with clang's libFuzzer (address and undefined-behaviour sanitizers)
# and runs it for a bounded time. Any crash, leak or hang fails the run.
# Usage: run_link_fuzzer.sh <workdir> <seconds>
set -euo pipefail

workdir=${1:?usage: run_link_fuzzer.sh <workdir> <seconds>}
seconds=${2:?usage: run_link_fuzzer.sh <workdir> <seconds>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cxx=${CXX_FUZZ:-clang++}

mkdir -p "$workdir/corpus" "$workdir/artifacts"
workdir=$(cd "$workdir" && pwd)
fuzzer="$workdir/link_fuzzer"

# The link reader and what it runs: the recipes' tools, the sketch's checks and its file.
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -ffp-contract=off -I "$root/src" -o "$fuzzer" \
    "$root/tests/fuzz/link_fuzzer.cpp" \
    "$root/src/engine/link_codec.cpp" "$root/src/engine/deflate.cpp" \
    "$root/src/engine/base64url.cpp" \
    "$root/src/tools/recompute.cpp" "$root/src/tools/construct.cpp" \
    "$root"/src/sketch/*.cpp "$root"/src/geometry/*.cpp \
    "$root/src/platform/number_text.cpp" "$root/src/platform/number_text_exact.cpp" \
    "$root/src/platform/portable_math.cpp"

# Seeds: the bytes of two small sketches' links (a few of every tool, with their logs) and
# one link's text; the corpus grows across runs in the work directory.
for seed in "$root"/tests/fuzz/link_seeds/*; do
    cp -f "$seed" "$workdir/corpus/seed_$(basename "$seed")"
done

exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$workdir/artifacts/" -print_final_stats=1 "$workdir/corpus"
