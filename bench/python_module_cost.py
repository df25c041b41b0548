"""The Python module's cost per audio second next to vornix-render's, on the demo's settings.

Run under the build lock from the repository root, after building:
    flock /tmp/vornix-build.lock /usr/bin/python3 bench/python_module_cost.py build
The renderer's figure includes starting its process and reading and writing WAV
files, as a batch job pays it; the module's is the process() call alone."""

import os
import resource
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

SAMPLE_RATE = 48000
SECONDS = 30.0
REPEATS = 3
SETTINGS = {"drive_parameter": 55, "crossfade_parameter": 0.3, "vornix_parameter": 25, "delay_time": 375,
            "delay_feedback": 0.35, "local_mix4": 0.4, "mix_parameter": 80, "oversampling_parameter": 2}


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best_of(run):
    """Smallest wall and CPU time of REPEATS runs of `run`, which returns (wall, cpu)."""
    results = [run() for _ in range(REPEATS)]
    return min(r[0] for r in results), min(r[1] for r in results)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    sys.path.insert(0, os.path.join(build, "python", "site"))
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "python", "tests"))
    import vornix
    from conftest import make_signal, write_wav

    signal = make_signal(2, SECONDS)
    render = os.path.join(build, "tools", "vornix-render")

    with tempfile.TemporaryDirectory() as folder:
        source, target = os.path.join(folder, "in.wav"), os.path.join(folder, "out.wav")
        write_wav(source, signal)
        command = [render, "--quiet", source, target]
        for parameter_id, value in SETTINGS.items():
            command[2:2] = ["--set", f"{parameter_id}={value}"]

        def renderer_run():
            cpu, wall = children_cpu(), time.perf_counter()
            subprocess.run(command, check=True)
            return time.perf_counter() - wall, children_cpu() - cpu

        renderer_wall, renderer_cpu = best_of(renderer_run)

    fx = vornix.Vornix(sample_rate=SAMPLE_RATE)
    for parameter_id, value in SETTINGS.items():
        setattr(fx, parameter_id, value)

    def module_run():
        cpu, wall = time.process_time(), time.perf_counter()
        fx.process(signal)
        return time.perf_counter() - wall, time.process_time() - cpu

    module_wall, module_cpu = best_of(module_run)

    # What each call with reset=True pays besides the audio: a fresh processor holding the settings.
    clip = signal[:, :480]

    def short_calls():
        start = time.perf_counter()
        for _ in range(100):
            fx.process(clip)
        return (time.perf_counter() - start) / 100, 0.0

    per_call, _ = best_of(short_calls)

    # Two instances in two threads against the same two one after the other.
    second = vornix.Vornix(sample_rate=SAMPLE_RATE)
    second.state = fx.state

    def pair(parallel):
        start = time.perf_counter()
        if parallel:
            threads = [threading.Thread(target=instance.process, args=(signal,)) for instance in (fx, second)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        else:
            fx.process(signal)
            second.process(signal)
        return time.perf_counter() - start, 0.0

    sequential, _ = best_of(lambda: pair(False))
    parallel, _ = best_of(lambda: pair(True))

    per_second = 1000.0 / SECONDS
    print(f"{SECONDS:g} s of stereo at {SAMPLE_RATE} Hz, demo settings (2x oversampling), best of {REPEATS}")
    print(f"  vornix-render     {renderer_wall * per_second:6.2f} ms wall  {renderer_cpu * per_second:6.2f} ms CPU per audio second")
    print(f"  vornix.process()  {module_wall * per_second:6.2f} ms wall  {module_cpu * per_second:6.2f} ms CPU per audio second")
    print(f"  a 10 ms clip with reset=True: {per_call * 1000:.2f} ms per call")
    print(f"  two instances: {sequential:.2f} s one after the other, {parallel:.2f} s in two threads "
          f"({sequential / parallel:.2f}x on {os.cpu_count()} cores)")


if __name__ == "__main__":
    main()
