#!/usr/bin/env bash
# Keeps the layers of src/ one-way: a file may include its own folder's headers and
# those of the layers below it, never one above. Prints every upward include and fails.
#   scripts/check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

# Each folder's floor, bottom to top. Folders on one floor are independent of each other
# (the pixel rasteriser and the geometry; the Qt seams and the browser's front end). A
# folder missing here is an error too: every folder must have a place.
declare -A floor=([platform]=0 [raster]=1 [geometry]=1 [sketch]=2 [view]=3 [tools]=4
                  [engine]=5 [qt]=6 [web]=6 [app]=7)

rank_of() {
    echo "${floor[$1]:--1}"
}

status=0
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
        target_rank=$(rank_of "$target")
        if [ "$target_rank" -lt 0 ] || [ "$target_rank" -ge "$own_rank" ]; then
            echo "check_layers: $rel:$line_no: '$own' includes from '$target', which is not below it: $line"
            status=1
        fi
    done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ "$status" -eq 0 ] && echo "check_layers: every include in $src looks down"
exit "$status"
