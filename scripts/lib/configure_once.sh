# configure_once <source-dir> <build-dir> <cmake arguments...>: configures the build folder
# unless it already holds a configuration of this source tree, so that later runs build
# incrementally. A folder configured from another tree (such as the old separate web/
# project) is configured afresh.
configure_once() {
    local root=$1 build=$2
    shift 2
    local cache=$build/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
        rm -rf "$cache" "$build/CMakeFiles"
    fi
    if [ ! -f "$cache" ]; then
        cmake -S "$root" -B "$build" "$@" >/dev/null
    fi
}
