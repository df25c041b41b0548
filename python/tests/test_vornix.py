"""The module against the renderer, the streaming, the state chunk, the errors and threads."""

import ast
import os
import pathlib
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import vornix
from conftest import SAMPLE_RATE, make_signal, read_wav, write_wav


def set_parameters(fx, values):
    for parameter_id, value in values.items():
        setattr(fx, parameter_id, value)


# Each case: channels, block size, preset, parameters, tempo, time signature, tail,
# input dtype, and whether the input is a view of interleaved (samples, channels) data.
RENDER_CASES = {
    "preset with its delay ringing out": (2, 512, "Warm", {}, None, None, 0.5, np.float32, False),
    "mono, 16x oversampling, odd block, float64 in": (
        1, 300, None, {"drive_parameter": 70, "crossfade_parameter": 0.4, "oversampling_parameter": 4,
                       "bit_depth_parameter": 35, "mix_parameter": 80}, None, None, 0.0, np.float64, False),
    "synced LFOs under a 7/8 transport, transposed float64 view": (
        2, 256, "Thrash", {"delay_time": 375}, 93.0, (7, 8), 0.25, np.float64, True),
}


@pytest.mark.parametrize("case", RENDER_CASES.values(), ids=RENDER_CASES.keys())
def test_output_equals_the_renderers_bit_for_bit(case, renderer, tmp_path):
    channels, block_size, preset, parameters, tempo, signature, tail, dtype, interleaved = case
    signal = make_signal(channels, 0.6)
    write_wav(tmp_path / "in.wav", signal)

    arguments = ["--block-size", block_size, "--tail", tail]
    arguments += ["--preset", preset] if preset else []
    arguments += ["--tempo", tempo] if tempo else []
    arguments += ["--time-signature", f"{signature[0]}/{signature[1]}"] if signature else []
    for parameter_id, value in parameters.items():
        arguments += ["--set", f"{parameter_id}={value}"]
    renderer(*arguments, tmp_path / "in.wav", tmp_path / "out.wav")
    expected = read_wav(tmp_path / "out.wav")

    fx = vornix.Vornix(sample_rate=SAMPLE_RATE, channels=channels, block_size=block_size,
                       tempo=tempo, time_signature=signature)
    if preset:
        fx.load_preset(preset)
    set_parameters(fx, parameters)
    x = np.ascontiguousarray(signal.T, dtype).T if interleaved else signal.astype(dtype)
    y = fx.process(x, tail=tail)

    assert y.dtype == np.float32 and y.shape == expected.shape
    assert not np.array_equal(y[:, :x.shape[1]], signal), "the effect changed nothing"
    np.testing.assert_array_equal(y, expected)
    # The same instance again, and the one-call form, start from the same point.
    np.testing.assert_array_equal(fx.process(x, tail=tail), expected)
    once = vornix.render(x, SAMPLE_RATE, preset=preset, block_size=block_size, tail=tail,
                         tempo=tempo, time_signature=signature, **parameters)
    np.testing.assert_array_equal(once, expected)


def test_streaming_in_whole_blocks_equals_one_call():
    # The processor's output depends on where blocks begin, as in a host; chunks of
    # whole blocks keep the blocks of one call. The last chunk, with the tail, may be short.
    signal = make_signal(2, 0.81)
    fx = vornix.Vornix(sample_rate=SAMPLE_RATE, block_size=256, tempo=128.0)
    fx.load_preset("Beat")
    whole = fx.process(signal, tail=0.3)

    edges = [0, 256, 1024, 1280, 9472, signal.shape[1]]
    parts = [fx.process(signal[:, a:b], reset=(a == 0), tail=0.3 if b == edges[-1] else 0.0)
             for a, b in zip(edges, edges[1:])]
    assert [part.shape[1] for part in parts[:-1]] == np.diff(edges)[:-1].tolist()
    np.testing.assert_array_equal(np.concatenate(parts, axis=1), whole)


