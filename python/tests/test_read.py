"""A measurement read into arrays: the reader's samples, converted as the
program converts them; damaged files raising with the companion's texts;
many files read in parallel."""

import gc
import re
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pandas as pd
import pytest

import quorvalenta


def info_fields(companion, path):
    text = companion.run("info", path).stdout
    return dict(line.split(": ", 1) for line in text.splitlines() if ": " in line)


def test_details_are_the_files(season, companion):
    for path in season.readable:
        measurement = quorvalenta.read(path)
        info = info_fields(companion, path)
        assert measurement.kind == ("power" if path.suffix == ".cv2" else "force")
        assert measurement.test_date.strftime("%d.%m.%Y  at  %H:%M:%S") == info["Date"]
        assert measurement.subject.name == info["Name"]
        assert f"{measurement.calibration.test_time} s" == info["Test time"]
        assert len(measurement.attempts) == int(info["Attempts"])
        for attempt in measurement.attempts:
            count = int(info[f"Attempt {attempt.number}"].removeprefix("sampleCount "))
            for array in (attempt.time, attempt.force, attempt.speed, attempt.power,
                          attempt.raw_force, attempt.raw_speed):
                assert len(array) == count


def test_arrays_are_the_samples_converted(season, companion):
    """Against the companion's digital report, one sample a row."""
    for path in season.readable:
        measurement = quorvalenta.read(path)
        for attempt in measurement.attempts:
            text = companion.run("digital", path, "--attempt", attempt.number).stdout
            rows = [line.split() for line in text.splitlines()[2:]]
            printed = np.array([[float(v) for v in row[3:6]] for row in rows])
            assert [int(row[0]) for row in rows] == list(attempt.time + 1)
            np.testing.assert_allclose(attempt.force, printed[:, 0], atol=0.05 + 1e-3)
            np.testing.assert_array_equal(attempt.speed, printed[:, 1])
            np.testing.assert_allclose(attempt.power, printed[:, 2], atol=0.05 + 1e-1)
            calibration = measurement.calibration
            np.testing.assert_array_equal(
                attempt.force, (attempt.raw_force * np.float64(np.float32(calibration.force_factor)))
                .astype(np.float32))
            assert attempt.force.dtype == np.float32 and attempt.raw_force.dtype == np.int32


def test_damaged_files_raise_the_companions_message(season, companion, tmp_path):
    garbage = tmp_path / "garbage.qvd"
    garbage.write_bytes(b"not a measurement")
    for path in (tmp_path / "missing.qvd", garbage, season.cut, tmp_path):
        said = companion.run("pushes", path, check=False).stderr.strip()
        expected = said.removeprefix("quorvalenta-cli pushes: ")
        with pytest.raises(quorvalenta.Error) as raised:
            quorvalenta.read(path)
        assert str(raised.value) == expected
        assert str(path) in str(raised.value)
        assert isinstance(raised.value, OSError)


def test_threads_read_in_parallel_as_one_reads_alone(season):
    paths = season.readable * 4
    alone = [quorvalenta.read(p) for p in paths]
    with ThreadPoolExecutor(max_workers=4) as pool:
        together = list(pool.map(quorvalenta.read, paths))
        tables = list(pool.map(lambda m: m.pushes(), together))
    for one, other, table in zip(alone, together, tables):
        assert len(one.attempts) == len(other.attempts)
        for a, b in zip(one.attempts, other.attempts):
            np.testing.assert_array_equal(a.power, b.power)
            np.testing.assert_array_equal(a.raw_speed, b.raw_speed)
        pd.testing.assert_frame_equal(one.pushes(), table)


def test_help_explains_the_calls():
    for call, words in ((quorvalenta.read, "program's reader"),
                        (quorvalenta.history, "history --format csv"),
                        (quorvalenta.Measurement.pushes, "pushes --format csv"),
                        (quorvalenta.Measurement.summary, "summary --format csv")):
        assert words in call.__doc__
    assert issubclass(quorvalenta.Error, OSError)
    assert re.fullmatch(r"\d+\.\d+", quorvalenta.__version__)


def test_sample_arrays_outlive_their_measurement_and_stay_as_read(season):
    expected = [np.array(a.raw_force) for a in quorvalenta.read(season.recorded).attempts]
    kept = [a.raw_force for a in quorvalenta.read(season.recorded).attempts]
    gc.collect()
    for array, copy in zip(kept, expected):
        np.testing.assert_array_equal(array, copy)
        with pytest.raises(ValueError, match="read-only"):
            array[0] = 1
