import os
import subprocess
import sys
from pathlib import Path

import pytest

# The package itself, from the source tree.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import dogpop  # noqa: E402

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
