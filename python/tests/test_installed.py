"""The package as `cmake --install` lays it out (and the Debian package
ships it): importable from its dist-packages folder alone."""

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

BUILD = os.environ.get("QUORVALENTA_BUILD_DIR")
INSTALLED = os.environ.get("QUORVALENTA_PYTHON_INSTALL_DIR")
CMAKE = os.environ.get("QUORVALENTA_CMAKE", "cmake")


@pytest.mark.skipif(not BUILD or not INSTALLED, reason="run by ctest from a build tree")
def test_installed_package_imports_and_reads(season, tmp_path):
    root = tmp_path / "root"
    subprocess.run([CMAKE, "--install", BUILD, "--component", "python"],
                   env={**os.environ, "DESTDIR": str(root)}, check=True, capture_output=True)
    site = root / INSTALLED.lstrip("/")
    package = site / "quorvalenta"
    names = {p.name for p in package.iterdir()}
    extensions = {n for n in names if re.fullmatch(r"_quorvalenta\.cpython-\d+-[\w-]+\.so", n)}
    assert len(extensions) == 1
    assert names - extensions == {"__init__.py", "_quorvalenta.pyi", "py.typed"}
    script = ("import quorvalenta, sys; m = quorvalenta.read(sys.argv[1]); "
              "print(quorvalenta.__file__); print(len(m.pushes()))")
    out = subprocess.run([sys.executable, "-I", "-c", f"import sys; sys.path.insert(0, {str(site)!r}); {script}",
                          str(season.recorded)],
                         capture_output=True, text=True, check=True, cwd=tmp_path).stdout.split()
    assert Path(out[0]).parent == package
    assert int(out[1]) > 0
