"""Ctrl-C stops a long fit within moments, and leaves no thread behind."""
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest

PACKAGE = Path(__file__).resolve().parents[1]

# One street survey pair and PSEEN's estimate near its bound: its calibrated
# intervals take some seconds (about 5 on a desktop core).
SLOW_ZONE = ("dict(marked_confined=7, marked_unconfined=8, smc=1, smucv=2, smucuv=1, sumc=6, "
             "sumucv=0, sumucuv=0, k=(15, 14), m=(1, 2))")
HEADER = "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n"

CHILD = """
import sys, threading
sys.path.insert(0, {package!r})
import dogpop
print("started", flush=True)
try:
    {call}
    print("finished")
except KeyboardInterrupt:
    print("interrupted, threads left:", threading.active_count() - 1)
"""

# Well under what the fits would take, and far above the moments they need
# to give up.
MOST_SECONDS_AFTER_CTRL_C = 2.0


@pytest.mark.parametrize("call", [
    f"dogpop.fit({SLOW_ZONE}, intervals='calibrated')",
    "dogpop.fit_file(sys.argv[1], intervals='calibrated', jobs=2)",
], ids=["fit", "fit_file"])
def test_ctrl_c_stops_a_calibrated_fit_within_moments(call, tmp_path):
    survey = tmp_path / "slow.csv"
    survey.write_text(HEADER + "".join(f"z{i},7,8,1,2,1,6,0,0,15,1,14,2\n" for i in range(4)))
    child = subprocess.Popen([sys.executable, "-c", CHILD.format(package=str(PACKAGE), call=call),
                              str(survey)], stdout=subprocess.PIPE, text=True, env=os.environ)
    assert child.stdout.readline() == "started\n"
    time.sleep(0.5)  # inside the library's call
    asked = time.monotonic()
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=120)
    seconds = time.monotonic() - asked
    assert out == "interrupted, threads left: 0\n"
    assert seconds < MOST_SECONDS_AFTER_CTRL_C
