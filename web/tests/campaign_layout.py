#!/usr/bin/python3
"""Campaigns of 1, 40 and 200 zones as a team reads them: on a 390 px phone
and printed on A4, in headless Chromium.

For each campaign the command's HTML report (`dogpop fit --html`), the page
(dogpop.html) after a fit of the same file, and the plan's report (`dogpop
plan --html`):
- the first zone's row of the overview lies within the first screen at
  390 px (the page: once it has scrolled to the result) and on the first
  page of the PDF print;
- nothing runs past the right edge of the screen at 390 px, nor past A4's
  printable width in print: every element's right edge within the viewport,
  but inside a box that scrolls sideways and itself ends within it;
- the overview's zone names and verdicts stay in view with its table
  scrolled to its right end;
- the coverage chart's target line is within the screen.
Screenshots of the first screen at 390 px, the first printed page and the
PDF stay in the output folder; the figures are printed, one line per
report, zone count and width.

Exit status 77 (shown by CTest as not run) when Chromium or Debian's
python3-websocket is missing.
"""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "analysis" / "reports" / "tests"))
from html_report_in_browser import SKIP, Browser, Failures, find_browser  # noqa: E402

ZONE_COUNTS = (1, 40, 200)
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}
# A4 less the reports' 14 mm margins on each side, in CSS pixels (96 to the inch).
A4_PRINTABLE = {"width": round((210 - 2 * 14) / 25.4 * 96), "height": round((297 - 2 * 14) / 25.4 * 96),
                "deviceScaleFactor": 1, "mobile": False}
PLAN_REPLICATES = "20"  # the example design at a few replicates: the layout, not the plan
FIT_SECONDS = 600
# Against this target the example's zones take all three verdicts.
COVERAGE_TARGET = "50"

# Where things are, as the reader sees them. The document may be the page's
# report frame, placed at `offset` pixels down the window.
FACTS = r"""
((doc, offset) => {
  const win = doc.defaultView, width = doc.documentElement.clientWidth;
  // A box that scrolls (or clips) sideways and itself ends within the page
  // holds what runs past its edge; on paper nothing scrolls, and only a
  // chart clips what it draws.
  const paper = win.matchMedia('print').matches;
  const held = e => { for (let a = e.parentElement; a && a !== doc.body; a = a.parentElement) {
    const o = win.getComputedStyle(a).overflowX;
    const clips = paper ? a instanceof win.SVGSVGElement : o === 'auto' || o === 'scroll' || o === 'hidden';
    if (clips && a.getBoundingClientRect().right <= width + 1) return true; }
    return false; };
  const outside = [...doc.body.querySelectorAll('*')].filter(e => {
    const r = e.getBoundingClientRect();
    return r.width > 0 && r.right > width + 1 && !held(e); })
    .map(e => e.tagName.toLowerCase() + (typeof e.className === 'string' && e.className ? '.' + e.className : ''));
  const row = doc.querySelector('table.overview tbody tr');
  const first = row ? row.getBoundingClientRect() : null;
  // The overview scrolled to its right end: are the zone and its verdict still in view?
  let kept = null;
  if (row) {
    const box = row.closest('.scroll') || row.closest('table');
    const before = box.scrollLeft;
    box.scrollLeft = box.scrollWidth;
    const view = box.getBoundingClientRect();
    const seen = c => { if (!c) return false; const r = c.getBoundingClientRect();
                        return r.left >= view.left - 1 && r.right <= view.right + 1; };
    kept = {zone: seen(row.querySelector('th')), verdict: seen(row.querySelector('.verdict'))};
    box.scrollLeft = before;
  }
  // Charts drawn to their box: each shown whole within the page, the
  // coverage chart's target line with it.
  const charts = [...doc.querySelectorAll('svg')].filter(c => c.getBoundingClientRect().width > 0);
  const past = charts.filter(c => c.getBoundingClientRect().right > width + 1).length;
  return {width, scroll_width: doc.documentElement.scrollWidth, outside: outside.length,
          outside_first: outside.slice(0, 6), charts: charts.length, charts_past_edge: past,
          first_row_top: first ? first.top + offset : null, first_row_bottom: first ? first.bottom + offset : null,
          kept};
})
"""


