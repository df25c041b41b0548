#!/usr/bin/env bash
# The LV2 bundle in jalv, a host that speaks atom ports and parameters, on a
# JACK server with the dummy backend: jack_metro plays into the plug-in,
# jack_rec records what comes out, and each case checks a level.
#
# jalv's console build (1.6.6) forwards control changes to the plug-in only
# while a UI is open, so parameters given with -c never reach an LV2 plug-in
# whose parameters are patch properties. Its GTK build with its own generic UI
# (-g) does forward them; it runs on the virtual display of the test run.
# The built-in presets are applied through jalv's own preset option and
# compared with the renderer's --preset.
# Usage: jalv-test.sh BUNDLE_DIR PLUGIN_URI RENDERER
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL: no display and no xvfb-run"; exit 1; }
    exec xvfb-run -a "$0" "$@"
fi

bundle="$(cd "$1" && pwd)"
uri="$2"
renderer="$3"

for tool in jackd jalv.gtk3 jack_metro jack_rec jack_connect jack_lsp od; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian jackd2, jalv)"; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    # Clients first, then the server; whatever has not gone after 5 s is killed,
    # so a server slow to shut down on a loaded machine cannot hold the test.
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for _ in $(seq 50); do
        alive=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export LV2_PATH="$(dirname "$bundle")"
# One fixed name (the test runs alone): JACK's registry holds a handful of servers,
# and only an entry of the same name is reclaimed after a run that was killed.
export JACK_DEFAULT_SERVER="vornix-test"
# jalv keeps its state and jackd its lock files under HOME; keep ours apart.
export HOME="$work/home"
mkdir -p "$HOME"

wait_for_port() {
    for _ in $(seq 100); do
        jack_lsp 2>/dev/null | grep -Fxq "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: port $1 never appeared"
    return 1
}

jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
wait_for_port system:playback_1 || { cat "$work/jackd.log"; exit 1; }

jack_metro -n metro -b 240 -f 440 -A 0.5 -D 100 >"$work/metro.log" 2>&1 &
pids+=($!)
wait_for_port metro:240_bpm

# Largest absolute 16-bit sample of a WAV file written by jack_rec.
peak_of() {
    local offset
    offset=$(grep -obUa data "$1" | head -1 | cut -d: -f1)
    od -An -v -td2 -j $((offset + 8)) "$1" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }'
}

failures=0

# run_case NAME EXPECTATION(silent|loud) JALV_OPTIONS...
run_case() {
    local name="$1" expectation="$2"
    shift 2
    local client="vx$name" recording="$work/$name.wav"

    jalv.gtk3 -g --jack-name "$client" -x "$@" "$uri" >"$work/$name.log" 2>&1 &
    local jalv_pid=$!

    if ! wait_for_port "$client:audio_out_2"; then
        kill "$jalv_pid" 2>/dev/null || true
        cat "$work/$name.log"
        failures=$((failures + 1))
        return
    fi

    jack_connect metro:240_bpm "$client:audio_in_1"
    jack_connect metro:240_bpm "$client:audio_in_2"
    # Past the output volume's ramp before recording.
    sleep 0.5
    timeout 20 jack_rec -f "$recording" -d 1 -b 16 "$client:audio_out_1" "$client:audio_out_2" >/dev/null 2>&1

    # Quit as a user pressing Ctrl-C would; jalv shuts the plug-in down and exits 0.
    kill -INT "$jalv_pid"
    local status=0
    wait "$jalv_pid" || status=$?

    local peak
    peak=$(peak_of "$recording")
    echo "== $name: jalv $* -> exit $status, output peak $peak of 32767"
    grep -Ev '^(UI|Comm buffers|Update rate|MIDI buffers):|^ *$' "$work/$name.log" | sed 's/^/   | /' | head -20

    if [ "$status" -ne 0 ]; then
        echo "FAIL: jalv exited with $status"
        failures=$((failures + 1))
    fi
    if { [ "$expectation" = silent ] && [ "$peak" -ne 0 ]; } || { [ "$expectation" = loud ] && [ "$peak" -lt 1000 ]; }; then
        echo "FAIL: $name should be $expectation"
        failures=$((failures + 1))
    fi
}

# The clicks come through a driven, oversampled chain.
run_case driven loud -c vornix_drive_parameter=90 -c vornix_oversampling_parameter=2
# A parameter set from the host reaches the processor: output volume 0 is silence.
run_case muted silent -c vornix_output_volume_parameter=0
# The host's bypass (the lv2:enabled port) passes the input even with the volume at 0.
run_case bypassed loud -s -c vornix_output_volume_parameter=0 -c enabled=0

# The built-in presets by their URIs through jalv's own preset option. With -d
# jalv prints what the plug-in tells its UI: a patch:Set for every parameter the
# preset moved. Those must be exactly the preset's settings as the renderer's
# --preset saves them: every value that differs from its default, with its value.
"$renderer" --list-params >"$work/params.txt"
for preset in Default Warm Warp Break Destroy Thrash Beat; do
    client="vxp$preset"
    timeout -s INT 4 jalv.gtk3 -g -d --jack-name "$client" -x --preset="$uri:preset-$preset" "$uri" >"$work/preset-$preset.log" 2>&1 || true
    "$renderer" --quiet --preset "$preset" --save-state "$work/$preset.state" "$work/driven.wav" "$work/out-$preset.wav"

    if ! python3 - "$work/preset-$preset.log" "$work/$preset.state" "$work/params.txt" "$uri" "$preset" <<'PY'
import re, sys
dump, state, params, uri, preset = sys.argv[1:]
text = open(dump, encoding="utf-8", errors="replace").read()
told = {m.group(1): float(m.group(2)) for m in re.finditer(
    re.escape(uri) + r":([a-z0-9_]+)> ;\s*patch:value \"([^\"]+)\"", text)}
chunk = open(state, "rb").read()
saved = {m.group(1).decode(): float(m.group(2)) for m in re.finditer(rb'id="([a-z0-9_]+)" value="([^"]+)"', chunk)}
defaults = {}
for line in open(params):
    fields = line.split()
    if len(fields) >= 3 and fields[0].isdigit():
        defaults[fields[1]] = float(fields[-1])
close = lambda a, b: abs(a - b) <= 1e-5 * max(1.0, abs(b))
expected = {k: v for k, v in saved.items() if not close(v, defaults.get(k, v + 1))}
problems = [f"{k}: jalv shows {told[k]}, the preset has {v}" for k, v in expected.items() if k in told and not close(told[k], v)]
problems += [f"{k}: the preset sets {v}, jalv was never told" for k, v in expected.items() if k not in told]
problems += [f"{k}: jalv shows {v} though the preset leaves it at its default" for k, v in told.items() if k not in expected and not close(v, defaults.get(k, v))]
print(f"== preset {preset}: jalv applied {len(told)} settings, the preset has {len(expected)} away from their defaults")
for p in problems:
    print("FAIL: " + p)
sys.exit(1 if problems or len(saved) != 77 else 0)
PY
    then
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "jalv: all checks passed"
