"""The package as a user installs it, as docs/python.md says: pip, offline,
into a fresh virtual environment that sees Debian's packages, then imported
from a clean folder with no environment variable; every Python example of
docs/python.md and of the README runs there as written (a local dask
cluster's address in place of the documented scheduler's).

    venv_install.py CHECKOUT VENV [DOGPOP_COMMAND]

Exits 77 (skipped) when venv or ensurepip is missing.
"""
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED = 77
TOLERANCE = 1e-9
# The scheduler the cluster example names, and the file it fits.
DOCUMENTED_SCHEDULER = "tcp://scheduler.example.org:8786"
DOCUMENTED_CAMPAIGN = "campaign.csv"


def examples(page):
    """The fenced Python blocks of a Markdown page, in order."""
    return re.findall(r"^```python\n(.*?)^```", page.read_text("utf-8"), re.S | re.M)


# A local dask cluster whose workers run the environment's interpreter, as a
# campaign's workers run the package installed on them; it stops when its
# standard input closes.
CLUSTER = """
import sys
from distributed import LocalCluster
with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster:
    print(cluster.scheduler_address, flush=True)
    sys.stdin.read()
"""


def run_examples(python, checkout, clean):
    """Each page's examples in one interpreter, from the clean folder."""
    shutil.copy(checkout / "examples" / "survey_zones.csv", Path(clean) / DOCUMENTED_CAMPAIGN)
    cluster = subprocess.Popen([str(python), "-c", CLUSTER], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                               cwd=clean, env=clean_environment())
    try:
        address = cluster.stdout.readline().strip()
        assert address.startswith("tcp://"), "the local cluster did not start"
        for page in (checkout / "docs" / "python.md", checkout / "README.md"):
            code = "\n".join(examples(page)).replace(DOCUMENTED_SCHEDULER, address)
            assert code, f"{page}: no Python example"
            run([python, "-c", code], cwd=clean)
    finally:
        cluster.communicate("", timeout=60)


PROBE = """
import json, sys
from importlib import metadata
import dogpop, dogpop._library as library
zones = dogpop.fit_file(sys.argv[1])
print(json.dumps({"package": dogpop.__file__,
                  "libraries": [library.load()._name, library.load_analysis()._name],
                  "version": dogpop.__version__, "licence": metadata.metadata("dogpop")["License"],
                  "example": str(dogpop.example_path()),
                  "example_zones": len(dogpop.read_survey_file(dogpop.example_path())),
                  "zones": {name: r.as_dict() for name, r in zones.items()}}))
"""


def clean_environment():
    # No variable of ours or of pip's: what the user's shell has by default.
    return {k: v for k, v in os.environ.items()
            if not k.startswith(("DOGPOP_", "PIP_", "PYTHON", "VIRTUAL_ENV"))}


def run(command, **options):
    done = subprocess.run([str(c) for c in command], capture_output=True, text=True,
                          env=clean_environment(), **options)
    if done.returncode != 0:
        sys.exit(f"failed: {' '.join(map(str, command))}\n{done.stdout}\n{done.stderr}")
    return done.stdout


def leftovers(checkout):
    """What a build may leave in the checkout: egg-info and setuptools' build folders."""
    found = list(checkout.glob("*.egg-info")) + list(checkout.glob("python/*.egg-info"))
    found += [p for p in (checkout / "build").glob("bdist.*")] + [
        p for p in (checkout / "build").glob("lib") if (p / "dogpop").exists()]
    return sorted(found)


def close(got, want):
    """The same structure, numbers to TOLERANCE."""
    if isinstance(want, dict):
        return got.keys() == want.keys() and all(close(got[k], want[k]) for k in want)
    if isinstance(want, list):
        return len(got) == len(want) and all(map(close, got, want))
    if isinstance(want, float):
        return math.isclose(got, want, rel_tol=TOLERANCE, abs_tol=TOLERANCE)
    return got == want


def main(checkout, venv, command=None):
    checkout, venv = Path(checkout).resolve(), Path(venv)
    try:
        import ensurepip  # noqa: F401
        import venv as _  # noqa: F401
    except ImportError as missing:
        print(f"skipped: {missing.name} is missing (python3-venv)")
        return SKIPPED
    before = leftovers(checkout)
    shutil.rmtree(venv, ignore_errors=True)
    run([sys.executable, "-m", "venv", "--system-site-packages", venv])
    python = venv / "bin" / "python"
    run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", checkout])
    assert leftovers(checkout) == before, f"the build left {leftovers(checkout)} in the checkout"

    with tempfile.TemporaryDirectory(prefix="dogpop-clean-") as clean:
        survey = Path(clean) / "survey.csv"
        shutil.copy(checkout / "examples" / "survey_zones.csv", survey)
        report = json.loads(run([python, "-c", PROBE, survey], cwd=clean))
        run_examples(python, checkout, clean)
    package = Path(report["package"]).parent
    assert package.is_relative_to(venv.resolve()), report["package"]
    assert [Path(p).parent for p in report["libraries"]] == [package, package], report
    # The version and licence as the package's metadata says them, the example inside it.
    version = re.search(r"project\(dogpop\s+VERSION\s+([0-9.]+)",
                        (checkout / "CMakeLists.txt").read_text("utf-8")).group(1)
    assert (report["version"], report["licence"]) == (version, "MIT"), report
    assert Path(report["example"]).parent.parent == package and report["example_zones"] == 6
    if command:
        want = json.loads(subprocess.run([command, "fit", str(checkout / "examples" /
                                                              "survey_zones.csv"), "--json"],
                                         capture_output=True, text=True).stdout)
        for zone in want["zones"]:
            got = report["zones"][zone["zone"]]
            for key in ("parameters", "derived"):
                assert close(got[key], zone[key]), (zone["zone"], key)
    print(f"installed in {venv}; {len(report['zones'])} zones fitted from a clean folder")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