def campaign(example, zones, path):
    """`zones` zones made of the example's rows, each name its own."""
    lines = example.read_text().splitlines()
    header, rows = lines[0], lines[1:]
    out = [header]
    for i in range(zones):
        name, counts = rows[i % len(rows)].split(",", 1)
        out.append((f"{name} {i // len(rows) + 1}" if zones > len(rows) else name) + "," + counts)
    path.write_text("\n".join(out) + "\n")


def run(command, cwd=None, ok=(0, 1)):
    result = subprocess.run(command, capture_output=True, timeout=FIT_SECONDS, cwd=cwd)
    if result.returncode not in ok:
        raise RuntimeError(f"{command} exited {result.returncode}: {result.stderr.decode()}")
    return result.stdout


def facts(browser, document="document", offset="0"):
    # As on a phone or paper: no scroll bar takes from the width.
    browser.call("Emulation.setScrollbarsHidden", hidden=True)
    value = browser.call("Runtime.evaluate", expression=f"JSON.stringify(({FACTS})({document}, {offset}))",
                         returnByValue=True)["result"]["value"]
    return json.loads(value)


def first_pdf_page(pdf, png_stem):
    """The first printed page's text, and its picture beside the PDF."""
    subprocess.run(["pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", str(pdf), str(png_stem)],
                   check=True, capture_output=True)
    return subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-layout", str(pdf), "-"], check=True,
                          capture_output=True, text=True).stdout


class Measures:
    def __init__(self, f):
        self.f, self.lines = f, []

    def screen(self, what, got, height, first_zone=None):
        where = f"{what} at {got['width']} px"
        row = ("" if got["first_row_top"] is None else
               f"first zone's row {fmt(got['first_row_top'])}..{fmt(got['first_row_bottom'])} px of a {height} px screen; ")
        self.lines.append(f"{where}: {row}{got['outside']} elements and {got['charts_past_edge']} of"
                          f" {got['charts']} charts past the right edge;"
                          f" page {got['scroll_width']} px wide")
        self.f.check(got["outside"] == 0 and got["scroll_width"] <= got["width"],
                     f"{where}: {got['outside']} elements past the right edge ({got['outside_first']}),"
                     f" the page {got['scroll_width']} px wide")
        if first_zone is not None:
            self.f.check(got["first_row_bottom"] is not None and 0 <= got["first_row_top"]
                         and got["first_row_bottom"] <= height,
                         f"{where}: the first zone's row is at {fmt(got['first_row_top'])} px,"
                         f" past the first {height} px screen")
        if got["kept"] is not None:
            self.f.check(got["kept"]["zone"] and got["kept"]["verdict"],
                         f"{where}: with the overview scrolled right, zone and verdict in view: {got['kept']}")
        self.f.check(got["charts_past_edge"] == 0,
                     f"{where}: {got['charts_past_edge']} of {got['charts']} charts run past the right edge")

    def printed(self, what, first_page, first_zone):
        # A name may wrap in its cell: compared without the spaces.
        on_first = first_zone is None or "".join(first_zone.split()) in "".join(first_page.split())
        if first_zone is not None:
            self.lines.append(f"{what} on A4: first zone {'on' if on_first else 'not on'} page 1")
        self.f.check(on_first, f"{what} on A4: the first zone ({first_zone}) is not on the first page")


def fmt(v):
    return "-" if v is None else f"{v:.0f}"


def check_report(browser, m, what, html, out, stem, first_zone):
    url = html.resolve().as_uri()
    browser.load(url, PHONE)
    m.screen(what, facts(browser), PHONE["height"], first_zone)
    browser.screenshot(out / f"{stem}_390.png")
    browser.load(url, A4_PRINTABLE)
    browser.call("Emulation.setEmulatedMedia", media="print")
    m.screen(f"{what} in print", facts(browser), A4_PRINTABLE["height"])
    browser.call("Emulation.setEmulatedMedia", media="")
    browser.print_pdf(out / f"{stem}.pdf")
    m.printed(what, first_pdf_page(out / f"{stem}.pdf", out / f"{stem}_a4_page1"), first_zone)


