"""Measurements made by the companion for the module's tests: a subject's
season (the demo's force and power test, a recorded force test on another
day, a file cut short), and runs of quorvalenta-cli to compare with."""

import io
import os
import shutil
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

CLI = os.environ.get("QUORVALENTA_CLI", "quorvalenta-cli")
TEXT_COLUMNS = {"File", "Subject", "Date", "Kind", "Leg"}


class Companion:
    """quorvalenta-cli with a home of its own, so its cache is the test's."""

    def __init__(self, home: Path):
        self.home = home
        self.env = {"HOME": str(home), "TZ": "UTC", "PATH": os.environ.get("PATH", "/usr/bin")}

    def run(self, *args, check=True):
        result = subprocess.run([CLI, *map(str, args)], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"quorvalenta-cli {args}: {result.returncode}\n{result.stderr}")
        return result

    @property
    def cache(self) -> Path:
        return self.home / ".local/share/Quorvalenta/history-cache"


class Season:
    def __init__(self, root: Path, companion: Companion):
        companion.run("demo", "--folder", root / "demo", "--attempts", 3, "--seconds", 2,
                      "--time-scale", 20)
        self.subject = root / "demo/DATA/Skater_Demo_2001"
        days = self.subject / "QUORVALENTA"
        (force_day,) = days.iterdir()
        self.force = force_day / "force.qvd"
        self.power = force_day / "power.cv2"
        later = days / "2030_01_07"
        later.mkdir()
        self.recorded = later / "test1.qvd"
        companion.run("record", "--unit=simulator", "--out", self.recorded, "--attempts", 3,
                      "--time", 4, "--time-scale", 20)
        self.cut = days / "2030_02_04" / "cut.qvd"
        self.cut.parent.mkdir()
        self.cut.write_bytes(self.force.read_bytes()[:30000])
        self.readable = [self.force, self.power, self.recorded]


@pytest.fixture(scope="session")
def companion(tmp_path_factory) -> Companion:
    home = tmp_path_factory.mktemp("home")
    return Companion(home)


@pytest.fixture(scope="session")
def season(tmp_path_factory, companion) -> Season:
    return Season(tmp_path_factory.mktemp("season"), companion)


def csv_cells(text: str) -> pd.DataFrame:
    return pd.read_csv(io.StringIO(text), dtype=str, keep_default_na=False)


def assert_same_table(frame: pd.DataFrame, csv_text: str) -> None:
    """Every column and cell of the companion's CSV in `frame`: texts as they
    are, dates as datetimes, numbers as the floats their texts read as."""
    expected = csv_cells(csv_text)
    assert list(frame.columns) == list(expected.columns)
    assert len(frame) == len(expected)
    for title in expected.columns:
        cells = expected[title]
        got = frame[title]
        if title == "Date":
            assert list(got) == list(pd.to_datetime(cells, format="%Y-%m-%d %H:%M:%S")), title
        elif title in TEXT_COLUMNS:
            assert list(got) == list(cells), title
        else:
            numbers = np.array([float(c) if c else np.nan for c in cells])
            np.testing.assert_array_equal(got.to_numpy(dtype=float), numbers, err_msg=title)
