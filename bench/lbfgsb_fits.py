#!/usr/bin/python3
"""Fits every simulated case with scipy's L-BFGS-B through the exported FUNCT1.

    lbfgsb_fits.py LIBRARY CASES OUT [--jobs J]

LIBRARY is libdogpop.so, CASES the file dogpop_minimiser_comparison writes,
OUT the tab-separated outcomes (same columns as the C++ fits). Each case is
fitted twice, with scipy's default settings and with tight ones (ftol 1e-15,
gtol 1e-10), from the same start within the same bounds. Every call of
FUNCT1 counts, the finite-difference ones included; the value recorded is
FUNCT1 at the returned point, evaluated afresh.
"""
import argparse
import ctypes
import multiprocessing
import sys
import time

import numpy as np
from scipy.optimize import minimize

SETTINGS = {
    "lbfgsb_default": {},
    "lbfgsb_tight": {"ftol": 1e-15, "gtol": 1e-10},
}

_funct1 = None


def load(library):
    global _funct1
    lib = ctypes.CDLL(library)
    _funct1 = lib.FUNCT1
    _funct1.restype = None
    _funct1.argtypes = [ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_double),
                        ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int),
                        ctypes.POINTER(ctypes.c_double)]


def read_cases(path):
    cases = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            v = line.split()
            case, n, ibound, isurv = (int(t) for t in v[:4])
            pos = 12  # past same_dogs_out, compound_share and the six true values
            iuser = [int(t) for t in v[pos:pos + 100]]
            pos += 100
            user = [float(t) for t in v[pos:pos + 100]]
            pos += 100
            bl = [float(t) for t in v[pos:pos + n]]
            bu = [float(t) for t in v[pos + n:pos + 2 * n]]
            xc = [float(t) for t in v[pos + 2 * n:pos + 3 * n]]
            cases.append({"case": case, "n": n, "iuser": iuser, "user": user,
                          "bl": bl, "bu": bu, "xc": xc})
    return cases


class Objective:
    """FUNCT1 on one case's blocks, counting every call."""

    def __init__(self, case):
        self.n = ctypes.c_int(case["n"])
        self.iuser = (ctypes.c_int * 100)(*case["iuser"])
        self.user = (ctypes.c_double * 100)(*case["user"])
        self.xc = (ctypes.c_double * 12)()
        self.fc = ctypes.c_double()
        self.calls = 0

    def __call__(self, x):
        for i, xi in enumerate(x):
            self.xc[i] = xi
        _funct1(ctypes.byref(self.n), self.xc, ctypes.byref(self.fc), self.iuser, self.user)
        self.calls += 1
        return self.fc.value


def fit(case):
    rows = []
    bounds = list(zip(case["bl"], case["bu"]))
    for method, options in SETTINGS.items():
        objective = Objective(case)
        start = time.perf_counter()
        res = minimize(objective, np.array(case["xc"]), method="L-BFGS-B", bounds=bounds,
                       options=options)
        seconds = time.perf_counter() - start
        f = Objective(case)(res.x)
        inside = all(lo <= xi <= hi for xi, lo, hi in zip(res.x, case["bl"], case["bu"]))
        rows.append("%s\t%d\t%d\t%d\t%d\t%.17g\t%.17g\t%.9g\t%d\n" % (
            method, case["case"], case["n"], res.status, objective.calls, f, res.fun, seconds,
            1 if inside else 0))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("cases")
    parser.add_argument("out")
    parser.add_argument("--jobs", type=int, default=multiprocessing.cpu_count())
    args = parser.parse_args()
    cases = read_cases(args.cases)
    with multiprocessing.Pool(max(1, args.jobs), initializer=load, initargs=(args.library,)) as pool:
        results = pool.map(fit, cases, chunksize=max(1, len(cases) // (8 * max(1, args.jobs))))
    with open(args.out, "w") as out:
        out.write("method\tcase\tn\tstatus\tevaluations\tf\treported_f\tseconds\tinside_bounds\n")
        for rows in results:
            out.writelines(rows)
    print("fitted %d cases with scipy L-BFGS-B (default and tight)" % len(cases), file=sys.stderr)


if __name__ == "__main__":
    main()
