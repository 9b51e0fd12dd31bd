#!/usr/bin/python3
"""The plan's HTML page as a reader sees it: loaded in headless Chromium,
driven over the DevTools protocol as the fit report's test drives it.

For the example design (at a few replicates): the page loads with no console
error and no request beyond its own file, the recommendation stands above
the designs' table, both charts are drawn with one series per compound
survey and a marker inside the chart for every design, and every number
shown equals the JSON report's of the same run at the decimals shown. A
screenshot of the whole page and of its charts and a PDF print are kept in
the output folder. For the hand-made plan in which no design meets the
target: the page says so first and names the closest design. For the
hand-made plan whose recommended design is borderline: the page says so
above the table and names the cheapest design clear of Monte Carlo error,
says that no design pins street dogs down, and shows TDOG's and SDOG's
widths beside total dogs'. Every page at a phone's 390 px: nothing wider
than the screen outside a table that scrolls inside itself (screenshots
kept).

Exit status 77 (shown by CTest as not run) when Chromium or Debian's
python3-websocket is missing.
"""
import argparse
import json
import pathlib
import sys
import time

# The fit report's test drives the browser; nothing of it is written into the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from html_report_in_browser import (SKIP, VIEWPORT, Browser, Failures, find_browser,  # noqa: E402
                                    check_page_basics, json_value, run, shown)

PAGE_FACTS = r"""
(() => {
  const text = e => e ? e.textContent.replace(/\s+/g, ' ').trim() : '';
  const rect = e => { const r = e.getBoundingClientRect();
                      return {x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height}; };
  const rendered = s => { const r = s.getBoundingClientRect(); return r.width > 100 && r.height > 50; };
  const inside = (e, box) => { const r = e.getBoundingClientRect();
    return r.width > 0 && r.left >= box.left - 1 && r.right <= box.right + 1 &&
           r.top >= box.top - 1 && r.bottom <= box.bottom + 1; };
  const chart = cls => {
    const s = [...document.querySelectorAll('svg.' + cls)].find(c => getComputedStyle(c).display !== 'none');
    if (!s) return null;
    const box = s.getBoundingClientRect();
    return {rendered: rendered(s),
            series: [...s.querySelectorAll('g.series')].map(g => {
              const marks = [...g.querySelectorAll('circle, rect, polygon')];
              return {name: text(g.querySelector('title')), markers: marks.length,
                      markers_inside: marks.every(m => inside(m, box)),
                      lines: g.querySelectorAll('polyline').length};
            }),
            legend: [...s.querySelectorAll('text.legend')].map(text)};
  };
  const verdict = document.querySelector('.verdict');
  const table = document.querySelector('table.designs');
  return JSON.stringify({
    title: document.title,
    scripts: document.scripts.length,
    verdict: text(verdict),
    verdict_above_table: !!verdict && !!table && rect(verdict).y < rect(table).y,
    recommended: [...document.querySelectorAll('tr.recommended')].map(tr => Number(tr.dataset.design)),
    closest: [...document.querySelectorAll('tr.closest')].map(tr => Number(tr.dataset.design)),
    rows: document.querySelectorAll('table.designs tbody tr').length,
    numbers: [...document.querySelectorAll('[data-json]')].map(e => ({
      design: Number(e.closest('[data-design]').dataset.design), path: e.dataset.json,
      value: e.dataset.value, decimals: Number(e.dataset.decimals), text: e.textContent})),
    charts: {width: chart('plan-width'), coverage: chart('plan-coverage')},
    // Each chart is drawn for a wide page and for a phone: the one shown counts.
    all_charts_rendered: [...document.querySelectorAll('svg')].filter(
      s => getComputedStyle(s).display !== 'none').every(rendered),
    links: [...document.querySelectorAll('main a[href^="#"]')].map(a => a.getAttribute('href').slice(1)),
    ids: [...document.querySelectorAll('[id]')].map(e => e.id),
    effort: document.querySelector('#effort') ? rect(document.querySelector('#effort')) : null,
    height: document.documentElement.scrollHeight,
  });
})()
"""


PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}

# What runs off a phone's screen: any element reaching past the page's
# width that is not inside something scrolling sideways on its own.
PHONE_FACTS = r"""
(() => {
  const width = document.documentElement.clientWidth;
  const scrolls = e => { for (let p = e.parentElement; p; p = p.parentElement) {
    const o = getComputedStyle(p).overflowX; if (o === 'auto' || o === 'scroll') return true; }
    return false; };
  const name = e => e.tagName.toLowerCase() +
    (typeof e.className === 'string' && e.className ? '.' + e.className.split(' ')[0] : '');
  const wide = [...document.body.querySelectorAll('*')].filter(e => {
    const r = e.getBoundingClientRect();
    return r.width > 0 && (r.right > width + 1 || r.left < -1) && !scrolls(e); }).map(name);
  return JSON.stringify({width: width, scroll_width: document.documentElement.scrollWidth,
                         wide: [...new Set(wide)].slice(0, 10),
                         tables: document.querySelectorAll('table').length,
                         tables_scroll: [...document.querySelectorAll('table')].every(scrolls),
                         height: document.documentElement.scrollHeight});
})()
"""


