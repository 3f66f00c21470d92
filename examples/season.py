#!/usr/bin/env python3
"""A skater's season with the quorvalenta module, as a sport scientist's notebook starts.

    python3 examples/season.py DATA/Novak_Anna_2004 [OUT_FOLDER]

Reads every measurement of the subject's folder as a history (the program's
per-user cache makes the second run immediate), prints each test day's best
force-test power, and with matplotlib installed draws the power trend
(season-power.png) and the latest force test's pushes laid over each other
(pushes-overlay.png) in OUT_FOLDER (the current folder by default).
"""

import sys
from pathlib import Path

import quorvalenta


def progress(done: int, total: int) -> None:
    print(f"\rReading measurement files: {done} of {total}", end="", file=sys.stderr)


def main(subject: Path, out: Path) -> None:
    season = quorvalenta.history(subject, progress=progress)
    print(file=sys.stderr)
    force = season[season["Kind"] == "force"]
    if force.empty:
        sys.exit(f"{subject}: no force tests")
    days = force.groupby(force["Date"].dt.date)["Power (W)"]
    print(days.agg(["max", "mean", "count"]).rename(columns={"max": "best (W)", "mean": "mean (W)",
                                                             "count": "attempts"}))

    latest = quorvalenta.read(force["File"].iloc[-1])
    pushes = latest.pushes()
    whole = pushes[pushes["Cut"] == 0]
    print(f"\n{latest}: {len(whole)} whole pushes, mean net peak "
          f"{whole['Net peak force (N)'].mean():.1f} N")

    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed: no plots (apt-get install python3-matplotlib)")
        return

    figure, axes = plt.subplots()
    axes.plot(force["Date"], force["Power (W)"], "o", alpha=0.4, label="attempt")
    best = force.loc[force.groupby(force["Date"].dt.date)["Power (W)"].idxmax()]
    axes.plot(best["Date"], best["Power (W)"], "-", label="day's best")
    axes.set(title=f"{subject.name}: power", ylabel="Power (W)")
    axes.legend()
    figure.autofmt_xdate()
    figure.savefig(out / "season-power.png", dpi=100)

    figure, axes = plt.subplots()
    for _, push in whole.iterrows():
        attempt = latest.attempts[push["Attempt"] - 1]
        onset, end = int(push["Onset (ms)"]), int(push["End (ms)"])
        colour = "tab:blue" if push["Leg"] == "left" else "tab:red"
        axes.plot(attempt.time[onset:end] - onset, attempt.force[onset:end], colour, alpha=0.5)
    axes.set(title=f"{Path(latest.path).name}: pushes (left blue, right red)",
             xlabel="Time from onset (ms)", ylabel="Force (N)")
    figure.savefig(out / "pushes-overlay.png", dpi=100)
    print(f"Wrote {out / 'season-power.png'} and {out / 'pushes-overlay.png'}")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(Path(sys.argv[1]), Path(sys.argv[2]) if len(sys.argv) == 3 else Path("."))
