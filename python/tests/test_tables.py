"""The DataFrames against the companion's CSV for the same files."""

import locale

import numpy as np

import pytest

import quorvalenta
from conftest import assert_same_table

LEVEL_CASES = [
    ({}, []),
    ({"enter_level": 60, "leave_level": 20.5}, ["--enter-level", "60", "--leave-level", "20.5"]),
    ({"ripple": 25, "min_push": 150, "min_gap": 300},
     ["--ripple", "25", "--min-push", "150", "--min-gap", "300"]),
    ({"mains": "off", "first_leg": "right"}, ["--mains", "off", "--first-leg", "right"]),
    ({"mains": 60, "min_push": np.int64(120), "enter_level": np.float32(45)},
     ["--mains", "60", "--min-push", "120", "--enter-level", "45"]),
]


@pytest.mark.parametrize("levels,options", LEVEL_CASES)
def test_pushes_and_summary_are_the_companions(season, companion, levels, options):
    for path in season.readable:
        measurement = quorvalenta.read(path)
        csv = companion.run("pushes", path, "--format", "csv", *options).stdout
        assert_same_table(measurement.pushes(**levels), csv)
        csv = companion.run("summary", path, "--format", "csv", *options).stdout
        assert_same_table(measurement.summary(**levels), csv)


def test_one_attempts_pushes_are_the_companions(season, companion):
    measurement = quorvalenta.read(season.recorded)
    for attempt in (1, 3):
        csv = companion.run("pushes", season.recorded, "--format", "csv", "--attempt", attempt)
        table = measurement.pushes(attempt)
        assert_same_table(table, csv.stdout)
        assert set(table["Attempt"]) == {attempt}


def test_tables_keep_a_dot_under_a_decimal_comma_locale(season, companion):
    try:
        previous = locale.setlocale(locale.LC_NUMERIC, "sk_SK.UTF-8")
    except locale.Error:
        pytest.skip("no sk_SK.UTF-8 locale")
    try:
        measurement = quorvalenta.read(season.force)
        assert_same_table(measurement.pushes(),
                          companion.run("pushes", season.force, "--format", "csv").stdout)
        assert_same_table(measurement.summary(),
                          companion.run("summary", season.force, "--format", "csv").stdout)
    finally:
        locale.setlocale(locale.LC_NUMERIC, previous)


def test_columns_have_the_types_a_notebook_expects(season):
    pushes = quorvalenta.read(season.recorded).pushes()
    assert len(pushes) > 0
    assert str(pushes["Push"].dtype) == "int64"
    assert str(pushes["Peak force (N)"].dtype) == "float64"
    assert set(pushes["Leg"]) <= {"left", "right"}
    summary = quorvalenta.read(season.recorded).summary()
    assert str(summary["Date"].dtype).startswith("datetime64")


@pytest.mark.parametrize("attempt", [0, 4, 99])
def test_an_attempt_the_file_does_not_hold(season, attempt):
    with pytest.raises(IndexError, match=f"holds no attempt {attempt}$"):
        quorvalenta.read(season.recorded).pushes(attempt)


@pytest.mark.parametrize("levels,error,text", [
    ({"enter_level": -1}, ValueError, "enter_level takes a number from 0"),
    ({"ripple": float("nan")}, ValueError, "ripple takes a number from 0"),
    ({"enter_level": "40"}, ValueError, "enter_level takes a number from 0"),
    ({"leave_level": True}, ValueError, "leave_level takes a number from 0"),
    ({"enter_level": 10, "leave_level": 20}, ValueError, "leave_level must not be above"),
    ({"min_push": 60001}, ValueError, "min_push takes a whole number"),
    ({"min_gap": 1.5}, ValueError, "min_gap takes a whole number"),
    ({"mains": 55}, ValueError, "mains takes 50, 60"),
    ({"first_leg": "both"}, ValueError, "first_leg takes"),
    ({"enter": 40}, TypeError, "unexpected keyword argument 'enter'"),
])
def test_levels_out_of_range(season, levels, error, text):
    measurement = quorvalenta.read(season.force)
    with pytest.raises(error, match=text):
        measurement.pushes(**levels)
    with pytest.raises(error, match=text):
        measurement.summary(**levels)
