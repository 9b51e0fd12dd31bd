"""The same zones through every front end give the same numbers.

Fits each survey file with the dogpop command (its JSON report), the Python
package and the R package, and compares every zone's estimates, standard errors, profile
intervals, derived quantities and their intervals to 1e-9 (relative, or
absolute below 1), and its status, roles, bound flags and what each interval
end is exactly.

    compare_front_ends.py --command DOGPOP --rscript RSCRIPT --r-library LIB
                          --python-package DIR --library LIBDOGPOP --analysis-library LIB FILE...

Each front end's results are a dict keyed (zone, quantity, field), the
quantity "-" for the zone's status and log-likelihood.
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
    return report_results(report)


# The Python package's results as the zones of the command's JSON report.
PYTHON_REPORT = """
import json, sys
import dogpop
fits = dogpop.fit_file(sys.argv[1])
print(json.dumps({"zones": [fit.as_dict() for fit in fits.values()]}))
"""


def python_results(package, library, analysis_library, path):
    with tempfile.TemporaryDirectory() as empty:
        text = subprocess.run(["/usr/bin/python3", "-c", PYTHON_REPORT, str(pathlib.Path(path).resolve())],
                              check=True, capture_output=True, text=True, cwd=empty,
                              env={"PATH": "/usr/bin:/bin", "PYTHONPATH": str(pathlib.Path(package).resolve()),
                                   "PYTHONDONTWRITEBYTECODE": "1",
                                   "DOGPOP_LIBRARY": library,
                                   "DOGPOP_ANALYSIS_LIBRARY": analysis_library}).stdout
    return report_results(json.loads(text))


def report_results(report):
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
            ends(out, name, parameter, p["interval"])
        for derived, d in zone["derived"].items():
            interval = d["interval"] or {}
            out[(name, derived, "estimate")] = d["estimate"]
            out[(name, derived, "lower")] = interval.get("lower")
            out[(name, derived, "upper")] = interval.get("upper")
            ends(out, name, derived, d["interval"])
    return out


def ends(out, zone, quantity, interval):
    """What each end is, as every front end says it; no interval, no end searched."""
    for end in ("lower_end", "upper_end"):
        out[(zone, quantity, end)] = interval[end] if interval else "not searched"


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
        elif field not in ("status", "role", "on_bound", "lower_end", "upper_end"):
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
    parser.add_argument("--python-package", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--analysis-library", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    compared = failed = 0
    largest = 0.0
    for path in args.files:
        reference = command_results(args.command, path)
        fronts = {"R package": r_results(args.rscript, args.r_library, path),
                  "Python package": python_results(args.python_package, args.library,
                                                   args.analysis_library, path)}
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
