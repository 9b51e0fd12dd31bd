"""Compares a report of dogpop.exe with the Linux command's on the same input.

    compare_reports.py json|csv WINDOWS_FILE LINUX_FILE

The two must have the same fields in the same order, with equal text,
flags and whole numbers. Real numbers must be equal or agree within the
tolerance of their field (below); each run says how many are bit-identical
and the largest difference seen per field. Exit status 0 when they agree.

Why not all bit-identical: log, pow and sin come from each platform's maths
library (glibc on Linux, MinGW-w64's own inside the Windows binaries), and
the two round a small share of arguments differently in the last bit. A fit
that sees one such difference takes a slightly different path to the same
optimum.
"""
import csv
import io
import json
import sys

# Relative tolerances by field. A fit stops at a resolution of 1e-6 in its
# scaled variables, so estimates and interval ends may differ up to that; a
# log-likelihood at the optimum is flat to first order, so it agrees far
# closer; a standard error comes from central differences around the
# optimum and inherits the optimum's difference, magnified by the step.
TOLERANCE = {
    "log_likelihood": 1e-12,
    "aic": 1e-12,
    "aic_base": 1e-12,
    "aic_survey_detection": 1e-12,
    "estimate": 1e-6,
    "lower": 1e-6,
    "upper": 1e-6,
    "se": 1e-4,
    # The goodness-of-fit check is a smooth function of the estimates.
    "statistic": 1e-6,
    "p_value": 1e-6,
}
# Evaluation counts follow the path a fit took, not its answer.
PATH_DEPENDENT = {"fit", "intervals", "evaluations", "interval_evaluations"}


# CSV columns that hold neither a parameter nor a derived quantity.
CSV_ZONE_COLUMNS = {"zone", "line", "converged", "status", "estimated"}


def field_of_csv_column(column):
    """'TDOG_se' -> 'se', 'TDOG' -> 'estimate', 'aic' -> 'aic'."""
    if column in TOLERANCE or column in PATH_DEPENDENT or column in CSV_ZONE_COLUMNS:
        return column
    for suffix in ("_se", "_lower", "_upper", "_flag"):
        if column.endswith(suffix):
            return suffix[1:]
    return "estimate"


def json_leaves(value, path=()):
    if isinstance(value, dict):
        for key, item in value.items():
            yield from json_leaves(item, path + (key,))
    elif isinstance(value, list):
        for i, item in enumerate(value):
            yield from json_leaves(item, path + (str(i),))
    else:
        yield "/".join(path), path[-1] if path else "", value


def csv_leaves(text):
    rows = list(csv.reader(io.StringIO(text)))
    header = rows[0]
    yield "header", "header", ",".join(header)
    for r, row in enumerate(rows[1:], start=1):
        for column, cell in zip(header, row):
            try:
                value = int(cell)
            except ValueError:
                try:
                    value = float(cell)
                except ValueError:
                    value = cell
            yield "row%d/%s" % (r, column), field_of_csv_column(column), value
        if len(row) != len(header):
            yield "row%d/width" % r, "width", len(row)


def is_real(value):
    return isinstance(value, float) or (isinstance(value, int) and not isinstance(value, bool))


def compare(windows, linux):
    problems, worst = [], {}
    numbers = identical = 0
    if [p for p, _, _ in windows] != [p for p, _, _ in linux]:
        return ["the two reports do not have the same fields"], worst, 0, 0
    for (path, field, mine), (_, _, theirs) in zip(windows, linux):
        if field in PATH_DEPENDENT:
            continue
        if is_real(mine) and is_real(theirs) and field in TOLERANCE:
            numbers += 1
            if mine == theirs:
                identical += 1
                continue
            scale = max(abs(mine), abs(theirs))
            relative = abs(mine - theirs) / scale
            if relative > worst.get(field, (0.0, ""))[0]:
                worst[field] = (relative, path)
            if relative > TOLERANCE[field]:
                problems.append("%s: %r on Windows, %r on Linux (relative %.3g > %g)"
                                % (path, mine, theirs, relative, TOLERANCE[field]))
        else:
            if is_real(mine):
                numbers += 1
                identical += mine == theirs
            if mine != theirs or type(mine) is not type(theirs):
                problems.append("%s: %r on Windows, %r on Linux" % (path, mine, theirs))
    return problems, worst, numbers, identical


def main():
    kind, windows_file, linux_file = sys.argv[1:4]
    with open(windows_file, "rb") as f:
        windows_text = f.read().decode("utf-8")
    with open(linux_file, "rb") as f:
        linux_text = f.read().decode("utf-8")
    if kind == "json":
        windows = list(json_leaves(json.loads(windows_text)))
        linux = list(json_leaves(json.loads(linux_text)))
    else:
        windows, linux = list(csv_leaves(windows_text)), list(csv_leaves(linux_text))
    problems, worst, numbers, identical = compare(windows, linux)
    print("%s: %d of %d numbers bit-identical to Linux" % (windows_file, identical, numbers))
    for field, (relative, path) in sorted(worst.items()):
        print("  largest relative difference in %-14s %.3g  (%s)" % (field, relative, path))
    for problem in problems:
        print("DIFFERS  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
