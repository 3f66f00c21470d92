#!/usr/bin/env python3
"""The Python module's figures: the largest measurement (10 attempts of 60 s)
read into arrays beside a raw read of its bytes, a season's files read one
after the other and from a thread pool, and a 500-file season's history
with an empty cache and with it, beside quorvalenta-cli's history of the same.

    season_bench.py QUORVALENTA_CLI [FILES]

The measurement is recorded by the companion on the simulated unit; the
season holds it under FILES names (500 by default), ten a test day, as hard
links, so it costs no disk and every file is in the page cache, as a
register read a moment ago is. Each figure is the median of its runs.
"""

import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import quorvalenta


def median_seconds(run, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def raw_read(path):
    with open(path, "rb", buffering=0) as f:
        return f.read()


def main(cli, files):
    root = Path(tempfile.mkdtemp(prefix="qvpybench."))
    try:
        env = {"HOME": str(root / "home"), "PATH": os.environ.get("PATH", "/usr/bin")}
        largest = root / "largest.qvd"
        subprocess.run([cli, "record", "--unit=simulator", "--out", str(largest), "--attempts", "10",
                        "--time", "60", "--time-scale", "100"], env=env, check=True,
                       capture_output=True)
        size = largest.stat().st_size
        raw_read(largest)

        raw = median_seconds(lambda: raw_read(largest), 50)
        arrays = median_seconds(lambda: quorvalenta.read(largest), 50)
        start = time.process_time()
        for _ in range(20):
            quorvalenta.read(largest)
        arrays_cpu = (time.process_time() - start) / 20
        m = quorvalenta.read(largest)
        samples = sum(len(a.force) for a in m.attempts)
        print(f"largest measurement: {size / 1e6:.1f} MB, {len(m.attempts)} attempts, "
              f"{samples} samples")
        print(f"  raw read            {raw * 1e3:8.2f} ms")
        print(f"  read into arrays    {arrays * 1e3:8.2f} ms  ({arrays / raw:.1f} x raw; "
              f"{arrays_cpu * 1e3:.1f} ms of CPU)")
        pushes = median_seconds(lambda: m.pushes(), 5)
        print(f"  pushes() DataFrame  {pushes * 1e3:8.2f} ms")

        subject = root / "Family_Given_1990"
        season = []
        for i in range(files):
            day = subject / "QUORVALENTA" / f"20{26 + i // 500:02d}_{1 + i // 10 // 5 % 12:02d}_{1 + i // 10 % 5 * 6:02d}"
            day.mkdir(parents=True, exist_ok=True)
            path = day / f"test{i % 10 + 1}.qvd"
            os.link(largest, path)
            season.append(path)

        some = season[:50]
        one = median_seconds(lambda: [quorvalenta.read(p) for p in some], 3)
        with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
            many = median_seconds(lambda: list(pool.map(quorvalenta.read, some)), 3)
        print(f"50 files read into arrays: one after the other {one * 1e3:.0f} ms, "
              f"{os.cpu_count()} threads {many * 1e3:.0f} ms ({one / many:.1f} x)")

        cache = root / "cache"
        start, cpu = time.perf_counter(), time.process_time()
        table = quorvalenta.history(subject, cache=cache)
        cold, cold_cpu = time.perf_counter() - start, time.process_time() - cpu
        warm = median_seconds(lambda: quorvalenta.history(subject, cache=cache), 5)
        shutil.rmtree(root / "home", ignore_errors=True)
        start, cpu = time.perf_counter(), children_cpu()
        subprocess.run([cli, "history", str(subject), "--format", "csv"], env=env, check=True,
                       capture_output=True)
        cli_cold, cli_cold_cpu = time.perf_counter() - start, children_cpu() - cpu
        cli_warm = median_seconds(lambda: subprocess.run(
            [cli, "history", str(subject), "--format", "csv"], env=env, check=True,
            capture_output=True), 5)
        print(f"history of {files} files ({len(table)} rows):")
        print(f"  module     cold {cold:7.2f} s ({cold / files * 1e3:5.1f} ms a file, "
              f"{cold_cpu / files * 1e3:5.1f} ms of CPU)   warm {warm:6.3f} s")
        print(f"  companion  cold {cli_cold:7.2f} s ({cli_cold / files * 1e3:5.1f} ms a file, "
              f"{cli_cold_cpu / files * 1e3:5.1f} ms of CPU)   warm {cli_warm:6.3f} s "
              "(a process start each)")
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 500)
