"""Shared fixtures of the module's tests: the renderer, float WAV files and a test input."""

import os
import struct
import subprocess

import numpy as np
import pytest

SAMPLE_RATE = 48000


def write_wav(path, samples, sample_rate=SAMPLE_RATE):
    """Writes (channels, samples) float32 as an IEEE float WAV, the renderer's lossless input."""
    channels, frames = samples.shape
    data = np.ascontiguousarray(samples.T, dtype="<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, channels, sample_rate, sample_rate * channels * 4, channels * 4, 32)
    with open(path, "wb") as wav:
        wav.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        wav.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        wav.write(b"data" + struct.pack("<I", len(data)) + data)


def read_wav(path):
    """Reads a 32-bit float WAV (plain or extensible) as (channels, samples) float32."""
    with open(path, "rb") as wav:
        riff = wav.read()
    assert riff[:4] == b"RIFF" and riff[8:12] == b"WAVE"
    position, channels, data = 12, None, None
    while position + 8 <= len(riff):
        name, size = riff[position:position + 4], struct.unpack("<I", riff[position + 4:position + 8])[0]
        body = riff[position + 8:position + 8 + size]
        if name == b"fmt ":
            channels, bits = struct.unpack("<H", body[2:4])[0], struct.unpack("<H", body[14:16])[0]
            assert bits == 32
        elif name == b"data":
            data = body
        position += 8 + size + (size & 1)
    return np.frombuffer(data, dtype="<f4").reshape(-1, channels).T.copy()


@pytest.fixture(scope="session")
def renderer():
    """Runs vornix-render with the given arguments; fails the test on an error."""
    binary = os.environ["VORNIX_RENDER"]

    def run(*arguments):
        completed = subprocess.run([binary, "--quiet", *map(str, arguments)], capture_output=True, text=True)
        assert completed.returncode == 0, completed.stderr
        return completed

    return run


def make_signal(channels, seconds, seed=17):
    """A chord under noise bursts: enough level and movement to drive every stage."""
    time = np.arange(int(seconds * SAMPLE_RATE)) / SAMPLE_RATE
    rng = np.random.default_rng(seed)
    chord = sum(np.sin(2 * np.pi * f * time) for f in (110.0, 164.8, 277.2)) / 3
    bursts = rng.standard_normal((channels, time.size)) * (np.sin(2 * np.pi * 3 * time) > 0.6)
    return (0.5 * chord + 0.2 * bursts).astype(np.float32)


@pytest.fixture(scope="session")
def signal():
    return make_signal(2, 1.0)
