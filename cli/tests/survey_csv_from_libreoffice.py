#!/usr/bin/env python3
"""Survey files as LibreOffice Calc saves them from semicolon locales.

A sheet of zones with accented names and a row of sums (=SUM formulas,
named "Gesamt") is saved as CSV by LibreOffice headless with German and
French number rules, with ';' (plain; every text quoted and a byte-order
mark asked for, which a LibreOffice older than that option leaves out); the example survey file opened in LibreOffice and saved
again with ';' too. `dogpop fit` must read each as it reads the same zones
written by hand: the same results CSV to the byte (with ';' and the decimal
comma), the row of sums left out with a note.

Exits 77 (skipped) when LibreOffice is not installed.
"""

import subprocess
import sys
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, str(Path(__file__).resolve().parent))
import libreoffice  # noqa: E402

NAMES = ["São Bento", "Çankaya", "Zürich", "Kibera; Süd", 'Hill "Estate"', "Bus Park, Ost"]
TOTAL_NAME = "Gesamt"  # German for total: no word the reader knows, so its sums tell


def example_rows(example):
    """The example's header and its first zones' counts under NAMES."""
    lines = example.read_text(encoding="utf-8").splitlines()
    rows = [line.split(",")[1:] for line in lines[1:len(NAMES) + 1]]
    return lines[0].split(","), [[name] + row for name, row in zip(NAMES, rows)]


def column_letter(index):
    return chr(ord("A") + index) if index < 26 else "A" + chr(ord("A") + index - 26)


def sheet_xml(header, zones):
    """A flat OpenDocument spreadsheet: the header, the zones (counts as
    numbers, a survey not made left empty) and a last row of =SUM formulas
    under every count, its values filled in as a spreadsheet saves them."""
    def cell(value):
        if isinstance(value, str):
            return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'
        return f'<table:table-cell office:value-type="float" office:value="{value}"/>'

    rows = [[cell(name) for name in header]]
    for zone in zones:
        rows.append([cell(zone[0])] + [cell(int(v)) if v else "<table:table-cell/>" for v in zone[1:]])
    total = [cell(TOTAL_NAME)]
    for c in range(1, len(header)):
        letter = column_letter(c)
        value = sum(int(zone[c]) for zone in zones if zone[c])
        formula = quoteattr(f"of:=SUM([.{letter}2:.{letter}{len(zones) + 1}])")
        total.append(f'<table:table-cell table:formula={formula} office:value-type="float" office:value="{value}"/>')
    rows.append(total)
    body = "".join("<table:table-row>" + "".join(r) + "</table:table-row>" for r in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '<office:body><office:spreadsheet><table:table table:name="Zonen">'
            + body + "</table:table></office:spreadsheet></office:body></office:document>\n")


def hand_written(header, zones, separator):
    """The zones as a person would type the file: fields quoted only where
    they must be."""
    def field(v):
        return '"' + v.replace('"', '""') + '"' if any(c in v for c in separator + '"') else v
    return "".join(separator.join(field(v) for v in row) + "\n" for row in [header] + zones)


def fit(dogpop, path):
    done = subprocess.run([dogpop, "fit", str(path), "--format", "csv"], capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", errors="replace")


def main():
    a, calc = libreoffice.start(__doc__.split("\n")[0])
    header, zones = example_rows(a.example)
    reference = a.out / "by_hand.csv"
    reference.write_text(hand_written(header, zones, ";"), encoding="utf-8")
    want_status, want, said = fit(a.dogpop, reference)
    problems = []
    if want_status not in (0, 1) or not want.startswith("\ufeffzone;".encode()):
        problems.append(f"the hand-written file: status {want_status}, {said}")

    sheet = a.out / "zones.fods"
    sheet.write_text(sheet_xml(header, zones), encoding="utf-8")
    commas = a.out / "commas.csv"
    commas.write_text(hand_written(header, zones, ","), encoding="utf-8")
    reopened = f"{libreoffice.CSV_FILTER}:{libreoffice.import_options('44', 'de-DE')}"
    # (name, source, options, whether the source ends in a row of sums)
    saves = [
        ("sheet_de", sheet, dict(locale="de-DE"), True),
        ("sheet_fr_quoted", sheet, dict(locale="fr-FR", quote_all_text=True, byte_order_mark=True), True),
        ("commas_resaved_de", commas, dict(locale="de-DE"), False),
    ]
    for name, source, options, sums in saves:
        to = f"csv:{libreoffice.CSV_FILTER}:{libreoffice.export_options(';', **options)}"
        saved = calc.convert(source, to, a.out / name,
                             infilter=reopened if source.suffix == ".csv" else None)
        text = saved.read_bytes()
        first = text.decode("utf-8", errors="replace").splitlines()[:2]
        status, got, told = fit(a.dogpop, saved)
        mark = "a byte-order mark, then " if text.startswith("\ufeff".encode()) else ""
        shown = f"{name}: LibreOffice saved {mark}{first}; dogpop fit: status {status}"
        if told.strip():
            shown += f", said {told.strip()!r}"
        print(shown, flush=True)
        if status != want_status or got != want:
            problems.append(f"{name}: the results are not those of the hand-written file "
                            f"(status {status}, {told.strip()!r})")
        total_note = f'zone "{TOTAL_NAME}" is left out as a total of the other zones'
        if sums and total_note not in told:
            problems.append(f"{name}: no note that the row of sums is left out: {told!r}")
        if not sums and told.strip():
            problems.append(f"{name}: unexpected notes: {told!r}")
    for p in problems:
        print("FAIL", p)
    failed = len({p.split(":")[0] for p in problems} - {"the hand-written file"})
    print(f"{len(saves) - failed} passed, {failed} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