def check_phone(f, name, browser, screenshot):
    """The page as loaded, now on a phone's screen."""
    browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
    result = browser.call("Runtime.evaluate", expression=PHONE_FACTS, returnByValue=True)
    facts = json.loads(result["result"]["value"])
    f.check(facts["width"] == PHONE["width"], f"{name} at 390 px: the page is {facts['width']} px wide")
    f.check(facts["scroll_width"] <= PHONE["width"] and not facts["wide"],
            f"{name} at 390 px: runs off the screen ({facts['scroll_width']} px): {facts['wide']}")
    f.check(facts["tables"] > 0 and facts["tables_scroll"],
            f"{name} at 390 px: a table does not scroll inside itself")
    browser.screenshot(screenshot, {"x": 0, "y": 0, "width": PHONE["width"], "height": facts["height"]})


BORDERLINE_FACTS = r"""
(() => {
  const text = e => e ? e.textContent.replace(/\s+/g, ' ').trim() : '';
  const y = e => e.getBoundingClientRect().y;
  const note = document.querySelector('.notice.borderline');
  const table = document.querySelector('table.designs');
  const rows = [...document.querySelectorAll('table.designs tbody tr')];
  return JSON.stringify({
    borderline: text(note),
    borderline_above_table: !!note && !!table && y(note) < y(table),
    precision: [...document.querySelectorAll('.notice.precision')].map(text),
    parts: rows.map(tr => ['TDOG', 'SDOG'].map(q =>
      !!tr.querySelector(`[data-json="quantities.${q}.median_width_percent"]`))),
    head: [...document.querySelectorAll('table.designs thead th')].map(text),
  });
})()
"""


def check_borderline(f, browser, facts):
    f.check(facts["verdict"].startswith("Recommended: 2 street surveys, compound survey of 10% "
                                        "(about 20 compounds to visit, cost 104 USD)"),
            f"borderline: verdict {facts['verdict']!r}")
    result = browser.call("Runtime.evaluate", expression=BORDERLINE_FACTS, returnByValue=True)
    b = json.loads(result["result"]["value"])
    f.check(b["borderline_above_table"] and "not settled at 200 replicates" in b["borderline"]
            and "4 street surveys, compound survey of 10%" in b["borderline"],
            f"borderline: the note {b['borderline']!r} above the table: {b['borderline_above_table']}")
    f.check(any(p.startswith("No design pins SDOG (street dogs) down to 30%") for p in b["precision"]),
            f"borderline: precision notes {b['precision']}")
    f.check(b["head"][-3:] == ["total dogs", "TDOG", "SDOG"] and
            "median width of the 95% profile interval (% of truth)" in b["head"],
            f"borderline: table head {b['head']}")
    # The design with nothing usable (row 3) has no width of either.
    f.check(b["parts"] == [[True, True]] * 3 + [[False, False]] + [[True, True]] * 2,
            f"borderline: TDOG and SDOG widths per row {b['parts']}")


def page_facts(browser):
    result = browser.call("Runtime.evaluate", expression=PAGE_FACTS, returnByValue=True)
    return json.loads(result["result"]["value"])


def design_label(d):
    streets = d["street_surveys"]
    return (f"{streets} street survey{'' if streets == 1 else 's'}, "
            f"compound survey of {d['compound_survey_percent']:g}%")


def check_charts(f, name, facts, designs):
    shares = sorted({d["compound_survey_percent"] for d in designs})
    for kind, field in (("width", "median_width_percent"), ("coverage", "coverage_percent")):
        chart = facts["charts"][kind]
        if not f.check(chart and chart["rendered"], f"{name}: no {kind} chart drawn"):
            continue
        names = [s["name"] for s in chart["series"]]
        f.check(names == [f"compound survey {s:g}%" for s in shares], f"{name}: {kind} chart series {names}")
        for share, series in zip(shares, chart["series"]):
            want = sum(1 for d in designs if d["compound_survey_percent"] == share
                       and d["quantities"]["total_dogs"][field] is not None)
            f.check(series["markers"] == want and series["markers_inside"] and series["lines"] == 1,
                    f"{name}: {kind} chart, {series['name']}: {series}, want {want} markers inside")
    legend = facts["charts"]["coverage"]["legend"] if facts["charts"]["coverage"] else []
    f.check("95% nominal" in legend and any(t.startswith("93%") for t in legend),
            f"{name}: coverage chart legend {legend}")


