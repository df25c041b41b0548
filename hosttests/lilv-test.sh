#!/usr/bin/env bash
# The LV2 bundle as lilv's own tools see it: lv2ls must find the plug-in and
# lv2info must describe its ports, its parameters and its metadata.
# Usage: lilv-test.sh BUNDLE_DIR PLUGIN_URI RENDERER
set -euo pipefail

bundle="$(cd "$1" && pwd)"
uri="$2"
renderer="$3"

for tool in lv2ls lv2info; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian lilv-utils)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Only the build's folder and the LV2 specifications (Debian lv2-dev), which
# lilv needs to name the plug-in's class; no installed copy can answer instead.
export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() { grep -Eq "$2" <<<"$1" || fail "$3 (looked for /$2/)"; }

echo "== lv2ls"
lv2ls | tee "$work/ls.txt"
grep -Fxq "$uri" "$work/ls.txt" || fail "lv2ls does not list $uri"

echo "== lv2info $uri"
lv2info "$uri" >"$work/info.txt" 2>"$work/info.err" || fail "lv2info exited with $?"
cat "$work/info.txt"
[ ! -s "$work/info.err" ] || { cat "$work/info.err"; fail "lv2info wrote warnings"; }
info="$(cat "$work/info.txt")"

expect_line "$info" "^[[:space:]]+Name:[[:space:]]+Vornix$" "name"
expect_line "$info" "^[[:space:]]+Class:[[:space:]]+Distortion Plugin$" "class"
expect_line "$info" "^[[:space:]]+Author:[[:space:]]+Kestrune$" "maker"
expect_line "$info" "^[[:space:]]+Author Homepage:[[:space:]]+https://vornix.kestrune.org$" "maker's site"
expect_line "$info" "^[[:space:]]+Has latency:[[:space:]]+yes, reported by port 6$" "latency port"
expect_line "$info" "^[[:space:]]+Bundle:[[:space:]]+file://$bundle/$" "the build's bundle answered"
if grep -q "Author Email:" <<<"$info"; then fail "an author e-mail is shown: $(grep "Author Email:" <<<"$info")"; fi
# The built-in presets, each by its label, and no blank one for the processor's
# unnamed program. lv2info prints one line per preset after "Presets:".
presets="$(awk '/Port 0:/ { on = 0 } on && length($0) > 0 { gsub(/^[[:space:]]+|[[:space:]]+$/, ""); print } /Presets:/ { on = 1 }' <<<"$info" | sort)"
expected_presets="$(printf '%s\n' Beat Break Default Destroy Thrash Warm Warp)"
if [ "$presets" != "$expected_presets" ]; then
    fail "the presets listed differ from the built-in ones"
    diff <(echo "$expected_presets") <(echo "$presets") || true
fi

# Index, symbol and kinds of every port, in order; nothing more.
expected_ports="0 audio_in_1 AudioPort InputPort
1 audio_in_2 AudioPort InputPort
2 audio_out_1 AudioPort OutputPort
3 audio_out_2 AudioPort OutputPort
4 in AtomPort InputPort
5 out AtomPort OutputPort
6 latency ControlPort OutputPort
7 freeWheeling ControlPort InputPort
8 enabled ControlPort InputPort"
actual_ports="$(awk '
    function flush() { if (number != "") print number, symbol, kind, direction }
    function take(uri) { sub(/.*#/, "", uri); if (uri ~ /^(Input|Output)Port$/) direction = uri; else kind = uri }
    /^[[:space:]]+Port [0-9]+:/ { flush(); number = $2; sub(":", "", number); kind = direction = symbol = ""; intype = 0; next }
    /^[[:space:]]+Type:/ { intype = 1; take($2); next }
    /^[[:space:]]+Symbol:/ { intype = 0; symbol = $2; next }
    /^[[:space:]]+[A-Z][A-Za-z ]+:/ { intype = 0; next }
    intype && NF == 1 { take($1) }
    END { flush() }' <<<"$info")"
if [ "$actual_ports" != "$expected_ports" ]; then
    fail "ports differ"
    diff <(echo "$expected_ports") <(echo "$actual_ports") || true
fi

echo "== lv2info -p (the plug-in's description as lilv serialises it)"
lv2info -p "$work/plugin.ttl" "$uri" >/dev/null
expect_line "$(cat "$work/plugin.ttl")" 'doap:name "Vornix"' "doap:name"
expect_line "$(cat "$work/plugin.ttl")" 'doap:revision "1.2.0"' "release 1.2.0"
expect_line "$(cat "$work/plugin.ttl")" 'lv2:minorVersion 2 ;' "minor version"
expect_line "$(cat "$work/plugin.ttl")" 'lv2:microVersion 0 ;' "micro version"
expect_line "$(cat "$work/plugin.ttl")" 'doap:description "Vornix - Distortion Synthesis Plugin"' "description"

# Every parameter of the processor's table is writable and readable, and no other.
"$renderer" --list-params | awk 'NR > 1 { print $2 }' | sort >"$work/expected-ids.txt"
[ "$(wc -l <"$work/expected-ids.txt")" -eq 77 ] || fail "the renderer listed $(wc -l <"$work/expected-ids.txt") parameters"
for kind in writable readable; do
    awk -v kind="patch#$kind>" '
        index($0, kind) { on = 1 }
        on { while (match($0, /<[^>]*:[a-z0-9_]+>/)) { id = substr($0, RSTART + 1, RLENGTH - 2); sub(/.*:/, "", id); print id; $0 = substr($0, RSTART + RLENGTH) } }
        on && /;[[:space:]]*$/ { on = 0 }' "$work/plugin.ttl" | sort >"$work/$kind.txt"
    if ! diff -u "$work/expected-ids.txt" "$work/$kind.txt"; then
        fail "patch:$kind parameters differ from the processor's table"
    else
        echo "patch:$kind lists the $(wc -l <"$work/$kind.txt") parameters of the processor's table"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "lilv: all checks passed"
