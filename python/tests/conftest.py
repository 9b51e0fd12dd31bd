import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

# The package itself, from the source tree.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import dogpop  # noqa: E402

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
SURVEY_FILE = EXAMPLES / "survey_zones.csv"

WORKED_ZONE = dogpop.ZoneData(marked_confined=10, marked_unconfined=20, smc=4, smucv=5,
                              smucuv=3, sumc=10, sumucv=12, sumucuv=8, k=(25, 30), m=(5, 7))
WORKED_VALUES = dict(tdog=100.0, sdog=20.0, cum=30.0, cm=40.0, uov=60.0, pseen=50.0)


@pytest.fixture
def zone():
    return WORKED_ZONE


def _parse_report(text):
    report = {}
    for line in text.splitlines():
        key, *values = line.split()
        report[key] = [int(v) if v.lstrip("-").isdigit() else float(v) for v in values]
    return report


@pytest.fixture(scope="session")
def reference_report():
    """The report of the reference host (examples/fit_reference.c)."""
    program = os.environ.get("DOGPOP_FIT_REFERENCE")
    if not program:
        pytest.skip("DOGPOP_FIT_REFERENCE does not name the reference host")
    output = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    return _parse_report(output)


def command():
    program = os.environ.get("DOGPOP_COMMAND")
    if not program:
        pytest.skip("DOGPOP_COMMAND does not name the dogpop command")
    return program


@pytest.fixture(scope="session")
def command_json():
    """`dogpop fit FILE --json [OPTIONS]` as {zone name: zone object}."""
    def run(path, *options):
        done = subprocess.run([command(), "fit", str(path), "--json", *options],
                              capture_output=True, text=True)
        assert done.returncode in (0, 1), done.stderr
        return {z["zone"]: z for z in json.loads(done.stdout)["zones"]}
    return run


@pytest.fixture(scope="session")
def command_refusal():
    """The standard error of `dogpop fit FILE OPTIONS`, which must refuse."""
    def run(path, *options):
        done = subprocess.run([command(), "fit", str(path), *options],
                              capture_output=True, text=True)
        assert done.returncode == 2, done.stdout
        return done.stderr
    return run
