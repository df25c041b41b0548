#!/usr/bin/env bash
# Vornix in Ardour, headless, as a user's export runs it: ardour7-lua builds a
# session on Ardour's dummy backend with an audio bus holding the mda TestTone
# generator and Vornix (VST3, then LV2) with a few parameters set, and saves it;
# ardour7-export renders the saved session. The export must equal vornix-render
# run on the generator's own export with the same settings, and the reopened
# session must show the settings as saved.
#
# Ardour and the plug-ins it finds live under a private HOME and LV2_PATH, so
# neither the user's folders nor an installed copy of Vornix take part.
# Usage: ardour-test.sh VST3_BUNDLE LV2_BUNDLE VORNIX_RENDER
# Exits 77 (reported by ctest as skipped) when Ardour or mda-lv2 is missing.
set -euo pipefail

source "$(dirname "$0")/ardour-common.sh"

# Debian's ardour7-export 7.3 fails on its own in about one export in ten, with
# or without Vornix in the session (see the README's Ardour section): glibc's
# heap checks abort the export's teardown, or the export never starts
# (its main thread waits for the butler for good). Those two, and only those,
# are retried, and each retry is reported.
heap_check='double free or corruption|free\(\): invalid|munmap_chunk\(\): invalid|corrupted (size|double-linked)'
export_session() {
    local dir="$1" output="$2" attempt status
    for attempt in 1 2 3; do
        status=0
        timeout -k 10 60 ardour7-export -b float -o "$output" "$dir" session >"$dir.export.log" 2>&1 || status=$?
        if [ "$status" -eq 0 ]; then
            [ -s "$output" ] || fail "ardour7-export wrote no $output"
            return
        fi
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "   | ardour7-export of $(basename "$dir") hung (attempt $attempt): Ardour's own export-start deadlock"
        elif [ "$status" -eq 134 ] && grep -aEq "$heap_check" "$dir.export.log"; then
            echo "   | ardour7-export of $(basename "$dir") aborted (attempt $attempt): Ardour's own teardown heap corruption"
        else
            break
        fi
    done
    tail -20 "$dir.export.log"
    fail "ardour7-export of $(basename "$dir") exited with $status"
}

# 32-bit float samples of a WAV file, one frame (two channels) per line.
frames_of() {
    local offset
    offset=$(grep -obUa data "$1" | head -1 | cut -d: -f1)
    od -An -v -tf4 -w8 -j $((offset + 8)) "$1"
}

# The generator alone gives the input, and the renderer what Vornix should make of it.
make_session "$work/generator" none
export_session "$work/generator" "$work/generator.wav"
"$renderer" --quiet "${render_args[@]}" "$work/generator.wav" "$work/expected.wav"

input_peak=$(frames_of "$work/generator.wav" | awk '{ for (i = 1; i <= 2; i++) { a = $i < 0 ? -$i : $i; if (a > m) m = a } } END { print m + 0 }')
awk -v p="$input_peak" 'BEGIN { exit !(p > 0.05) }' || fail "the generator's export is nearly silent (peak $input_peak)"

failures=0

# compare NAME WAV: the export against the renderer, sample for sample after the settling time.
compare() {
    local result frames mismatched max_diff
    result=$(paste <(frames_of "$2") <(frames_of "$work/expected.wav") | awk -v skip="$skip_frames" '
        NF != 4 { bad = 1 }
        NR > skip { for (i = 1; i <= 2; i++) { d = $i - $(i + 2); d = d < 0 ? -d : d; if (d > m) m = d } }
        END { printf "%d %d %.3g\n", NR, bad + 0, m + 0 }')
    read -r frames mismatched max_diff <<<"$result"
    echo "== $1: $frames frames exported, largest difference to vornix-render after $skip_frames frames: $max_diff"

    if [ "$mismatched" -ne 0 ] || [ "$frames" -ne $((seconds * rate)) ]; then
        echo "FAIL: $1 and vornix-render differ in length or channels"
        failures=$((failures + 1))
    elif ! awk -v d="$max_diff" 'BEGIN { exit !(d <= 1e-4) }'; then
        echo "FAIL: $1 differs from vornix-render by $max_diff"
        failures=$((failures + 1))
    fi
}

for format in vst3 lv2; do
    dir="$work/$format"
    if [ "$format" = vst3 ]; then args=("${vst3_args[@]}"); else args=("${lv2_args[@]}"); fi

    make_session "$dir" "$format" "${args[@]}"
    export_session "$dir" "$work/$format.wav"
    compare "$format export" "$work/$format.wav"

    # Reopened, the settings must still be there, in the host and in the plug-in.
    if ardour ardour7-lua "$here/ardour-session.lua" check "$dir" session "$format" "${args[@]}" >"$dir.check.log" 2>&1; then
        grep restored "$dir.check.log" | sed 's/^/   | /' || true
        export_session "$dir" "$work/$format-reopened.wav"
        compare "$format export after reopening and saving again" "$work/$format-reopened.wav"
    else
        cat "$dir.check.log"
        echo "FAIL: the reopened $format session lost settings"
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Ardour: all checks passed"
