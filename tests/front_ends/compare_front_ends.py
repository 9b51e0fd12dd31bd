"""The same zones through every front end give the same numbers.

Fits each survey file with the dogpop command (its JSON report) and with the
R package, and compares every zone's estimates, standard errors, profile
intervals, derived quantities and their intervals to 1e-9 (relative, or
absolute below 1), and its status, roles and bound flags exactly.

    compare_front_ends.py --command DOGPOP --rscript RSCRIPT --r-library LIB FILE...

Each front end's results are a dict keyed (zone, quantity, field), the
quantity "-" for the zone's status and log-likelihood; the Python package
joins `fronts` in main() with a reader of the same shape.
"""
import argparse
import json
import math
import pathlib
import subprocess
import sys
import tempfile

TOLERANCE = 1e-9
HERE = pathlib.Path(__file__).resolve().parent


def command_results(command, path):
    report = json.loads(subprocess.run([command, "fit", str(path), "--json"], check=True,
                                       capture_output=True, text=True).stdout)
    out = {}
    for zone in report["zones"]:
        name = zone["zone"]
        out[(name, "-", "status")] = zone["status"]
        out[(name, "-", "log_likelihood")] = zone["log_likelihood"]
        for parameter, p in zone["parameters"].items():
            interval = p["interval"] or {}
            out[(name, parameter, "estimate")] = p["estimate"]
            out[(name, parameter, "se")] = p["se"]
            out[(name, parameter, "lower")] = interval.get("lower")
            out[(name, parameter, "upper")] = interval.get("upper")
            out[(name, parameter, "role")] = p["role"]
            out[(name, parameter, "on_bound")] = p["on_bound"]
        for derived, d in zone["derived"].items():
            interval = d["interval"] or {}
            out[(name, derived, "estimate")] = d["estimate"]
            out[(name, derived, "lower")] = interval.get("lower")
            out[(name, derived, "upper")] = interval.get("upper")
    return out


def r_results(rscript, library, path):
    # No environment but the program path and the package's library.
    with tempfile.TemporaryDirectory() as empty:
        text = subprocess.run([rscript, "--vanilla", str(HERE / "r_results.R"), str(pathlib.Path(path).resolve())],
                              check=True, capture_output=True, text=True, cwd=empty,
                              env={"PATH": "/usr/bin:/bin", "HOME": empty, "R_LIBS": str(pathlib.Path(library).resolve())}).stdout
    out = {}
    for line in text.splitlines():
        zone, quantity, field, value = line.split("\t")
        if value == "NA":
            value = None
        elif field not in ("status", "role", "on_bound"):
            value = float(value)
        out[(zone, quantity, field)] = value
    return out


def differs(a, b):
    if isinstance(a, float) or isinstance(b, float):
        if a is None or b is None:
            return True
        return not (abs(a - b) <= TOLERANCE * max(1.0, abs(a)) or (math.isnan(a) and math.isnan(b)))
    return a != b


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--command", required=True)
    parser.add_argument("--rscript", required=True)
    parser.add_argument("--r-library", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    compared = failed = 0
    largest = 0.0
    for path in args.files:
        reference = command_results(args.command, path)
        fronts = {"R package": r_results(args.rscript, args.r_library, path)}
        for front, results in fronts.items():
            for key in sorted(set(reference) | set(results)):
                compared += 1
                a, b = reference.get(key), results.get(key)
                if isinstance(a, float) and isinstance(b, float):
                    largest = max(largest, abs(a - b) / max(1.0, abs(a)))
                if key not in results or key not in reference or differs(reference[key], results[key]):
                    failed += 1
                    print(f"{path}: {' '.join(key)}: command {reference.get(key, 'missing')!r}, "
                          f"{front} {results.get(key, 'missing')!r}")
    print(f"{compared} values compared, {failed} differ; largest difference {largest:.3g}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
