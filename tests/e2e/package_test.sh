#!/usr/bin/env bash
# The Debian package: build it from a fresh configure, check its control data and
# contents, unpack it into a scratch root, start the unpacked program and make sure
# it finds its help file there, and validate the desktop entry and AppStream data.
# $1 (the build tree's program) is not used: the package is built from scratch.
set -euo pipefail
src=${HORODISK_SOURCE_DIR:?HORODISK_SOURCE_DIR must name the source tree}
app_id=io.github.horodisk.Horodisk
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(Horodisk VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# Release, not the default RelWithDebInfo: the package is stripped anyway and the
# build is the slow part of this test.
build=$work/build
cmake -S "$src" -B "$build" -DHORODISK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX=/usr >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$build" --target horodisk -j"$(nproc)" >"$work/build.log" 2>&1 \
    || { tail -50 "$work/build.log"; fail "build"; }
(cd "$build" && cpack) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$build/horodisk_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$build"; fail "no $deb"; }

# Control data: name, version, section, and dependencies that name real packages
# whose installed versions here (Debian 12) satisfy them.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = horodisk ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6gui6 libc6 libcups2 fonts-dejavu-core fonts-dejavu-extra; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
while IFS= read -r dep; do
    name=${dep%% *}
    have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name is no installed package"
    if [[ $dep =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
        case ${BASH_REMATCH[1]} in '>=') op=ge ;; '>>') op=gt ;; '<=') op=le ;; '<<') op=lt ;; *) op=eq ;; esac
        dpkg --compare-versions "$have" "$op" "${BASH_REMATCH[2]}" \
            || fail "$dep is not met by the installed $name $have"
    fi
done < <(sed 's/, /\n/g' <<<"$depends")

# Contents: everything under /usr, owned by root, in the freedesktop places.
dpkg-deb -c "$deb" >"$work/contents"
expected=(./usr/bin/horodisk ./usr/share/horodisk/horodisk.html
          ./usr/share/applications/$app_id.desktop
          ./usr/share/icons/hicolor/scalable/apps/$app_id.svg
          ./usr/share/metainfo/$app_id.metainfo.xml)
for path in "${expected[@]}"; do
    grep -q " $path\$" "$work/contents" || { cat "$work/contents"; fail "package lacks $path"; }
done
awk '{ print $6 }' "$work/contents" | grep -v '^\./usr/' && fail "files outside /usr"
awk '{ print $2 }' "$work/contents" | grep -v '^root/root$' && fail "files not owned by root"

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

# The installed program starts and stays up; a crash or a missing library or
# plugin ends it before the two seconds are over.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/horodisk" >"$work/run.log" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || {
    status=0; wait "$pid" || status=$?; pid=""
    cat "$work/run.log"; fail "the installed program ended by itself (status $status)"
}
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""

# Where the installed program looks for its help: ask the help viewer's own lookup,
# linked into a probe that sits beside the unpacked program. It must land on the
# packaged document, through a path relative to the program or through the
# installed data folder that dpkg would fill.
probe=$work/probe
mkdir -p "$probe"
cat >"$probe/probe.cpp" <<'EOF'
#include <QCoreApplication>
#include <cstdio>

#include "app/help_viewer.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::puts(qPrintable(horodisk::HelpFilePath()));
}
EOF
cat >"$probe/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(help_probe LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
add_executable(help_probe probe.cpp)
target_include_directories(help_probe PRIVATE "$src/src")
target_link_libraries(help_probe PRIVATE "$build/libhorodisk_window.a"
                      "$build/libhorodisk_engine.a" Qt6::Widgets Qt6::PrintSupport)
EOF
{ cmake -S "$probe" -B "$probe/build" -DCMAKE_BUILD_TYPE=Release \
    && cmake --build "$probe/build"; } >"$work/probe.log" 2>&1 \
    || { tail -30 "$work/probe.log"; fail "help probe build"; }
cp "$probe/build/help_probe" "$root/usr/bin/"
found=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/help_probe")
rm "$root/usr/bin/help_probe"
packaged=$share/horodisk/horodisk.html
if [ "$(realpath -m "$found")" = "$(realpath "$packaged")" ]; then
    echo "help found beside the installed tree: $found"
elif [ "$found" = /usr/share/horodisk/horodisk.html ]; then
    echo "help found through the installed data folder: $found"
else
    fail "the installed program looks for its help at $found, not in the package"
fi
cmp -s "$packaged" "$src/data/horodisk.html" || fail "the packaged help differs from data/"

# Desktop entry and AppStream data: clean for the validators (hints included), and
# naming each other, the program and the icon that the package installs.
desktop=$share/applications/$app_id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$root/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec=$(key Exec) is not installed"
icon=$share/icons/hicolor/scalable/apps/$(key Icon).svg
[ -f "$icon" ] || fail "Icon=$(key Icon) is not installed as $icon"
grep -q '<svg' "$icon" || fail "$icon is no SVG"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" \
    || fail "appstreamcli validate"
# The tree check also sees that the metainfo's launchable names the installed entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" \
    || fail "the metainfo has no release $version"
echo "package $deb: OK"
