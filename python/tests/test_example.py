"""examples/season.py on a subject's season: its table, and its plots where
matplotlib is installed."""

import importlib.util
import os
import subprocess
import sys
from pathlib import Path

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "season.py"


def test_the_example_reads_a_season_and_plots_it(season, tmp_path):
    env = {**os.environ, "HOME": str(tmp_path), "MPLBACKEND": "Agg"}
    result = subprocess.run([sys.executable, str(EXAMPLE), str(season.subject), str(tmp_path)],
                            env=env, capture_output=True, text=True, check=True)
    assert "best (W)" in result.stdout and "whole pushes" in result.stdout
    assert "Reading measurement files: 4 of 4" in result.stderr
    plots = [tmp_path / "season-power.png", tmp_path / "pushes-overlay.png"]
    if importlib.util.find_spec("matplotlib"):
        assert all(p.stat().st_size > 1000 for p in plots)
    else:
        assert "matplotlib is not installed" in result.stdout
        assert not any(p.exists() for p in plots)
