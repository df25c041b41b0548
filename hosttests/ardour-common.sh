# Shared by ardour-test.sh and ardour-export-rates.sh (sourced, not run):
# checks that Ardour and the generator are there, gives Ardour a private HOME
# and LV2_PATH holding only the bundles under test, scans the VST3 the way
# Ardour needs, and builds sessions with ardour-session.lua.
# Expects: $1 VST3 bundle, $2 LV2 bundle, $3 vornix-render.

here="$(cd "$(dirname "$0")" && pwd)"
vst3_bundle="$(cd "$1" && pwd)"
lv2_bundle="$(cd "$2" && pwd)"
renderer="$3"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

scanner=/usr/lib/ardour7/ardour-vst3-scanner
for tool in ardour7-lua ardour7-export; do
    command -v "$tool" >/dev/null || skip "$tool is missing (Debian package ardour)"
done
[ -x "$scanner" ] || skip "$scanner is missing (Debian package ardour)"
command -v lv2ls >/dev/null || fail "lv2ls is missing (Debian lilv-utils)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export HOME="$work/home"
mkdir -p "$HOME/.vst3" "$work/lv2-path"
ln -s "$vst3_bundle" "$HOME/.vst3/Vornix.vst3"
ln -s "$lv2_bundle" "$work/lv2-path/Vornix.lv2"
# Debian's own LV2 folder for the generator; /usr/local and ~/.lv2 stay out.
export LV2_PATH="$work/lv2-path:/usr/lib/lv2"
lv2ls | grep -Fxq http://drobilla.net/plugins/mda/TestTone || skip "the mda TestTone generator is missing (Debian package mda-lv2)"

seconds=2
rate=48000
# Ardour 7 writes session positions in superclock ticks, 282240000 per second.
superclock_end=$((seconds * 282240000))
# Parameter smoothers start from the defaults and the hosts' block sizes differ;
# both settle well inside this.
skip_frames=$((rate / 5))

# Ardour's tools can hang; a hang must not hold the test run for good.
ardour() { timeout -k 10 120 "$@"; }

# The settings under test: ID, plain value, range and skew as the plug-in
# publishes them. The skews are the point: Ardour hands VST3 values over
# normalised, so a wrong skew shows as a different sound.
settings=(
    "hp_parameter 150 0 20000 0.2"
    "drive_parameter 60 0 100 0.5"
    "vornix_parameter 35 0 100 0.5"
    "output_volume_parameter 0.7 0 1 1"
)

# The VST3 index of each parameter is its row in the renderer's list.
"$renderer" --list-params >"$work/params.txt"
render_args=()
vst3_args=()
lv2_args=()
for row in "${settings[@]}"; do
    read -r id value minimum maximum skew <<<"$row"
    index=$(awk -v id="$id" '$2 == id { print $1 - 1 }' "$work/params.txt")
    [ -n "$index" ] || fail "the renderer lists no parameter $id"
    grep -q "^$((index + 1)) *$id .* $minimum *$maximum " "$work/params.txt" \
        || fail "$id no longer spans $minimum..$maximum: update this test"
    normalised=$(awk -v v="$value" -v lo="$minimum" -v hi="$maximum" -v k="$skew" \
        'BEGIN { printf "%.9f", ((v - lo) / (hi - lo)) ^ k }')
    render_args+=(--set "$id=$value")
    vst3_args+=("$index=$normalised")
    lv2_args+=("$id=$value")
done

# Ardour reads VST3 plug-ins only from its scan cache (under HOME).
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$HOME/.vst3/Vornix.vst3" >"$work/scan.log" 2>&1 \
    || { cat "$work/scan.log"; fail "Ardour's VST3 scanner refused the bundle"; }

# make_session DIR FORMAT SETTING... : build the session and give it a range to export.
make_session() {
    local dir="$1" format="$2"
    shift 2
    ardour ardour7-lua "$here/ardour-session.lua" make "$dir" session "$format" "$@" >"$dir.make.log" 2>&1 \
        || { cat "$dir.make.log"; fail "ardour7-lua could not build the $format session"; }
    # Ardour 7.3's Lua API cannot construct a session range; the export needs one.
    sed -i "s|<Locations/>|<Locations><Location id=\"1\" name=\"session\" start=\"a0\" end=\"a$superclock_end\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cue=\"0\"/></Locations>|" \
        "$dir/session.ardour"
    grep -q IsSessionRange "$dir/session.ardour" || fail "no session range in $dir/session.ardour"
}
