"""Compares what the VBA module writes into cells with `dogpop fit`'s report.

    compare_sheet_fit.py CELLS_FILE COMMAND_JSON

CELLS_FILE is dogpop_sheet_host.exe's (the cells as the module writes them,
each number with every digit and the decimals its cell shows); COMMAND_JSON
is the Linux command's `dogpop fit --json` of the same survey file. Each
number is compared as a person reading both sees it: to the digits the
command prints and the cell shows. They must be the same zones in the same
order, with the same names, lines and verdicts, the same numbers present,
and every number the same to its last printed digit. Exit status 0 when
they are; the summary says how many zones and numbers were compared and the
largest difference in units of the last printed digit.
"""
import json
import sys
from decimal import Decimal, ROUND_HALF_EVEN


def printed(value, decimals):
    """The value as "%.*f" prints it: the double's exact value, rounded."""
    return Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)


def read_cells(path):
    zones = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "zone":
                zones.append({"name": fields[2], "line": int(fields[3]), "verdict": fields[4],
                              "values": {}})
            else:
                _, _, quantity, part, decimals, value = fields
                zones[-1]["values"][(quantity, part)] = (int(decimals), float(value))
    return zones


def command_values(zone):
    """{(quantity, part): value} of a zone of the command's JSON, for the
    parts the cells hold: estimate, standard error and interval ends."""
    values = {}
    for group in ("parameters", "derived"):
        for quantity, result in zone[group].items():
            parts = {"estimate": result.get("estimate"), "se": result.get("se")}
            interval = result.get("interval") or {}
            parts["lower"], parts["upper"] = interval.get("lower"), interval.get("upper")
            for part, value in parts.items():
                if value is not None:
                    values[(quantity, part)] = value
    return values


def compare(cells, report):
    problems, compared, worst = [], 0, (0, "")
    if len(cells) != len(report["zones"]):
        return ["%d zones in the cells, %d in the command's report"
                % (len(cells), len(report["zones"]))], 0, worst
    for mine, theirs in zip(cells, report["zones"]):
        where = "zone %r" % theirs["zone"]
        for key, their_value in (("name", theirs["zone"]), ("line", theirs["line"]),
                                 ("verdict", theirs["coverage_against_target"])):
            if mine[key] != their_value:
                problems.append("%s: %s %r in the cells, %r from the command"
                                % (where, key, mine[key], their_value))
        expected = command_values(theirs)
        # A parameter the data cannot tell keeps its start in the JSON, but
        # no report prints it as an estimate.
        for key in set(expected) - set(mine["values"]):
            quantity, part = key
            role = theirs.get("parameters", {}).get(quantity, {}).get("role")
            if not (part == "estimate" and role == "not identified"):
                problems.append("%s: %s %s is missing from the cells" % (where, quantity, part))
        for key in sorted(set(mine["values"]) - set(expected)):
            problems.append("%s: %s %s is in the cells, not in the command's report" % (where, *key))
        for key in sorted(set(mine["values"]) & set(expected)):
            decimals, value = mine["values"][key]
            a, b = printed(value, decimals), printed(expected[key], decimals)
            compared += 1
            digits = int(abs(a - b).scaleb(decimals))
            if digits > worst[0]:
                worst = (digits, "%s %s %s: %s against %s" % (where, *key, a, b))
            if a != b:
                problems.append("%s: %s %s shows %s, the command prints %s" % (where, *key, a, b))
    return problems, compared, worst


def main():
    cells_path, json_path = sys.argv[1:3]
    cells = read_cells(cells_path)
    with open(json_path, encoding="utf-8") as f:
        report = json.load(f)
    problems, compared, (digits, where) = compare(cells, report)
    print("%s: %d zones, %d numbers compared to the command's printed digits; "
          "largest difference %d in the last printed digit%s"
          % (cells_path, len(cells), compared, digits, " (%s)" % where if where else ""))
    for problem in problems:
        print("DIFFERS  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
