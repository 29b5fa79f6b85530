#!/usr/bin/env bash
# Keeps the layers of src/ one-way, in the code and in the build:
# - each engine layer's row in cmake/engine_layers.cmake (the layers its library links) names
#   only layers on a lower floor;
# - a file of an engine layer includes only its own folder's headers and those of the layers
#   its row names; a file of the other folders (the Qt seams, the window, the browser's front
#   end) only those of lower floors.
# Prints every fault with its file and fails.
#   scripts/check_layers.sh [SRC_DIR [LAYERS_CMAKE]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=${1:-"$root/src"}
layers=${2:-"$(dirname "$src")/cmake/engine_layers.cmake"}

# Each folder's floor, bottom to top. Folders on one floor are independent of each other
# (the pixel rasteriser and the geometry; the Qt seams and the browser's front end). A
# folder missing here is an error too: every folder must have a place.
declare -A floor=([platform]=0 [raster]=1 [geometry]=1 [sketch]=2 [view]=3 [tools]=4
                  [engine]=5 [qt]=6 [web]=6 [app]=7)

rank_of() {
    echo "${floor[$1]:--1}"
}

status=0

# The table: set(HORODISK_DEPS_<layer> <layer>...), "" for none.
declare -A deps=()
[ -f "$layers" ] || { echo "check_layers: no layer table $layers"; exit 1; }
line_no=0
while IFS= read -r line; do
    line_no=$((line_no + 1))
    [[ $line =~ ^[[:space:]]*set\(HORODISK_DEPS_([a-z_]+)([^\)]*)\) ]] || continue
    layer=${BASH_REMATCH[1]}
    list=${BASH_REMATCH[2]//\"/}
    deps[$layer]=" $(echo $list) "
    layer_rank=$(rank_of "$layer")
    if [ "$layer_rank" -lt 0 ]; then
        echo "check_layers: $layers:$line_no: layer '$layer' is on no floor (add it to scripts/check_layers.sh)"
        status=1
        continue
    fi
    for dep in $list; do
        dep_rank=$(rank_of "$dep")
        if [ "$dep_rank" -lt 0 ] || [ "$dep_rank" -ge "$layer_rank" ]; then
            echo "check_layers: $layers:$line_no: '$layer' links '$dep', which is not below it: $line"
            status=1
        fi
    done
done <"$layers"
listed=$(sed -n 's/^[[:space:]]*set(HORODISK_ENGINE_LAYERS\([^)]*\)).*/\1/p' "$layers")
for layer in $listed; do
    [ -n "${deps[$layer]+x}" ] || {
        echo "check_layers: $layers: layer '$layer' has no row HORODISK_DEPS_$layer"
        status=1
    }
done

while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    own=${rel%%/*}
    own_rank=$(rank_of "$own")
    if [ "$own_rank" -lt 0 ]; then
        echo "check_layers: $rel: folder '$own' is in no layer (add it to scripts/check_layers.sh)"
        status=1
        continue
    fi
    line_no=0
    while IFS= read -r line; do
        line_no=$((line_no + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/[^\"]+\" ]] || continue
        target=${BASH_REMATCH[1]}
        [ "$target" = "$own" ] && continue
        if [ -n "${deps[$own]+x}" ]; then
            [[ ${deps[$own]} == *" $target "* ]] && continue
            echo "check_layers: $rel:$line_no: '$own' includes from '$target', which is not among its layers in $(basename "$layers"): $line"
            status=1
            continue
        fi
        target_rank=$(rank_of "$target")
        if [ "$target_rank" -lt 0 ] || [ "$target_rank" -ge "$own_rank" ]; then
            echo "check_layers: $rel:$line_no: '$own' includes from '$target', which is not below it: $line"
            status=1
        fi
    done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ "$status" -eq 0 ] && echo "check_layers: every include in $src and every layer in $layers looks down"
exit "$status"
