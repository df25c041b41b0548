#!/usr/bin/env bash
# Sets up, builds, installs the VST3 and LV2 bundles into the user's plug-in
# folders, and renders a demo through the processor. Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$VORNIX_ROOT/scripts/install-deps.sh"
# Only what gets installed; the test command builds the tests, benchmarks and
# host tests. The build's chatter goes to a log that is shown only if it fails.
mkdir -p "$VORNIX_BUILD"
log="$VORNIX_BUILD/demo-build.log"
if ! vornix_configure_and_build --target Vornix_VST3 Vornix_LV2 Vornix_Standalone \
        vornix-render vornix-testsignal vornix_host_presets vornix_python >"$log" 2>&1; then
    cat "$log"
    echo "The build failed; its output is above and in $log" >&2
    exit 1
fi
cmake --install "$VORNIX_BUILD" >/dev/null

demo="$VORNIX_ROOT/demo"
mkdir -p "$demo"
"$VORNIX_BUILD/tools/vornix-testsignal" "$demo/test-signal.wav"
"$VORNIX_BUILD/tools/vornix-render" --quiet \
    --set drive_parameter=55 --set crossfade_parameter=0.3 --set vornix_parameter=25 \
    --set delay_time=375 --set delay_feedback=0.35 --set local_mix4=0.4 \
    --set mix_parameter=80 --set oversampling_parameter=2 --tail 2 \
    --snapshot "$demo/vornix-editor.png" --snapshot-at 2.4 \
    "$demo/test-signal.wav" "$demo/vornix-demo.wav"

# The test signal through each built-in preset, with a tail for their delays.
for preset in Default Warm Warp Break Destroy Thrash Beat; do
    "$VORNIX_BUILD/tools/vornix-render" --quiet --preset "$preset" --tail 2 \
        "$demo/test-signal.wav" "$demo/preset-$preset.wav"
done

cache="$VORNIX_BUILD/CMakeCache.txt"
echo "Installed: $(grep '^VORNIX_VST3_INSTALL_DIR' "$cache" | cut -d= -f2)/Vornix.vst3"
echo "Installed: $(grep '^VORNIX_LV2_INSTALL_DIR' "$cache" | cut -d= -f2)/Vornix.lv2"
echo "Installed: $(grep '^VORNIX_BIN_INSTALL_DIR' "$cache" | cut -d= -f2)/Vornix and vornix-render"
echo "Installed: $(grep '^VORNIX_VST3_PRESET_INSTALL_DIR' "$cache" | cut -d= -f2)/*.vstpreset (the built-in presets for VST3 hosts)"
python_dir="$(grep '^VORNIX_PYTHON_INSTALL_DIR' "$cache" | cut -d= -f2 || true)"
if [ -n "$python_dir" ]; then
    echo "Installed: $python_dir/vornix (Python: import vornix)"
fi
echo "Demo input:  $demo/test-signal.wav"
echo "Demo output: $demo/vornix-demo.wav"
echo "Presets:     $demo/preset-{Default,Warm,Warp,Break,Destroy,Thrash,Beat}.wav"
echo "Editor:      $demo/vornix-editor.png"
