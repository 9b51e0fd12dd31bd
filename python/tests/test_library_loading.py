"""Where the package looks for its two libraries."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

PACKAGE = Path(__file__).resolve().parent.parent / "dogpop"
PROBE = ("import dogpop, dogpop._library as l; dogpop.fit(dogpop.ZoneData(10, 20, 4, 5, 3, 10, "
         "12, 8, (25, 30), (5, 7)), intervals=False); "
         "print(l.load()._name); print(l.load_analysis()._name)")


def run(env, cwd):
    return subprocess.run([sys.executable, "-c", PROBE], capture_output=True, text=True,
                          env=env, cwd=cwd)


def package_copy(folder):
    shutil.copytree(PACKAGE, folder / "dogpop", ignore=shutil.ignore_patterns("__pycache__"))
    return folder / "dogpop"


def test_libraries_next_to_the_package_come_first(tmp_path):
    package = package_copy(tmp_path)
    bundled = [package / "libdogpop.so.0", package / "libdogpop_analysis.so.0"]
    shutil.copy(os.environ["DOGPOP_LIBRARY"], bundled[0])
    shutil.copy(os.environ["DOGPOP_ANALYSIS_LIBRARY"], bundled[1])
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["DOGPOP_LIBRARY"] = str(tmp_path / "elsewhere" / "libdogpop.so")
    done = run(env, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [str(path) for path in bundled]


def test_the_environment_names_the_libraries_of_a_package_without_them(tmp_path):
    package_copy(tmp_path)
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    done = run(env, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [os.environ["DOGPOP_LIBRARY"],
                                   os.environ["DOGPOP_ANALYSIS_LIBRARY"]]


def test_a_missing_library_is_an_error_that_says_what_to_set(tmp_path):
    package_copy(tmp_path)
    env = dict(os.environ, DOGPOP_ANALYSIS_LIBRARY=str(tmp_path / "nowhere.so"))
    env.pop("PYTHONPATH", None)
    done = run(env, tmp_path)
    assert done.returncode == 1
    assert ("cannot find the dogpop analysis library; set DOGPOP_ANALYSIS_LIBRARY"
            in done.stderr)
