"""LibreOffice Calc, headless, as the spreadsheet tests' reader and writer.

Each run has its own profile folder, so tests run side by side; every
process a conversion starts is ended with it. A sheet is read back from
LibreOffice's flat OpenDocument file (.fods), cell by cell: a number as
the value LibreOffice holds, anything else as the text it shows.
"""

import argparse
import os
import shutil
import signal
import subprocess
import xml.etree.ElementTree as ET
from pathlib import Path

SKIP = 77  # CTest's SKIP_RETURN_CODE: LibreOffice is not installed
# A conversion takes a second or two; the first, with a fresh profile,
# up to about ten. Past this LibreOffice is taken to hang.
CONVERT_SECONDS = 120

# The CSV filter's name and the numbers its options take.
CSV_FILTER = "Text - txt - csv (StarCalc)"
UTF8 = 76
QUOTE = 34
SEPARATOR_CODES = {",": "44", ";": "59", "\t": "9"}
# What LibreOffice's import dialog ticks until its user chooses: comma,
# semicolon and tab, as a user who double-clicks a file gets them.
ANY_SEPARATOR = "44/59/9"
# Windows language identifiers, as the filter's locale token takes them.
LOCALES = {"en-US": 1033, "de-DE": 1031, "fr-FR": 1036}

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
TABLE, OFFICE, TEXT = ("{%s}" % NS[k] for k in ("table", "office", "text"))
# Rows and columns LibreOffice writes as "repeated" past the data (empty
# cells to the sheet's edge); no test sheet has that many.
MOST_REPEATS = 1000


def soffice():
    """The soffice program, or None when LibreOffice is not installed."""
    return shutil.which("soffice") or shutil.which("libreoffice")


def import_options(separators, locale, special_numbers=True):
    """The CSV filter's import options: separators (codes joined by '/'),
    quotes, UTF-8, from line 1, no column formats, the locale, quoted
    fields not forced to text, and whether dates and the like are detected."""
    return (f"{separators},{QUOTE},{UTF8},1,,{LOCALES[locale]},false,"
            f"{'true' if special_numbers else 'false'}")


def export_options(separator, locale, quote_all_text=False, byte_order_mark=False):
    """The CSV filter's export options: the separator, quotes, UTF-8, the
    locale, whether every text cell is quoted, cells as shown, and (the
    14th token) whether a byte-order mark starts the file."""
    return (f"{SEPARATOR_CODES[separator]},{QUOTE},{UTF8},1,,{LOCALES[locale]},"
            f"{'true' if quote_all_text else 'false'},true,true,false,false,0,false,"
            f"{'true' if byte_order_mark else 'false'}")


def start(description):
    """A test's arguments (--dogpop, --example, --out) and its LibreOffice;
    exits 77 when LibreOffice is not installed."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--example", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    program = soffice()
    if not program:
        print("skipped: LibreOffice Calc is not installed (scripts/install-deps.sh spreadsheet)")
        raise SystemExit(SKIP)
    args.out.mkdir(parents=True, exist_ok=True)
    return args, Calc(program, args.out)


class Calc:
    """LibreOffice with a private profile under `work`."""

    def __init__(self, program, work):
        self.program = program
        self.work = Path(work)
        self.profile = self.work / "libreoffice-profile"

    def convert(self, source, to, out_dir, infilter=None):
        """Converts `source` to the format `to` ("fods", or "csv:FILTER:OPTIONS")
        in `out_dir`; returns the file written."""
        out_dir = Path(out_dir)
        out_dir.mkdir(parents=True, exist_ok=True)
        command = [self.program, f"-env:UserInstallation={self.profile.resolve().as_uri()}",
                   "--headless", "--norestore", "--nologo"]
        if infilter:
            command.append(f"--infilter={infilter}")
        command += ["--convert-to", to, "--outdir", str(out_dir), str(source)]
        # Its own process group, so whatever soffice starts ends with it.
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            said, _ = process.communicate(timeout=CONVERT_SECONDS)
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        written = out_dir / (Path(source).stem + "." + to.split(":")[0])
        if not written.exists():
            raise RuntimeError(f"LibreOffice wrote no {written}: {said.decode(errors='replace')}")
        return written

    def open_csv(self, csv_path, separators, locale, out_dir):
        """The first sheet of a CSV as LibreOffice opens it with these options."""
        fods = self.convert(csv_path, "fods", out_dir,
                            infilter=f"{CSV_FILTER}:{import_options(separators, locale)}")
        return read_sheet(fods)

    def save_csv(self, sheet_path, separator, locale, out_dir, **options):
        """A sheet saved as CSV by LibreOffice; returns the CSV's bytes."""
        to = f"csv:{CSV_FILTER}:{export_options(separator, locale, **options)}"
        return self.convert(sheet_path, to, out_dir).read_bytes()


class Cell:
    """A cell as LibreOffice holds it: its kind ("float", "string", "date",
    ... or None for empty), its value for a number, and the text shown."""

    def __init__(self, kind, value, text):
        self.kind, self.value, self.text = kind, value, text

    def __repr__(self):
        return f"{self.kind}:{self.value if self.kind == 'float' else self.text!r}"


def paragraph_text(p):
    """A text:p's characters, with the elements that stand for spaces,
    tabs and line breaks put back."""
    out = [p.text or ""]
    for child in p:
        if child.tag == TEXT + "s":
            out.append(" " * int(child.get(TEXT + "c", "1")))
        elif child.tag == TEXT + "tab":
            out.append("\t")
        elif child.tag == TEXT + "line-break":
            out.append("\n")
        else:
            out.append(paragraph_text(child))
        out.append(child.tail or "")
    return "".join(out)


def read_sheet(fods_path):
    """The first sheet's rows, each a list of Cells, empty cells at a row's
    end and empty rows at the sheet's end left out."""
    table = ET.parse(fods_path).getroot().find(".//table:table", NS)
    rows = []
    for row in table.iter(TABLE + "table-row"):
        cells = []
        for c in row:
            if c.tag not in (TABLE + "table-cell", TABLE + "covered-table-cell"):
                continue
            kind = c.get(OFFICE + "value-type")
            value = c.get(OFFICE + "value") or c.get(OFFICE + "date-value") or c.get(OFFICE + "boolean-value")
            text = "\n".join(paragraph_text(p) for p in c.findall("text:p", NS))
            repeats = min(int(c.get(TABLE + "number-columns-repeated", "1")), MOST_REPEATS)
            cells += [Cell(kind, value, text)] * repeats
        while cells and cells[-1].kind is None and not cells[-1].text:
            cells.pop()
        repeats = min(int(row.get(TABLE + "number-rows-repeated", "1")), MOST_REPEATS)
        rows += [cells] * repeats
    while rows and not rows[-1]:
        rows.pop()
    return rows
