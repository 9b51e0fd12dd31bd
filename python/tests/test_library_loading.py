"""Where the package looks for the library."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

PACKAGE = Path(__file__).resolve().parent.parent / "dogpop"
PROBE = "from dogpop import raw; print(raw.library()._name)"


def run(env, cwd):
    return subprocess.run([sys.executable, "-c", PROBE], capture_output=True, text=True,
                          env=env, cwd=cwd)


def test_a_library_next_to_the_package_is_found(tmp_path):
    shutil.copytree(PACKAGE, tmp_path / "dogpop", ignore=shutil.ignore_patterns("__pycache__"))
    copy = tmp_path / "dogpop" / "libdogpop.so"
    shutil.copy(os.environ["DOGPOP_LIBRARY"], copy)
    env = {k: v for k, v in os.environ.items() if k not in ("DOGPOP_LIBRARY", "PYTHONPATH")}
    done = run(env, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == str(copy)


def test_a_missing_library_is_an_error_that_says_what_to_set(tmp_path):
    shutil.copytree(PACKAGE, tmp_path / "dogpop", ignore=shutil.ignore_patterns("__pycache__"))
    env = dict(os.environ, DOGPOP_LIBRARY=str(tmp_path / "nowhere" / "libdogpop.so"))
    env.pop("PYTHONPATH", None)
    done = run(env, tmp_path)
    assert done.returncode == 1
    assert "cannot find the dogpop library; set DOGPOP_LIBRARY" in done.stderr