def check_page(browser, m, page_url, survey, zones, out):
    """The page at 390 px after a fit: scrolled to the result."""
    browser.load(page_url, PHONE)
    browser.call("DOM.enable")
    deadline = time.monotonic() + 30
    while not browser.call("Runtime.evaluate", expression="document.body.dataset.ready === 'true'",
                           returnByValue=True)["result"].get("value"):
        if time.monotonic() > deadline:
            raise RuntimeError("the page did not get ready")
        time.sleep(0.2)
    browser.call("Runtime.evaluate", expression=f"document.getElementById('coverage-target').value = '{COVERAGE_TARGET}'")
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#survey-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=node, files=[str(survey)])
    deadline = time.monotonic() + FIT_SECONDS
    state = ""
    while state not in ("true", "failed"):
        if time.monotonic() > deadline:
            raise RuntimeError(f"the page's fit of {zones} zones did not end")
        time.sleep(0.3)
        state = browser.call("Runtime.evaluate", returnByValue=True,
                             expression="document.getElementById('fit-downloads').dataset.ready === 'true' ? 'true'"
                                        " : document.getElementById('report').dataset.ready")["result"].get("value")
    what = f"the page, {zones} zone{'s' if zones != 1 else ''}"
    if not m.f.check(state == "true", f"{what}: no report"):
        return
    time.sleep(0.5)  # the frame takes its content's height
    frame = "document.querySelector('#report iframe')"
    inner = facts(browser, f"{frame}.contentDocument", f"{frame}.getBoundingClientRect().top")
    outer = facts(browser)
    # The frame's content must fit the frame, and the page the screen.
    inner["outside"] += outer["outside"]
    inner["outside_first"] += outer["outside_first"]
    if inner["scroll_width"] <= inner["width"]:
        inner["scroll_width"] = outer["scroll_width"]
    inner["width"] = outer["width"]
    m.screen(what, inner, PHONE["height"], first_zone=True)
    browser.screenshot(out / f"page_{zones}_390.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--page", help="dogpop.html, to check after a fit as well")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    chromium, missing = find_browser()
    if missing:
        print(missing)
        return SKIP

    out, examples = pathlib.Path(args.out).resolve(), pathlib.Path(args.examples).resolve()
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    dogpop = str(pathlib.Path(args.dogpop).resolve())
    started = time.monotonic()

    reports = []
    for zones in ZONE_COUNTS:
        survey = out / f"campaign_{zones}.csv"
        campaign(examples / "survey_zones.csv", zones, survey)
        html = out / f"campaign_{zones}.html"
        html.write_bytes(run([dogpop, "fit", str(survey), "--html", "--coverage-target", COVERAGE_TARGET]))
        first = survey.read_text().splitlines()[1].split(",", 1)[0]
        reports.append((zones, survey, html, first))
    plan = out / "plan.html"
    plan.write_bytes(run([dogpop, "plan", str(examples / "plan_design.toml"), "--html",
                          "--replicates", PLAN_REPLICATES], ok=(0,)))

    f = Failures()
    m = Measures(f)
    browser = Browser(chromium, out / "chromium-profile", out / "chromium.log")
    try:
        for zones, survey, html, first in reports:
            check_report(browser, m, f"report, {zones} zone{'s' if zones != 1 else ''}", html, out,
                         f"report_{zones}", first)
        check_report(browser, m, "plan", plan, out, "plan", None)
        if args.page:
            page_url = pathlib.Path(args.page).resolve().as_uri()
            for zones, survey, _, _ in reports:
                check_page(browser, m, page_url, survey, zones, out)
    finally:
        browser.close()

    return f.status(*m.lines, f"screenshots and prints in {out}; took {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    sys.exit(main())
