"""Quorvalenta's measurements in Python, read and analysed by the program's own code.

``read(path)`` opens a ``*.qvd`` or ``*.cv2`` file with the reader the program and
``quorvalenta-cli`` use; each attempt's force (N), speed (km/h) and power (W) come
as NumPy arrays converted as the program converts them. ``Measurement.pushes()``,
``Measurement.summary()`` and ``history()`` give pandas DataFrames with the columns
and numbers of ``quorvalenta-cli pushes``, ``summary`` and ``history`` with
``--format csv``.

Push detection's levels are keyword arguments named as the companion's options:
``enter_level`` and ``leave_level`` (N), ``ripple`` (%), ``min_push`` and ``min_gap``
(ms), ``mains`` (50, 60 or "off") and ``first_leg`` ("left" or "right").

Files are read, converted and analysed with the interpreter's lock released, so a
``concurrent.futures.ThreadPoolExecutor`` reads many in parallel.
"""

from __future__ import annotations

import datetime as _datetime
import os
import warnings
from dataclasses import dataclass
from typing import Callable, Iterable, Optional, Union

import numpy as np
import pandas as pd

from . import _quorvalenta
from ._quorvalenta import Error

__all__ = [
    "Attempt",
    "Calibration",
    "Error",
    "Measurement",
    "Subject",
    "UnreadableFileWarning",
    "history",
    "read",
]
__version__: str = _quorvalenta.__version__

PathLike = Union[str, "os.PathLike[str]"]

Error.__module__ = __name__  # raised as quorvalenta.Error, the name to catch
Error.__doc__ = (
    "A file the program's reader refuses, or a folder that is no subject's; "
    "the message names the file and the reason, as quorvalenta-cli says them."
)

_DATE_FORMAT = "%Y-%m-%d %H:%M:%S"
# One time axis for every attempt: each gets a read-only view of it.
_MILLISECONDS = np.arange(61000, dtype=np.int64)
_MILLISECONDS.setflags(write=False)


class UnreadableFileWarning(UserWarning):
    """A file or folder of a history that could not be taken, with the reason."""


@dataclass(frozen=True)
class Subject:
    """The subject stored with a measurement."""

    name: str
    sex: int  #: 0 female, 1 male, -1 none chosen
    age: int  #: years
    height: int  #: cm
    weight: int  #: kg
    comments: tuple[str, str, str]


@dataclass(frozen=True)
class Calibration:
    """The calibration the measurement was recorded with."""

    force_offset: float  #: raw force units with no load
    force_factor: float  #: N per raw force unit
    test_time: int  #: s, the length of one attempt
    start_force: int  #: N, the force that starts a test
    speed_factor: float  #: km/h times raw speed units


@dataclass(frozen=True, eq=False)
class Attempt:
    """One attempt: one sample per millisecond.

    ``force``, ``speed`` and ``power`` are float32 as the program converts the
    samples with the measurement's own calibration (speed in whole km/h, power
    from the unrounded speed); ``raw_force`` and ``raw_speed`` are the stored
    int32 samples. The arrays of the time and the samples are read-only: copy
    them (``np.array(a.raw_force)``) to change them.
    """

    number: int  #: counted from 1
    time: np.ndarray  #: ms from the attempt's first sample
    force: np.ndarray  #: N
    speed: np.ndarray  #: km/h
    power: np.ndarray  #: W
    raw_force: np.ndarray
    raw_speed: np.ndarray