def test_state_from_the_renderer_restores_and_goes_back(renderer, signal, tmp_path):
    write_wav(tmp_path / "in.wav", signal)
    renderer("--preset", "Destroy", "--set", "drive_parameter=33", "--set", "lfo2_sync=1",
             "--save-state", tmp_path / "host.state", tmp_path / "in.wav", tmp_path / "out.wav")
    chunk = (tmp_path / "host.state").read_bytes()

    fx = vornix.Vornix(sample_rate=SAMPLE_RATE)
    fx.state = chunk
    assert fx.drive_parameter == pytest.approx(33.0) and fx.lfo2_sync == 1.0
    assert fx.state == chunk

    # Changed in Python, the chunk restores in the renderer, and both render the same.
    fx.delay_time = 250.0
    (tmp_path / "python.state").write_bytes(fx.state)
    renderer("--state", tmp_path / "python.state", "--save-state", tmp_path / "again.state",
             tmp_path / "in.wav", tmp_path / "out.wav")
    assert (tmp_path / "again.state").read_bytes() == fx.state
    np.testing.assert_array_equal(fx.process(signal), read_wav(tmp_path / "out.wav"))


def test_parameters_are_raw_values_clamped_with_a_warning():
    fx = vornix.Vornix(sample_rate=SAMPLE_RATE)
    assert fx.parameters["drive_parameter"] == ("Drive Amount", 0.0, 100.0, 0.0, 0.0)
    assert len(fx.parameters) == 77

    fx.drive_parameter = 70
    fx.delay_time = 375.5
    assert (fx.drive_parameter, fx.delay_time) == (70.0, 375.5)
    assert fx.parameters["delay_time"][4] == 375.5

    with pytest.warns(vornix.ParameterWarning, match=r"150 is outside the range of drive_parameter \(0 to 100\); using 100"):
        fx.drive_parameter = 150
    assert fx.drive_parameter == 100.0


def write_preset(tmp_path, renderer, name, *arguments):
    write_wav(tmp_path / "short.wav", np.zeros((2, 64), np.float32))
    renderer(*arguments, "--save-preset", tmp_path / name, tmp_path / "short.wav", tmp_path / "short-out.wav")
    return tmp_path / name


def test_preset_files_load_by_path(renderer, tmp_path):
    preset = write_preset(tmp_path, renderer, "mine.vornix", "--preset", "Warp", "--set", "delay_feedback=0.61")
    by_str, by_path = vornix.Vornix(sample_rate=SAMPLE_RATE), vornix.Vornix(sample_rate=SAMPLE_RATE)
    by_str.load_preset(str(preset))
    by_path.load_preset(pathlib.Path(preset))
    assert by_str.delay_feedback == pytest.approx(0.61) and by_str.state == by_path.state


def clamp_as_error(fx):
    with warnings.catch_warnings():
        warnings.simplefilter("error", vornix.ParameterWarning)
        fx.drive_parameter = 101


def load_foreign_preset(fx, tmp_path):
    (tmp_path / "other.vornix").write_text("<other/>")
    fx.load_preset(tmp_path / "other.vornix")


