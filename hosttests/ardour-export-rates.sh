#!/usr/bin/env bash
# How often ardour7-export fails on the sessions of ardour-test.sh: the
# generator alone, with Vornix as VST3 and as LV2. Each round exports each
# session once; an export is "ok" (status 0 and a whole file), "abort" (killed
# by SIGABRT, e.g. glibc's "double free or corruption"), "hang" (still running
# after HANG_SECONDS), or "other". Failures keep their log and, with gdb
# installed, the backtraces of all threads (from the core dump of an abort,
# from the live process of a hang) under OUT_DIR/FORMAT-ROUND/.
# Not a ctest test: it takes minutes and loads the CPU; hold the build lock.
# Usage: ardour-export-rates.sh VST3_BUNDLE LV2_BUNDLE VORNIX_RENDER ROUNDS OUT_DIR [HANG_SECONDS] [FORMATS]
set -euo pipefail

rounds="$4"
out="$(mkdir -p "$5" && cd "$5" && pwd)"
hang_seconds="${6:-120}"
formats="${7:-none vst3 lv2}"

source "$(dirname "$0")/ardour-common.sh"

binary=/usr/lib/ardour7/utils/ardour7-export
have_gdb=0
command -v gdb >/dev/null && have_gdb=1

for format in $formats; do
    case "$format" in
        vst3) make_session "$work/$format" vst3 "${vst3_args[@]}" ;;
        lv2) make_session "$work/$format" lv2 "${lv2_args[@]}" ;;
        *) make_session "$work/$format" none ;;
    esac
done

expected_bytes=""
results="$out/results.tsv"
[ -f "$results" ] || printf 'format\tround\toutcome\tstatus\tseconds\n' >"$results"

# Rounds continue the numbering of earlier batches written to the same OUT_DIR.
first=$((($(wc -l <"$results") - 1) / $(wc -w <<<"$formats") + 1))
for round in $(seq "$first" $((first + rounds - 1))); do
    for format in $formats; do
        run="$out/$format-$round"
        rm -rf "$run"
        mkdir -p "$run"
        started=$(date +%s)

        # Its own folder, so a core dump lands beside the log of its run.
        (cd "$run" && ulimit -c unlimited && exec ardour7-export -b float -o "$run/out.wav" "$work/$format" session) \
            >"$run/log.txt" 2>&1 &
        pid=$!

        outcome=""
        while kill -0 "$pid" 2>/dev/null; do
            if [ $(($(date +%s) - started)) -ge "$hang_seconds" ]; then
                outcome=hang
                if [ "$have_gdb" -eq 1 ]; then
                    # The subshell exec'd into the wrapper, which exec'd into the tool: same pid.
                    gdb -q -batch -p "$pid" -ex "info threads" -ex "thread apply all bt" >"$run/backtrace.txt" 2>&1 || true
                fi
                kill -KILL "$pid" 2>/dev/null || true
                break
            fi
            sleep 0.2
        done

        status=0
        wait "$pid" || status=$?
        elapsed=$(($(date +%s) - started))

        if [ -z "$outcome" ]; then
            size=$(stat -c %s "$run/out.wav" 2>/dev/null || echo 0)
            if [ "$status" -eq 0 ] && [ -z "$expected_bytes" ] && [ "$size" -gt 0 ]; then
                expected_bytes="$size"
            fi
            if [ "$status" -eq 0 ] && [ "$size" -eq "${expected_bytes:-0}" ]; then
                outcome=ok
            elif [ "$status" -eq 134 ]; then
                outcome=abort
            else
                outcome=other
            fi
        fi

        core=$(ls "$run"/core* 2>/dev/null | head -1 || true)
        if [ -n "$core" ] && [ "$have_gdb" -eq 1 ]; then
            gdb -q -batch -ex "info threads" -ex "thread apply all bt" "$binary" "$core" >"$run/backtrace.txt" 2>&1 || true
        fi
        rm -f "$run"/core* "$run/out.wav"
        [ "$outcome" != ok ] || rm -rf "$run"

        printf '%s\t%s\t%s\t%s\t%s\n' "$format" "$round" "$outcome" "$status" "$elapsed" >>"$results"
        echo "$format round $round: $outcome (status $status, ${elapsed}s)"
    done
done

echo
echo "format  exports  ok  abort  hang  other"
awk -F'\t' 'NR > 1 { n[$1]++; c[$1, $3]++ }
    END { for (f in n) printf "%-7s %7d %3d %6d %5d %6d\n", f, n[f], c[f, "ok"], c[f, "abort"], c[f, "hang"], c[f, "other"] }' "$results"
