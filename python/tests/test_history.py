"""A season's history against the companion's, its cache, progress and
interruption."""

import os
import signal
import subprocess
import sys

import pytest

import quorvalenta
from conftest import assert_same_table


def companion_history(companion, *paths, options=()):
    return companion.run("history", *paths, "--format", "csv", *options, check=False)


def test_history_is_the_companions(season, companion, tmp_path):
    said = companion_history(companion, season.subject, options=["--enter-level", "55"])
    with pytest.warns(quorvalenta.UnreadableFileWarning) as warned:
        table = quorvalenta.history(season.subject, cache=tmp_path, enter_level=55)
    assert_same_table(table, said.stdout)
    assert set(table["Kind"]) == {"force", "power"}
    # the damaged file, with the reason the companion gives
    expected = [line.removeprefix("quorvalenta-cli history: ") for line in said.stderr.splitlines()]
    assert [str(w.message) for w in warned] == expected
    assert table.attrs["unreadable"] == [(str(season.cut), expected[0].split(": ", 1)[1])]


def test_files_and_folders_together_each_once(season, companion, tmp_path):
    paths = [season.recorded, season.subject, season.power]
    said = companion_history(companion, *paths)
    with pytest.warns(quorvalenta.UnreadableFileWarning):
        table = quorvalenta.history(*paths, cache=False)
    assert_same_table(table, said.stdout)


def test_a_folder_that_is_no_subjects_is_refused(season, companion):
    folder = season.subject.parent
    said = companion_history(companion, folder).stderr.strip()
    with pytest.raises(quorvalenta.Error) as raised:
        quorvalenta.history(folder, cache=False)
    assert str(raised.value) == said.removeprefix("quorvalenta-cli history: ")


def test_a_history_of_nothing_is_a_mistake():
    with pytest.raises(TypeError, match="takes a subject's folder"):
        quorvalenta.history(cache=False)


def test_the_companions_cache_serves_the_module(season, companion):
    companion_history(companion, *season.readable)
    kept = {p: p.stat().st_mtime_ns for p in companion.cache.rglob("*") if p.is_file()}
    assert kept
    table = quorvalenta.history(*season.readable, cache=companion.cache)
    assert_same_table(table, companion_history(companion, *season.readable).stdout)
    # taken as it was: a cache the module could not use would be written anew
    assert {p: p.stat().st_mtime_ns for p in kept} == kept


def test_the_default_cache_is_the_programs(tmp_path):
    env = {"HOME": str(tmp_path), "PATH": os.environ["PATH"],
           "PYTHONPATH": os.environ.get("PYTHONPATH", "")}
    folder = subprocess.run(
        [sys.executable, "-c", "import quorvalenta._quorvalenta as q; print(q.program_cache_folder())"],
        env=env, capture_output=True, text=True, check=True).stdout.strip()
    assert folder == str(tmp_path / ".local/share/Quorvalenta/history-cache")


def test_progress_counts_every_file(season):
    calls = []
    quorvalenta.history(*season.readable, cache=False, progress=lambda *a: calls.append(a))
    assert calls == [(i, 3) for i in range(4)]


@pytest.mark.parametrize("stop,raised", [
    (lambda: signal.raise_signal(signal.SIGINT), KeyboardInterrupt),
    (lambda: 1 / 0, ZeroDivisionError),
])
def test_reading_stops_on_ctrl_c_or_an_error_in_progress(season, stop, raised):
    done = []

    def progress(count, total):
        done.append(count)
        if count == 1:
            stop()

    with pytest.raises(raised):
        quorvalenta.history(*season.readable, cache=False, progress=progress)
    assert done == [0, 1]