# Each bad call: what it does, the exception and a part of its message.
BAD_CALLS = {
    "int16 samples": (lambda fx, tmp: fx.process(np.zeros((2, 64), np.int16)), TypeError, "float32 or float64, got int16"),
    "one-dimensional samples": (lambda fx, tmp: fx.process(np.zeros(64, np.float32)), ValueError, r"\(channels, samples\)"),
    "samples shaped (samples, channels)": (lambda fx, tmp: fx.process(np.zeros((64, 2), np.float32)), ValueError,
                                           "has 2 channel"),
    "negative tail": (lambda fx, tmp: fx.process(np.zeros((2, 64), np.float32), tail=-1, reset=False), ValueError,
                      "tail must be"),
    "misspelt parameter": (lambda fx, tmp: setattr(fx, "drive_paramter", 1.0), AttributeError,
                           "unknown parameter 'drive_paramter'"),
    "text for a parameter": (lambda fx, tmp: setattr(fx, "drive_parameter", "loud"), TypeError, "must be a number, got str"),
    "NaN for a parameter": (lambda fx, tmp: setattr(fx, "drive_parameter", float("nan")), ValueError, "got nan"),
    "clamp warning made an error": (lambda fx, tmp: clamp_as_error(fx), vornix.ParameterWarning, "outside the range"),
    "unknown preset": (lambda fx, tmp: fx.load_preset("Gentle"), ValueError, "unknown preset 'Gentle'.*Destroy"),
    "missing preset file": (lambda fx, tmp: fx.load_preset(str(tmp / "gone.vornix")), FileNotFoundError,
                            "no such preset file"),
    "preset file that is not one": (lambda fx, tmp: load_foreign_preset(fx, tmp), ValueError, "Invalid Vornix preset file"),
    "truncated state": (lambda fx, tmp: setattr(fx, "state", fx.state[:len(fx.state) // 2]), ValueError,
                        "not a Vornix state chunk"),
    "text for a state": (lambda fx, tmp: setattr(fx, "state", "abc"), TypeError, "state must be bytes"),
    "tempo of 0": (lambda fx, tmp: setattr(fx, "tempo", 0), ValueError, "tempo must be above 0"),
    "time signature 7/0": (lambda fx, tmp: setattr(fx, "time_signature", (7, 0)), ValueError, r"such as \(7, 8\)"),
    "unknown parameter to render()": (lambda fx, tmp: vornix.render(np.zeros((2, 8), np.float32), 48000, drive=1), TypeError,
                                      "unknown parameter 'drive'"),
    "sample rate 0": (lambda fx, tmp: vornix.Vornix(sample_rate=0), ValueError, "sample_rate must be"),
    "three channels": (lambda fx, tmp: vornix.Vornix(sample_rate=48000, channels=3), ValueError, "channels must be 1 or 2"),
}


@pytest.mark.parametrize("call, error, message", BAD_CALLS.values(), ids=BAD_CALLS.keys())
def test_bad_calls_raise_and_change_nothing(call, error, message, tmp_path):
    signal = make_signal(2, 0.3)
    first, second = signal[:, :7000], signal[:, 7000:]

    def started():
        fx = vornix.Vornix(sample_rate=SAMPLE_RATE, tempo=100.0)
        fx.load_preset("Warp")
        fx.process(first)
        return fx

    fx, untouched = started(), started()
    with pytest.raises(error, match=message):
        call(fx, tmp_path)

    assert fx.state == untouched.state
    assert (fx.tempo, fx.time_signature) == (untouched.tempo, untouched.time_signature)
    np.testing.assert_array_equal(fx.process(second, reset=False), untouched.process(second, reset=False))


def test_two_threads_at_once_give_what_one_after_the_other_gives():
    signal = make_signal(2, 2.0)

    def job(preset):
        fx = vornix.Vornix(sample_rate=SAMPLE_RATE)
        fx.load_preset(preset)
        fx.oversampling_parameter = 2
        return fx, lambda: fx.process(signal, tail=0.5)

    jobs = {preset: job(preset) for preset in ("Destroy", "Warp")}
    sequential = {preset: run() for preset, (_, run) in jobs.items()}

    parallel = {}
    threads = [threading.Thread(target=lambda p=preset, r=run: parallel.__setitem__(p, r())) for preset, (_, run) in jobs.items()]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    for preset in jobs:
        np.testing.assert_array_equal(parallel[preset], sequential[preset])


def test_stubs_list_every_parameter():
    stub = pathlib.Path(vornix.__file__).with_name("vornix.pyi").read_text()
    tree = ast.parse(stub)
    [cls] = [node for node in tree.body if isinstance(node, ast.ClassDef) and node.name == "Vornix"]
    attributes = {node.target.id for node in cls.body if isinstance(node, ast.AnnAssign)}
    assert set(vornix.Vornix(sample_rate=SAMPLE_RATE).parameters) <= attributes


def test_installs_importable_without_pip(tmp_path):
    build = os.environ.get("VORNIX_BUILD_DIR")
    if not build:
        pytest.skip("VORNIX_BUILD_DIR not set")
    subprocess.run(["cmake", "--install", build, "--component", "python"], check=True, capture_output=True,
                   env={**os.environ, "DESTDIR": str(tmp_path)})
    [stub] = tmp_path.rglob("vornix.pyi")
    env = {**os.environ, "PYTHONPATH": str(stub.parent)}
    code = "import vornix, numpy; print(vornix.__file__); print(vornix.render(numpy.zeros((2, 64), 'f4'), 48000).shape)"
    lines = subprocess.run([sys.executable, "-c", code], check=True, capture_output=True, text=True, env=env).stdout.split()
    assert lines[0].startswith(str(tmp_path)) and lines[1:] == ["(2,", "64)"]