class Measurement:
    """A measurement file as the program reads it; made by ``read()``."""

    path: str  #: the file as given to read()
    kind: str  #: "force" (*.qvd) or "power" (*.cv2)
    test_date: _datetime.datetime  #: local time of the test
    subject: Subject
    calibration: Calibration
    body_weight: float  #: kg from a power test's weighing, 0 without one
    attempts: list[Attempt]

    def __init__(self, opened: _quorvalenta.OpenedMeasurement) -> None:
        self._opened = opened
        self.path = opened.path
        self.kind = opened.kind
        self.test_date = _datetime.datetime.fromtimestamp(opened.test_date_time)
        self.subject = Subject(**opened.subject)
        self.calibration = Calibration(**opened.calibration)
        self.body_weight = opened.body_weight
        self.attempts = [
            Attempt(number=i + 1, time=_MILLISECONDS[: len(a["force"])], **a)
            for i, a in enumerate(opened.attempts)
        ]

    def __repr__(self) -> str:
        return (
            f"<quorvalenta.Measurement {self.path!r}: {self.kind} test of "
            f"{self.subject.name!r} on {self.test_date:%Y-%m-%d %H:%M}, "
            f"{len(self.attempts)} attempt(s)>"
        )

    def pushes(self, attempt: Optional[int] = None, **levels: object) -> pd.DataFrame:
        """Every push of the attempts, one row each, as ``quorvalenta-cli pushes --format csv``.

        ``attempt`` counts from 1; None lists every attempt. The columns are the
        CSV's (Attempt, Push, Cut, Onset (ms), End (ms), ..., Leg); a figure that
        does not exist is NaN. ``levels`` set the push detection (see the module's
        help). IndexError for an attempt the file does not hold.
        """
        return pd.DataFrame(self._opened.pushes(attempt, levels))

    def summary(self, **levels: object) -> pd.DataFrame:
        """Each attempt's figures, one row each, as ``quorvalenta-cli summary --format csv``.

        File, Subject, Date (a datetime), Attempt (#), Speed (km/h), Power (W),
        Force (N) as the Summary table computes them, then the pushes' figures
        found with ``levels``.
        """
        return _frame(self._opened.summary(levels))


def read(path: PathLike, *, code_page: str = _quorvalenta.DEFAULT_CODE_PAGE) -> Measurement:
    """Reads a measurement file (*.qvd, *.cv2) with the program's reader.

    ``code_page`` decodes names in files from older installations that are not
    UTF-8. Raises ``quorvalenta.Error`` (an OSError) naming the file and why it
    cannot be read, as quorvalenta-cli says it.
    """
    return Measurement(_quorvalenta.OpenedMeasurement(os.fspath(path), code_page))


def history(
    *paths: PathLike,
    progress: Optional[Callable[[int, int], object]] = None,
    cache: Union[bool, PathLike] = True,
    **levels: object,
) -> pd.DataFrame:
    """Every attempt of a subject's season as ``quorvalenta-cli history --format csv``.

    Each path is a subject's folder (its ``QUORVALENTA/YYYY_MM_DD`` folders'
    *.qvd and *.cv2 files) or a measurement file. Rows go by date, then file,
    then attempt; Date is a datetime. ``progress(done, total)`` is called
    between files; Ctrl+C (KeyboardInterrupt) or an exception from it stops the
    reading. ``cache`` True keeps results in the per-user history-cache the
    program and the companion share, False reads every file, a folder keeps
    them there. What cannot be read is warned about (UnreadableFileWarning)
    and listed in the DataFrame's ``attrs["unreadable"]`` as (path, reason);
    a folder that is no subject's raises ``quorvalenta.Error``.
    """
    if not paths:
        raise TypeError("history() takes a subject's folder or a measurement file, or more")
    if cache is True:
        folder = _quorvalenta.program_cache_folder()
    elif cache is False:
        folder = ""
    else:
        folder = os.fspath(cache)
    season = _quorvalenta.read_season([os.fspath(p) for p in paths], levels, folder, progress)
    for path, reason in season["unreadable"]:
        warnings.warn(f"{path}: {reason}", UnreadableFileWarning, stacklevel=2)
    if season["cache_error"]:
        warnings.warn(f"results not kept: {season['cache_error']}", stacklevel=2)
    frame = _frame(season["columns"])
    frame.attrs["unreadable"] = list(season["unreadable"])
    return frame


def _frame(columns: dict[str, Iterable[object]]) -> pd.DataFrame:
    frame = pd.DataFrame(columns)
    frame["Date"] = pd.to_datetime(frame["Date"], format=_DATE_FORMAT)
    return frame
