#!/usr/bin/env bash
# The layer check passes on the tree as it is, and fails, naming the file and the fault, on
# copies with one fault planted each: an include that looks up (the renderer reaching into
# the tools), an include of a layer the table does not give (the geometry reaching into the
# rasteriser beside it), and in the CMake table a layer linking one above it or one beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_layers.sh"

bash "$check" "$root/src" "$root/cmake/engine_layers.cmake"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | what to plant (run in the copy) | what the message must say (a grep -E pattern)
cases=(
    "upward include|echo '#include \"tools/interaction.h\"' >>src/view/renderer.cpp|view/renderer.cpp:[0-9]+: 'view' includes from 'tools'"
    "include beside|echo '#include \"raster/canvas.h\"' >>src/geometry/distance.cpp|geometry/distance.cpp:[0-9]+: 'geometry' includes from 'raster'"
    "link upward|sed -i 's/^set(HORODISK_DEPS_view /&tools /' cmake/engine_layers.cmake|engine_layers.cmake:[0-9]+: 'view' links 'tools', which is not below it"
    "link beside|sed -i 's/^set(HORODISK_DEPS_geometry platform)/set(HORODISK_DEPS_geometry raster platform)/' cmake/engine_layers.cmake|engine_layers.cmake:[0-9]+: 'geometry' links 'raster', which is not below it"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name plant expect <<<"$row"
    copy=$work/${name// /_}
    mkdir -p "$copy/cmake"
    cp -r "$root/src" "$copy/src"
    cp "$root/cmake/engine_layers.cmake" "$copy/cmake/"
    (cd "$copy" && eval "$plant")
    if cmp -s "$root/cmake/engine_layers.cmake" "$copy/cmake/engine_layers.cmake" &&
        diff -rq "$root/src" "$copy/src" >/dev/null; then
        echo "FAIL: $name: nothing was planted ($plant)"
        exit 1
    fi
    if out=$(bash "$check" "$copy/src" "$copy/cmake/engine_layers.cmake"); then
        echo "FAIL: $name: the planted fault went unnoticed"
        exit 1
    fi
    grep -Eq "$expect" <<<"$out" || {
        echo "FAIL: $name: the message does not name the file and the fault:"
        echo "$out"
        exit 1
    }
    echo "$name caught: $out"
done
