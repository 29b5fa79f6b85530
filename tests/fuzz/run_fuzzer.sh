#!/usr/bin/env bash
# Builds the sketch-file fuzzer with clang's libFuzzer (address and undefined-behaviour
# sanitizers) and runs it for a bounded time. Any crash, leak or hang fails the run.
# Usage: run_fuzzer.sh <workdir> <seconds>
set -euo pipefail

workdir=${1:?usage: run_fuzzer.sh <workdir> <seconds>}
seconds=${2:?usage: run_fuzzer.sh <workdir> <seconds>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cxx=${CXX_FUZZ:-clang++}

mkdir -p "$workdir/corpus" "$workdir/artifacts"
workdir=$(cd "$workdir" && pwd)
fuzzer="$workdir/sketch_file_fuzzer"

"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" -I "$root/tests/engine" -o "$fuzzer" \
    "$root/tests/fuzz/sketch_file_fuzzer.cpp" \
    "$root/src/sketch/sketch_file.cpp" "$root/src/sketch/sketch_checks.cpp" \
    "$root/src/sketch/safe_save.cpp" "$root/src/sketch/tables.cpp" \
    "$root/src/sketch/construction.cpp" "$root/src/sketch/construction_file.cpp" \
    "$root/src/sketch/recipe.cpp" "$root/src/sketch/section_text.cpp" \
    "$root/src/sketch/record_number.cpp" "$root/src/sketch/long_spelling.cpp" \
    "$root/src/platform/number_text.cpp" "$root/src/platform/number_text_exact.cpp" \
    "$root/src/platform/portable_math.cpp" \
    "$root/src/geometry/coordinates.cpp" "$root/src/view/arc.cpp"

# Seeds: the sample sketches and construction sections; the corpus grows across runs in
# the work directory.
for seed in "$root"/tests/data/*.hdk "$root"/tests/fuzz/seeds/*; do
    [ -e "$seed" ] && cp -f "$seed" "$workdir/corpus/seed_$(basename "$seed")"
done

# Tokens of the format, so that mutations keep looking like sketch files.
cat > "$workdir/sketch.dict" <<'DICT'
"\"L\""
"\"I\""
"\"C\""
"\" \""
"\"\x00\""
","
"\x0d\x0a"
"\x0a"
"-1"
"199"
"200"
"201"
"32767"
"-32768"
"E+"
"E-"
".5"
"-.25"
"99"
"1000"
"nan"
"inf"
"\"HORODISK-CONSTRUCTION\",1,"
"\"P\","
"\"O\","
"\"M\","
"\"FREE\""
"\"TYPED\""
"\"MIDPOINT\""
"\"INTERSECTION\""
"\"LENGTH-TO-POINT\""
"\"LENGTH-TO-CLICK\""
"\"FOOT\""
"\"PERPENDICULAR-POINT\""
"\"SEGMENT\""
"\"LENGTH-SEGMENT\""
"\"INFINITE-LINE\""
"\"PERPENDICULAR\""
"\"CIRCLE\""
"\"DISTANCE\""
"\"ANGLE\""
"\"TRIANGLE\""
"%22"
"%25"
"%C2%B0"
DICT

# The largest sketch the program writes is about 80 KB; leave room beyond it.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
    -dict="$workdir/sketch.dict" -artifact_prefix="$workdir/artifacts/" -print_final_stats=1 \
    "$workdir/corpus"
