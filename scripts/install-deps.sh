#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vornix need.
# Idempotent: does nothing when every package is already present. Extra package
# names given as arguments are installed too (the sanitizer and fuzzing scripts
# add clang and its runtime this way).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source libgtest-dev libbenchmark-dev
    libflac-dev libvorbis-dev libogg-dev
    # Vectorised maths with run-time choice of instruction set.
    libhwy-dev
    fonts-jura fonts-roboto-unhinted
    lilv-utils xvfb xauth
    # Host tests: LV2 specifications for lilv, jalv on a dummy JACK server, xwininfo,
    # Ardour's headless tools and the mda plug-ins (a test-tone generator for Ardour).
    lv2-dev jalv jackd2 x11-utils ardour mda-lv2
    # The Python module: its bindings, the interpreter's headers, NumPy and its tests.
    pybind11-dev python3-dev python3-numpy python3-pytest
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to allow real-time priority; the tests need none.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
