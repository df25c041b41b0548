# Shared settings of the build scripts (sourced, not run).
VORNIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORNIX_BUILD="${VORNIX_BUILD:-$VORNIX_ROOT/build}"
# ccache hits across fresh clones only when paths are hashed relative to the root.
export CCACHE_BASEDIR="$VORNIX_ROOT"
export CCACHE_NOHASHDIR=1

vornix_configure_and_build() {
    local generator=()
    command -v ninja >/dev/null 2>&1 && [ ! -f "$VORNIX_BUILD/CMakeCache.txt" ] && generator=(-G Ninja)
    cmake -S "$VORNIX_ROOT" -B "$VORNIX_BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$VORNIX_BUILD" -j2 "$@"
}
