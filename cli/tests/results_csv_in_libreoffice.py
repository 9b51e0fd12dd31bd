#!/usr/bin/env python3
"""The results CSV as a spreadsheet user opens it, in LibreOffice Calc.

`dogpop fit --csv` writes the results of survey files with commas and with
semicolons, whose zone names carry accents, separators and quotes; each
CSV is opened by LibreOffice headless with a locale's number rules, both
with the file's own separator and with comma, semicolon and tab ticked at
once (what the import dialog offers a user who double-clicks the file).
Every row must keep the header's cells: a number cell read as the number
written (a decimal comma in a semicolon file), any other cell as its text,
byte for byte. A file with decimal points opened with a decimal comma's
rules may show a number as its text, never as another number.

Exits 77 (skipped) when LibreOffice is not installed.
"""

import csv
import io
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import libreoffice  # noqa: E402

NAMES = ["São Bento", "Çankaya", "Zürich", "Kibera; Süd", 'Hill "Estate"', "Bus Park, Ost"]
BOM = "\ufeff"


def survey_text(example, separator):
    """The example's first zones under NAMES, with `separator`, quoted as a
    spreadsheet saves them."""
    lines = example.read_text(encoding="utf-8").splitlines()
    out = io.StringIO()
    writer = csv.writer(out, delimiter=separator, lineterminator="\r\n")
    writer.writerow(lines[0].split(","))
    for name, line in zip(NAMES, lines[1:]):
        writer.writerow([name] + line.split(",")[1:])
    return out.getvalue()


def number_pattern(decimal_mark):
    mark = re.escape(decimal_mark)
    return re.compile(rf"-?[0-9]+(?:{mark}[0-9]+)?(?:[eE][-+]?[0-9]+)?")


class Case:
    def __init__(self, name, survey, args, locale, separators, decimals_may_show_as_text=False):
        self.name, self.survey, self.args = name, survey, args
        self.locale, self.separators = locale, separators
        # A decimal point read with a decimal comma's rules: text, at worst.
        self.decimals_may_show_as_text = decimals_may_show_as_text


def check_case(case, dogpop, calc, out, problems):
    """One CSV through LibreOffice; returns a line of what it showed."""
    done = subprocess.run([dogpop, "fit", str(case.survey), "--format", "csv"] + case.args,
                          capture_output=True)
    if done.returncode not in (0, 1):
        problems.append(f"{case.name}: dogpop fit failed: {done.stderr.decode(errors='replace')}")
        return f"{case.name}: no CSV"
    path = out / f"{case.name}.csv"
    path.write_bytes(done.stdout)
    text = done.stdout.decode("utf-8")
    if not text.startswith(BOM):
        problems.append(f"{case.name}: no byte-order mark")
    separator = text[len(BOM) + len("zone")]  # the header's first name is "zone"
    want = list(csv.reader(io.StringIO(text[len(BOM):], newline=""), delimiter=separator))
    sheet = calc.open_csv(path, case.separators, case.locale, out / "opened")
    numbers = number_pattern("," if separator == ";" else ".")
    say = lambda where, what: problems.append(f"{case.name}: {where}: {what}")  # noqa: E731
    if len(sheet) != len(want):
        say("rows", f"LibreOffice shows {len(sheet)} rows, the CSV has {len(want)}")
    widths, as_numbers, as_text, shown_as_text = set(), 0, 0, []
    for r, (cells, row) in enumerate(zip(sheet, want), start=1):
        widths.add(len(cells))
        while row and row[-1] == "":
            row = row[:-1]
        if len(cells) != len(row) or len(cells) > len(want[0]):
            say(f"row {r}", f"{len(cells)} cells where the CSV has {len(row)} of {len(want[0])}: {cells}")
            continue
        for c, (cell, written) in enumerate(zip(cells, row)):
            where = f"row {r}, column {want[0][c]}"
            if numbers.fullmatch(written) and r > 1:
                value = float(written.replace(",", "."))
                if cell.kind == "float" and float(cell.value) == value:
                    as_numbers += 1
                elif case.decimals_may_show_as_text and cell.kind == "string" and cell.text == written:
                    shown_as_text.append(written)
                else:
                    say(where, f"{written!r} is read as {cell!r}")
            elif written == "":
                if cell.kind is not None or cell.text:
                    say(where, f"an empty cell is read as {cell!r}")
            elif cell.kind == "string" and cell.text == written:
                as_text += 1
            else:
                say(where, f"the text {written!r} is read as {cell!r}")
    zones = [cells[0].text for cells in sheet[1:] if cells]
    if zones != NAMES:
        say("zone names", f"LibreOffice shows {zones}")
    shown = (f"{case.name} ({case.locale}, separators {case.separators}): {len(sheet)} rows of "
             f"{'/'.join(str(w) for w in sorted(widths))} cells, {as_numbers} numbers, {as_text} texts")
    if shown_as_text:
        shown += f", {len(shown_as_text)} decimals shown as text (e.g. {shown_as_text[0]!r})"
    return shown


def main():
    a, calc = libreoffice.start(__doc__.split("\n")[0])
    commas, semicolons = a.out / "survey_commas.csv", a.out / "survey_semicolons.csv"
    commas.write_text(survey_text(a.example, ","), encoding="utf-8", newline="")
    # As a semicolon locale's Excel saves "CSV UTF-8": a byte-order mark.
    semicolons.write_text(BOM + survey_text(a.example, ";"), encoding="utf-8", newline="")
    any_separator = libreoffice.ANY_SEPARATOR
    code = lambda sep: libreoffice.SEPARATOR_CODES[sep]  # noqa: E731
    cases = [
        Case("semicolons_de", semicolons, [], "de-DE", code(";")),
        Case("semicolons_de_any", semicolons, [], "de-DE", any_separator),
        Case("semicolons_fr_any", semicolons, [], "fr-FR", any_separator),
        Case("semicolons_all_de_any", semicolons, ["--columns", "all"], "de-DE", any_separator),
        Case("semicolons_all_fr", semicolons, ["--columns", "all"], "fr-FR", code(";")),
        Case("commas_as_semicolons_de_any", commas, ["--csv-separator", ";"], "de-DE", any_separator),
        Case("commas_en", commas, [], "en-US", code(",")),
        Case("commas_en_any", commas, [], "en-US", any_separator),
        Case("commas_all_en_any", commas, ["--columns", "all"], "en-US", any_separator),
        Case("tabs_en_any", commas, ["--csv-separator", "tab"], "en-US", any_separator),
        Case("commas_de_any", commas, [], "de-DE", any_separator, decimals_may_show_as_text=True),
        Case("commas_all_de_any", commas, ["--columns", "all"], "de-DE", any_separator,
             decimals_may_show_as_text=True),
    ]
    problems = []
    for case in cases:
        print(check_case(case, a.dogpop, calc, a.out, problems), flush=True)
    for p in problems:
        print("FAIL", p)
    print(f"{len(cases) - len({p.split(':')[0] for p in problems})} passed, "
          f"{len({p.split(':')[0] for p in problems})} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
