#!/usr/bin/env bash
# Installs what is missing, builds Horodisk and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh" --run
cmake -S "$here" -B "$here/build" -DHORODISK_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target horodisk -j"$(nproc)"
exec "$here/build/horodisk" "$@"
