#!/usr/bin/python3
"""Writes the ln-factorial table of the log-gamma routine and the reference
values its accuracy test carries, from 50-digit arithmetic (Debian's
python3-mpmath). Run from the project root:

    /usr/bin/python3 tools/make_log_gamma_tables.py

Every value is printed with 17 significant digits, so it reads back as the
double nearest to the exact value.
"""
import mpmath

mpmath.mp.dps = 50
TABLE_SIZE = 1024


def g17(v):
    return "%.17g" % float(v)


def ln_factorial_table():
    lines = [
        "// ln(n!) for n = 0 .. %d, each the double nearest the exact value." % (TABLE_SIZE - 1),
        "// Written by tools/make_log_gamma_tables.py (50-digit mpmath); do not edit.",
    ]
    for n in range(TABLE_SIZE):
        lines.append("    %s," % g17(mpmath.loggamma(n + 1)))
    return "\n".join(lines) + "\n"


def reference_points():
    xs = set()
    # Tiny arguments, around the zeros at 1 and 2, the switch-over points of
    # the algorithm, the integer table's edge, and a log-spaced sweep to 1e7.
    for e in range(-300, 0, 7):
        xs.add(mpmath.mpf(10) ** e)
    for base in (1, 2):
        for e in range(1, 16, 2):
            xs.add(base + mpmath.mpf(10) ** -e)
            xs.add(base - mpmath.mpf(10) ** -e)
    for v in ("0.5", "1.5", "2.5", "3.25", "7.75", "9.999999", "10", "10.000001",
              "1e-7", "0.99999999", "1023", "1024", "1025", "1024.5", "3e6", "1e7"):
        xs.add(mpmath.mpf(v))
    for i in range(400):
        xs.add(mpmath.mpf(10) ** (-6 + 13 * mpmath.mpf(i) / 399))
    for n in range(1, 40):
        xs.add(mpmath.mpf(n) + mpmath.mpf("0.37"))
    out = []
    for x in sorted(xs):
        xd = float(x)  # the argument as the routine sees it
        if xd <= 0 or xd > 1e7:
            continue
        out.append("    {%s, %s}," % (repr(xd), g17(mpmath.loggamma(mpmath.mpf(xd)))))
    return ("// {x, ln Gamma(x)}: x is exactly the double shown; ln Gamma(x) is the double\n"
            "// nearest the exact value, from 50-digit mpmath via\n"
            "// tools/make_log_gamma_tables.py. Do not edit.\n" + "\n".join(out) + "\n")


if __name__ == "__main__":
    with open("platform/ln_factorial_table.inc", "w") as f:
        f.write(ln_factorial_table())
    with open("tests/log_gamma_reference.inc", "w") as f:
        f.write(reference_points())
