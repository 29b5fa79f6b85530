#!/usr/bin/env bash
# The layer check passes on the tree as it is, and fails, naming the include, on a copy
# with one include planted that looks up (the renderer reaching into the tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_layers.sh"

bash "$check" "$root/src"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/src" "$work/src"
echo '#include "tools/interaction.h"' >>"$work/src/view/renderer.cpp"
if out=$(bash "$check" "$work/src"); then
    echo "FAIL: the planted upward include went unnoticed"
    exit 1
fi
grep -q "view/renderer.cpp:.*'view' includes from 'tools'" <<<"$out" || {
    echo "FAIL: the message does not name the include:"
    echo "$out"
    exit 1
}
echo "planted include caught: $out"
