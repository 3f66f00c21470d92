# Types of the extension under the quorvalenta package; use the package.
from typing import Callable, Optional, TypedDict

import numpy as np

__version__: str
DEFAULT_CODE_PAGE: str

class Error(OSError): ...

class _Subject(TypedDict):
    name: str
    sex: int
    age: int
    height: int
    weight: int
    comments: tuple[str, str, str]

class _Calibration(TypedDict):
    force_offset: float
    force_factor: float
    test_time: int
    start_force: int
    speed_factor: float

class _AttemptArrays(TypedDict):
    force: np.ndarray
    speed: np.ndarray
    power: np.ndarray
    raw_force: np.ndarray
    raw_speed: np.ndarray

class _Season(TypedDict):
    columns: dict[str, object]
    unreadable: list[tuple[str, str]]
    cache_error: str

class OpenedMeasurement:
    def __init__(self, path: str, code_page: str) -> None: ...
    @property
    def path(self) -> str: ...
    @property
    def kind(self) -> str: ...
    @property
    def test_date_time(self) -> int: ...
    @property
    def subject(self) -> _Subject: ...
    @property
    def calibration(self) -> _Calibration: ...
    @property
    def body_weight(self) -> float: ...
    @property
    def attempts(self) -> list[_AttemptArrays]: ...
    def pushes(self, attempt: Optional[int], levels: dict[str, object]) -> dict[str, object]: ...
    def summary(self, levels: dict[str, object]) -> dict[str, object]: ...

def read_season(
    paths: list[str],
    levels: dict[str, object],
    cache_folder: str,
    progress: Optional[Callable[[int, int], object]],
) -> _Season: ...
def program_cache_folder() -> str: ...
