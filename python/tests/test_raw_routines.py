"""The five routines through dogpop.raw, as a host that fills the blocks calls them."""
import ctypes
import math
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

from dogpop import raw

WORKED_IUSER = [1, 6, 3, 4, 5, 2, 0, 10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7]
WORKED_USER = [100, 0.01, 0, 0, 20, 0.1, 0, 0, 30, 0.01, 0, 0,
               40, 0.01, 0, 0, 60, 0.01, 0, 0, 50, 0.01, 0, 0]


@pytest.mark.parametrize("n, p, k, expected", [
    (0, [0.2] * 6, [0] * 6, 0.0),
    (2, [0.5, 0.5, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0], math.log(2) + 2 * math.log(0.5)),
    # A cell of probability zero or below keeps only its -ln K! term.
    (3, [0.0, 1.0, 0, 0, 0, 0], [2, 1, 0, 0, 0, 0], math.log(6) - math.log(2)),
    (3, [-1.0, 1.0, 0, 0, 0, 0], [2, 1, 0, 0, 0, 0], math.log(6) - math.log(2)),
])
def test_logmulti(n, p, k, expected):
    assert raw.LOGMULTI(n, p, k) == pytest.approx(expected, abs=1e-13)


@pytest.mark.parametrize("n, p, k, expected", [
    (10.0, 0.5, 5, math.log(252) + 10 * math.log(0.5)),
    (10.5, 0.5, 3, math.log(141.3125) - 10.5 * math.log(2)),
])
def test_logbin(n, p, k, expected):
    assert raw.LOGBIN(n, p, k) == pytest.approx(expected, abs=1e-12)


@pytest.mark.parametrize("isurv, expected", [(2, -17.5154527), (0, -8.5178041), (-3, -8.5178041)])
def test_loglik_worked_example(isurv, expected):
    value = raw.LOGLIK(100.0, 20.0, 0.3, 0.4, 0.5, isurv, [25, 30], [5, 7],
                       10, 20, 4, 5, 3, 10, 12, 8, 0.6)
    assert value == pytest.approx(expected, abs=5e-8)


def test_funct1_with_lists_writes_the_counter_back(capfd):
    iuser = list(WORKED_IUSER) + [0] * 79 + [19]
    fc = ctypes.c_double()
    raw.FUNCT1(2, [1.0, 0.5], fc, iuser, WORKED_USER)
    assert fc.value == pytest.approx(17.5154527, abs=5e-8)
    assert iuser[99] == 20
    assert capfd.readouterr().out == ""  # the counter was past the traced calls


def test_funct1_with_ctypes_arrays_traces_from_a_zero_counter(capfd):
    iuser = raw.ints(100, WORKED_IUSER)
    user = raw.doubles(100, WORKED_USER)
    fc = ctypes.c_double()
    for _ in range(3):
        raw.FUNCT1(ctypes.c_int(2), raw.doubles(12, [1.0, 0.5]), fc, iuser, user)
    assert iuser[99] == 3
    records = [line.split() for line in capfd.readouterr().out.splitlines()]
    assert [r[0] for r in records] == ["1", "2", "3"]
    assert float(records[0][1]) == fc.value and records[0][2:] == ["1", "0.5"]


def test_the_routines_agree_with_the_reference_host(reference_report):
    # The reference host's fit: TDOG and PSEEN free, the worked example's
    # values and scales for the rest.
    assert raw.LOGMULTI(2, [0.5, 0.5, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0]) == pytest.approx(
        reference_report["logmulti"][0], rel=1e-12)
    assert raw.LOGBIN(10.0, 0.5, 5) == pytest.approx(reference_report["logbin"][0], rel=1e-12)
    assert raw.LOGLIK(100.0, 20.0, 0.3, 0.4, 0.5, 2, [25, 30], [5, 7], 10, 20, 4, 5, 3, 10, 12,
                      8, 0.6) == pytest.approx(reference_report["loglik"][0], rel=1e-12)
    iuser = list(WORKED_IUSER) + [0] * 79 + [19]
    user = list(WORKED_USER)
    xc, bl, bu = [1.0, 0.5], [0.3, 0.01], [10.0, 0.99]
    f, ifail = ctypes.c_double(), ctypes.c_int(1)
    raw.N_E04JYF(2, 0, bl, bu, xc, f, raw.ints(20), 20, raw.doubles(500), 500,
                 iuser, user, ifail)
    assert ifail.value == reference_report["status"][0]
    assert iuser[99] - 19 == reference_report["evaluations"][0]
    assert f.value == pytest.approx(reference_report["minimum"][0], rel=1e-12)
    assert xc == pytest.approx(reference_report["xc"], rel=1e-12)


def test_n_e04jyf_returns_a_point_inside_the_bounds():
    iuser = list(WORKED_IUSER) + [0] * 79 + [19]
    xc, bl, bu = [1.0, 0.5], [0.3, 0.01], [10.0, 0.99]
    f, ifail = ctypes.c_double(), ctypes.c_int(1)
    raw.N_E04JYF(2, 0, bl, bu, xc, f, raw.ints(20), 20, raw.doubles(500), 500,
                 iuser, WORKED_USER, ifail)
    assert all(lo <= x <= hi for lo, x, hi in zip(bl, xc, bu))
    assert iuser[99] > 19
    fc = ctypes.c_double()
    iuser[99] = 19
    raw.FUNCT1(2, xc, fc, iuser, WORKED_USER)
    assert f.value == fc.value


@pytest.mark.parametrize("call, error", [
    (lambda: raw.LOGMULTI(2, raw.doubles(5), [0] * 6), ValueError),       # short array
    (lambda: raw.LOGMULTI(2, [0.5] * 7, [0] * 6), ValueError),             # too many values
    (lambda: raw.LOGMULTI(2, (ctypes.c_float * 6)(), [0] * 6), TypeError),  # wrong element type
    (lambda: raw.LOGMULTI(2**31, [0.5] * 6, [0] * 6), ValueError),          # not a 32-bit int
    (lambda: raw.LOGMULTI(2, [0.5] * 6, [0, 0, 0, 0, 0, -2**31 - 1]), ValueError),
    (lambda: raw.LOGBIN(10.0, 0.5, 2.5), TypeError),
    (lambda: raw.FUNCT1(0, [], 0.0, [0] * 100, [0.0] * 100), TypeError),    # FC not writable
    (lambda: raw.FUNCT1(0, [], ctypes.c_int(), [0] * 100, [0.0] * 100), TypeError),
])
def test_raw_arguments_that_would_touch_memory_not_ours_are_refused(call, error):
    with pytest.raises(error):
        call()


def test_a_fatal_input_through_the_raw_layer_ends_the_process():
    # Why the analysis layer checks everything first: six street surveys reach the
    # library's fatal error, which ends the interpreter.
    script = textwrap.dedent("""
        import ctypes
        from dogpop import raw
        iuser = [1, 0, 0, 0, 0, 0, 0, 10, 20, 4, 5, 3, 10, 12, 8, 6] + [0] * 84
        raw.FUNCT1(0, [], ctypes.c_double(), iuser, [1.0] * 100)
        print("survived")
    """)
    package_root = str(Path(__file__).resolve().parent.parent)
    env = dict(os.environ, PYTHONPATH=package_root)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=env)
    assert done.returncode != 0
    assert "survived" not in done.stdout
    assert "dogpop: fatal error in FUNCT1: ISURV = 6" in done.stderr
