#!/usr/bin/env bash
# Installs the Debian 12 packages Horodisk needs to build, run and test.
#   --run   only what building and starting the program needs
#   --test  also the test tools (GoogleTest, Xvfb, xdotool, the openbox window manager, CUPS PDF
#           printer, clang fuzzing runtime, the .deb tools, the desktop-entry and AppStream
#           validators, Emscripten for the engine's WebAssembly build and its tests, and
#           Chromium with Node.js and npm for the browser page's tests)
set -euo pipefail
mode=${1:---test}
run_pkgs=(build-essential cmake qt6-base-dev qt6-svg-dev libgl-dev libcups2-dev fonts-dejavu-core fonts-dejavu-extra)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev libxdamage-dev clang libclang-rt-14-dev
           xvfb xdotool openbox imagemagick x11-utils cups printer-driver-cups-pdf poppler-utils
           dpkg-dev desktop-file-utils appstream emscripten
           chromium nodejs)
pkgs=("${run_pkgs[@]}")
[ "$mode" = "--test" ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm: Debian's package, unless the installed Node.js brings its own (NodeSource's does,
# and conflicts with Debian's npm).
if [ "$mode" = "--test" ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