def check_example(f, facts, report):
    designs = report["designs"]
    f.check(facts["rows"] == len(designs), f"example: {facts['rows']} rows for {len(designs)} designs")
    f.check(facts["verdict_above_table"], "example: the recommendation is not above the table")
    rec = report["recommended"]
    if rec is None:
        f.check(facts["verdict"].startswith("No design meets the target."), f"example: {facts['verdict']!r}")
    else:
        i = next(i for i, d in enumerate(designs) if d["street_surveys"] == rec["street_surveys"]
                 and d["compound_survey_percent"] == rec["compound_survey_percent"])
        f.check(facts["verdict"].startswith("Recommended: " + design_label(designs[i])),
                f"example: verdict {facts['verdict']!r} for {rec}")
        f.check(facts["recommended"] == [i], f"example: rows marked recommended {facts['recommended']}")
    check_charts(f, "example", facts, designs)
    f.check(len(facts["numbers"]) >= 6 * len(designs), f"example: only {len(facts['numbers'])} numbers")
    for n in facts["numbers"]:
        want = json_value(designs[n["design"]], n["path"])
        where = f"example: design {n['design']} {n['path']}"
        f.check(float(n["value"]) == want, f"{where}: page holds {n['value']}, JSON {want}")
        f.check(n["text"] == shown(want, n["decimals"]), f"{where}: page shows {n['text']!r}, JSON {want}")


def check_hand_made(f, facts):
    f.check(facts["title"] == "Survey plan: hand-made plan", f"hand-made: title {facts['title']!r}")
    f.check(facts["verdict"].startswith("No design meets the target. The closest: "
                                        "4 street surveys, compound survey of 40%"),
            f"hand-made: verdict {facts['verdict']!r}")
    f.check(facts["recommended"] == [] and facts["closest"] == [5],
            f"hand-made: recommended rows {facts['recommended']}, closest {facts['closest']}")
    for kind in ("width", "coverage"):
        chart = facts["charts"][kind]
        # The 40% survey with 2 street surveys had nothing usable: 3 designs, 2 markers.
        f.check(chart and [s["markers"] for s in chart["series"]] == [3, 2],
                f"hand-made: {kind} chart {chart}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--fixture", required=True, help="writes the hand-made pages")
    parser.add_argument("--design", required=True)
    parser.add_argument("--replicates", default="20")
    parser.add_argument("--out", required=True, help="folder for the pages, screenshots, PDF")
    args = parser.parse_args()

    chromium, missing = find_browser()
    if missing:
        print(missing)
        return SKIP

    out = pathlib.Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    for old in ("plan.html", "plan.json", "plan.png", "plan_charts.png", "plan.pdf", "plan_390.png",
                "hand_made.html", "hand_made_plan.html", "hand_made_plan.png",
                "borderline_plan.html", "borderline_plan.png", "borderline_plan_390.png"):
        (out / old).unlink(missing_ok=True)
    started = time.monotonic()
    plan = [args.dogpop, "plan", args.design, "--replicates", args.replicates]
    run(plan + ["--html", "-o", str(out / "plan.html")])
    run(plan + ["--json", "-o", str(out / "plan.json")])
    run([args.fixture, str(out / "hand_made.html"), str(out / "hand_made_plan.html"),
         str(out / "borderline_plan.html")])
    report = json.loads((out / "plan.json").read_text())

    f = Failures()
    browser = Browser(chromium, out / "chromium-profile", out / "chromium.log")
    try:
        errors, requests = browser.load((out / "plan.html").as_uri())
        facts = page_facts(browser)
        check_page_basics(f, "example", facts, errors, requests)
        check_example(f, facts, report)
        whole = {"x": 0, "y": 0, "width": VIEWPORT["width"], "height": facts["height"]}
        browser.screenshot(out / "plan.png", whole)
        if facts["effort"]:
            browser.screenshot(out / "plan_charts.png", facts["effort"])
        browser.print_pdf(out / "plan.pdf")
        f.check((out / "plan.pdf").read_bytes().startswith(b"%PDF"), "example: no PDF print")
        check_phone(f, "example", browser, out / "plan_390.png")

        errors, requests = browser.load((out / "hand_made_plan.html").as_uri())
        facts = page_facts(browser)
        check_page_basics(f, "hand-made", facts, errors, requests)
        check_hand_made(f, facts)
        browser.screenshot(out / "hand_made_plan.png",
                           {"x": 0, "y": 0, "width": VIEWPORT["width"], "height": facts["height"]})

        errors, requests = browser.load((out / "borderline_plan.html").as_uri())
        facts = page_facts(browser)
        check_page_basics(f, "borderline", facts, errors, requests)
        check_borderline(f, browser, facts)
        browser.screenshot(out / "borderline_plan.png",
                           {"x": 0, "y": 0, "width": VIEWPORT["width"], "height": facts["height"]})
        check_phone(f, "borderline", browser, out / "borderline_plan_390.png")
    finally:
        browser.close()

    for line in f.lines:
        print("FAILED: " + line)
    print(f"screenshots: {out / 'plan.png'}, {out / 'plan_charts.png'}, {out / 'plan_390.png'}, "
          f"{out / 'borderline_plan_390.png'}; "
          f"took {time.monotonic() - started:.1f} s")
    return 1 if f.lines else 0


if __name__ == "__main__":
    sys.exit(main())
