#!/usr/bin/python3
"""The HTML report as a reader sees it: loaded in headless Chromium, driven
over the DevTools protocol.

For the bundled example: the page loads with no console error and no request
beyond its own file, every zone has its section with its plots (or a notice
saying why not), the overview links land on the sections, and every number
shown equals the JSON report's for the same file at the decimals shown. A
screenshot of the overview and a PDF print are kept in the output folder.
For the hand-made results: a zone name full of markup shows as text, and
zones not identified, not converged or fixed say so instead of drawing.

Exit status 77 (shown by CTest as not run) when Chromium or Debian's
python3-websocket is missing.
"""
import argparse
import base64
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

SKIP = 77
STARTUP_SECONDS = 60   # a cold Chromium on a busy machine
CALL_SECONDS = 60      # one DevTools call, a page load included
VIEWPORT = {"width": 900, "height": 1300, "deviceScaleFactor": 1, "mobile": False}
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}
SMALLEST_CHART_TEXT = 11  # CSS pixels, at any width
MANY_ZONES = 10000         # a large campaign's page must still open:
MANY_ZONES_BYTES = 30 << 20    # at most this large
MANY_ZONES_SECONDS = 30        # and shown within this long
LONG_NAME = 3000           # characters of a zone name that must not push the numbers off the page

# At a width: whatever runs past the page's right edge outside a box that
# scrolls sideways, and the smallest chart text as drawn, in CSS pixels.
LAYOUT_FACTS = r"""
(() => {
  const width = document.documentElement.clientWidth;
  const scrolls = e => { for (let a = e.parentElement; a; a = a.parentElement) {
    const o = getComputedStyle(a).overflowX; if (o === 'auto' || o === 'scroll') return true; }
    return false; };
  const outside = [...document.body.querySelectorAll('*')].filter(e => {
    const r = e.getBoundingClientRect(); return r.width > 0 && r.right > width + 1 && !scrolls(e); })
    .map(e => e.tagName.toLowerCase() + (e.className && e.className.baseVal === undefined ? '.' + e.className : ''));
  let smallest = Infinity;
  // Each chart is drawn for a wide page and for a phone; the one shown counts.
  for (const svg of [...document.querySelectorAll('svg')].filter(s => getComputedStyle(s).display !== 'none')) {
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    for (const t of svg.querySelectorAll('text')) {
      smallest = Math.min(smallest, parseFloat(getComputedStyle(t).fontSize) * scale);
    }
  }
  return JSON.stringify({page_width: width, scroll_width: document.documentElement.scrollWidth,
                         outside: outside.slice(0, 10), smallest_chart_text: smallest,
                         headings: [...document.querySelectorAll('h1, h2, h3')].map(
                           h => h.textContent.replace(/\s+/g, ' ').trim())});
})()
"""

# What a page may read in the browser: the DOM facts the checks need.
PAGE_FACTS = r"""
(() => {
  const text = e => e ? e.textContent.replace(/\s+/g, ' ').trim() : '';
  const rendered = s => { const r = s.getBoundingClientRect(); return r.width > 100 && r.height > 50; };
  // Each chart is drawn for a wide page and for a phone: the one shown here.
  const shown = (root, selector) => [...root.querySelectorAll(selector)].find(
    s => getComputedStyle(s).display !== 'none') || null;
  const zones = [...document.querySelectorAll('section.zone')].map(s => ({
    id: s.id,
    index: Number(s.dataset.zone),
    heading: text(s.querySelector('h2')),
    heading_elements: s.querySelector('h2').querySelectorAll(':not(bdi)').length,
    notices: [...s.querySelectorAll(':scope > .notice')].map(text),
    curves: [...s.querySelectorAll('figure.curve')].map(f => ({
      drawn: !!shown(f, 'svg.profile') && rendered(shown(f, 'svg.profile')),
      points: shown(f, 'svg.profile') ? shown(f, 'svg.profile').querySelectorAll('polyline').length : 0,
      notice: text(f.querySelector('.notice'))})),
    street: [...s.querySelectorAll('figure.street')].map(f => ({
      drawn: !!shown(f, 'svg.street') && rendered(shown(f, 'svg.street')),
      notice: text(f.querySelector('.notice'))})),
    svgs: s.querySelectorAll('svg').length,
  }));
  const chart_rows = cls => [...shown(document, 'svg.' + cls).querySelectorAll('text.category')].map(text);
  const rect = e => { const r = e.getBoundingClientRect();
                      return {x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height}; };
  return JSON.stringify({
    title: document.title,
    scripts: document.scripts.length,
    zones,
    numbers: [...document.querySelectorAll('[data-json]')].map(e => ({
      zone: Number(e.closest('[data-zone]').dataset.zone), path: e.dataset.json,
      value: e.dataset.value, decimals: Number(e.dataset.decimals), text: e.textContent})),
    verdicts: [...document.querySelectorAll('table.overview tbody tr')].map(tr => text(tr.querySelector('.verdict'))),
    links: [...document.querySelectorAll('main a[href^="#"]')].map(a => a.getAttribute('href').slice(1)),
    ids: [...document.querySelectorAll('[id]')].map(e => e.id),
    charts: {coverage: chart_rows('coverage'), total: chart_rows('total-dogs'),
             split: chart_rows('owned-street')},
    all_charts_rendered: [...document.querySelectorAll('svg')].filter(
      s => getComputedStyle(s).display !== 'none').every(rendered),
    first_zone: document.querySelector('section.zone') ? rect(document.querySelector('section.zone')) : null,
  });
})()
"""


class Failures:
    def __init__(self):
        self.lines = []

    def check(self, ok, what):
        if not ok:
            self.lines.append(what)
        return ok

    def status(self, *said):
        """What was measured, then each failure: the script's exit status."""
        for line in [*said, *("FAILED: " + line for line in self.lines)]:
            print(line)
        return 1 if self.lines else 0


class Browser:
    """One headless Chromium with a fresh profile, and its first page over DevTools."""

    def __init__(self, chromium, profile, log_path):
        import websocket  # Debian's python3-websocket
        shutil.rmtree(profile, ignore_errors=True)
        profile.mkdir(parents=True)
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-sync",
             "--disable-background-networking", "--disable-component-update",
             "--remote-debugging-port=0", f"--user-data-dir={profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)
        port_file = profile / "DevToolsActivePort"
        deadline = time.monotonic() + STARTUP_SECONDS
        while not (port_file.exists() and port_file.read_text().count("\n") >= 1):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"Chromium did not start; its log is {log_path}")
            time.sleep(0.1)
        port = int(port_file.read_text().split("\n")[0])
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=CALL_SECONDS) as r:
            pages = [t for t in json.load(r) if t["type"] == "page"]
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"],
                                                  timeout=CALL_SECONDS, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_for(self, event):
        deadline = time.monotonic() + CALL_SECONDS
        while time.monotonic() < deadline:
            if any(e["method"] == event for e in self.events):
                return
            message = json.loads(self.socket.recv())
            if "method" in message:
                self.events.append(message)
        raise RuntimeError(f"no {event} within {CALL_SECONDS} s")

    def load(self, url, viewport=VIEWPORT):
        """Opens url; returns the console errors and the requests for anything else."""
        self.events = []
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", **viewport)
        self.call("Page.navigate", url=url)
        self.wait_for("Page.loadEventFired")
        self.call("Runtime.evaluate", expression="1")  # lets late console messages arrive
        errors, requests = [], []
        for e in self.events:
            p = e["params"]
            if e["method"] == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert", "warning"):
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p["args"]))
            elif e["method"] == "Runtime.exceptionThrown":
                errors.append(p["exceptionDetails"].get("text", "exception"))
            elif e["method"] == "Log.entryAdded" and p["entry"]["level"] in ("error", "warning"):
                errors.append(p["entry"]["text"])
            elif e["method"] == "Network.requestWillBeSent" and p["request"]["url"] != url:
                requests.append(p["request"]["url"])
        return errors, requests

    def facts(self, expression=PAGE_FACTS):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return json.loads(result["result"]["value"])

    def screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            params.update(clip={**clip, "scale": 1}, captureBeyondViewport=True)
        path.write_bytes(base64.b64decode(self.call("Page.captureScreenshot", **params)["data"]))

    def print_pdf(self, path):
        pdf = self.call("Page.printToPDF", paperWidth=8.27, paperHeight=11.69, printBackground=True)
        path.write_bytes(base64.b64decode(pdf["data"]))

    def close(self):
        try:
            self.socket.close()
        finally:
            end_browser(self.process)
            self.log.close()


def end_browser(process):
    """Ends a browser started in a session of its own, and all it started."""
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def shown(value, decimals):
    """A number as the report writes it: printf's rounding, a true minus sign, no "-0"."""
    s = "%.*f" % (decimals, value)
    if s.startswith("-") and set(s[1:]) <= set("0."):
        s = s[1:]
    return s.replace("-", "\u2212")


def json_value(zone, path):
    node = zone
    for key in path.split("."):
        node = node[key]
    return node


def check_page_basics(f, name, facts, errors, requests):
    f.check(not errors, f"{name}: console errors: {errors}")
    f.check(not requests, f"{name}: requests beyond the page itself: {requests}")
    f.check(facts["scripts"] == 0, f"{name}: the page has {facts['scripts']} scripts")
    f.check(facts["all_charts_rendered"], f"{name}: a chart has no size on the page")
    missing = sorted(set(facts["links"]) - set(facts["ids"]))
    f.check(not missing, f"{name}: links to nowhere: {missing}")


def check_example(f, facts, report, require_curves):
    zones = report["zones"]
    names = [z["zone"] for z in zones]
    f.check([z["heading"] for z in facts["zones"]] == ["Zone " + n for n in names],
            f"example: zone sections {[z['heading'] for z in facts['zones']]} for zones {names}")
    for section in facts["zones"]:
        zone = zones[section["index"]]
        where = f"example: zone {zone['zone']}"
        f.check(len(section["curves"]) == 3, f"{where}: {len(section['curves'])} profile figures")
        for c, curve in enumerate(section["curves"]):
            f.check(curve["drawn"] or curve["notice"], f"{where}: curve {c} neither drawn nor explained")
            if require_curves and zone["converged"] and c < 2:
                estimated = zone["parameters"][["TDOG", "SDOG"][c]]["role"] == "estimated"
                f.check(curve["drawn"] == estimated, f"{where}: curve {c} drawn {curve['drawn']}")
        f.check(len(section["street"]) == 1 and (section["street"][0]["drawn"] or section["street"][0]["notice"]),
                f"{where}: street surveys neither drawn nor explained")
    for chart, rows in facts["charts"].items():
        f.check(sorted(rows) == sorted(names), f"example: {chart} chart rows {rows}")
    f.check(facts["verdicts"] == [z["coverage_against_target"] for z in zones],
            f"example: table verdicts {facts['verdicts']}")
    f.check(len(facts["numbers"]) > 20 * len(zones), f"example: only {len(facts['numbers'])} numbers")
    for n in facts["numbers"]:
        want = json_value(zones[n["zone"]], n["path"])
        where = f"example: zone {names[n['zone']]} {n['path']}"
        f.check(float(n["value"]) == want, f"{where}: page holds {n['value']}, JSON {want}")
        f.check(n["text"] == shown(want, n["decimals"]), f"{where}: page shows {n['text']!r}, JSON {want}")


def check_hand_made(f, facts, markup_name):
    z = facts["zones"]
    if not f.check(len(z) == 4, f"hand-made: {len(z)} zone sections"):
        return
    f.check(z[0]["heading"] == "Zone " + markup_name and z[0]["heading_elements"] == 0,
            f"hand-made: the markup name reads {z[0]['heading']!r}")
    f.check(facts["title"] == "Dog population by zone: hand-made results", f"hand-made: title {facts['title']!r}")
    f.check([c["drawn"] for c in z[0]["curves"]] == [True] * 3 and z[0]["street"][0]["drawn"],
            "hand-made: the estimated zone lacks a curve or its street surveys")
    f.check(all(c["points"] == 1 for c in z[0]["curves"]), "hand-made: a curve without its line")
    f.check([c["drawn"] for c in z[1]["curves"]] == [True, False, False]
            and "SDOG is not identified" in z[1]["curves"][1]["notice"],
            f"hand-made: the zone without SDOG shows {z[1]['curves']}")
    f.check(z[2]["svgs"] == 0 and any("did not converge" in n for n in z[2]["notices"]),
            f"hand-made: the zone that did not converge shows {z[2]['svgs']} charts, {z[2]['notices']}")
    f.check("SDOG is fixed" in z[3]["curves"][1]["notice"]
            and any("Held fixed by the user" in n for n in z[3]["notices"]),
            f"hand-made: the zone with SDOG fixed shows {z[3]['curves'][1]}, {z[3]['notices']}")


def check_layout(f, name, layout):
    """Nothing runs off the page but inside a box that scrolls; chart text readable."""
    f.check(layout["scroll_width"] <= layout["page_width"],
            f"{name}: the page is {layout['scroll_width']} px wide in a {layout['page_width']} px window")
    f.check(not layout["outside"], f"{name}: past the page's edge outside a scrolling box: {layout['outside']}")
    f.check(layout["smallest_chart_text"] >= SMALLEST_CHART_TEXT - 1e-6,
            f"{name}: chart text drawn at {layout['smallest_chart_text']:.1f} px")


def check_print(f, name, pdf, headings):
    """No page ends with a heading: each stays with what follows it."""
    pdftotext = shutil.which("pdftotext")
    if not pdftotext:
        f.check(False, "pdftotext (poppler-utils) is missing: scripts/install-deps.sh installs it")
        return
    pages = subprocess.run([pdftotext, "-layout", str(pdf), "-"], capture_output=True, text=True,
                           check=True).stdout.split("\f")
    wanted = {" ".join(h.split()) for h in headings}
    for number, page in enumerate(pages, 1):
        lines = [" ".join(line.split()) for line in page.splitlines() if line.strip()]
        if lines and number < len(pages):
            f.check(lines[-1] not in wanted, f"{name}: page {number} ends with the heading {lines[-1]!r}")


def long_name_survey(example, path):
    """The example with its first zone's name LONG_NAME characters long."""
    lines = pathlib.Path(example).read_text().splitlines()
    first = lines[1].split(",", 1)
    lines[1] = ("KiberaNorth" * (LONG_NAME // 11 + 1))[:LONG_NAME] + "," + first[1]  # no space to break at
    path.write_text("\n".join(lines) + "\n")


OVERVIEW_WIDTH = r"""
(() => { const t = document.querySelector('table.overview').getBoundingClientRect();
         return JSON.stringify({right: t.right, page: document.documentElement.clientWidth}); })()
"""


def find_browser():
    """Chromium's path and None, or None and why the test cannot run."""
    chromium = shutil.which("chromium")
    if not chromium:
        return None, "chromium is not installed (scripts/install-deps.sh installs it): not run"
    try:
        import websocket  # noqa: F401
    except ImportError:
        return None, ("python3-websocket is not installed (scripts/install-deps.sh installs it): "
                      "not run")
    return chromium, None


def run(command):
    result = subprocess.run(command, capture_output=True, timeout=600)
    if result.returncode != 0:
        raise RuntimeError(f"{command} exited {result.returncode}: {result.stderr.decode()}")
    return result.stdout.decode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--fixture", required=True,
                        help="writes the hand-made page and prints its zone name with markup")
    parser.add_argument("--example", required=True)
    parser.add_argument("--out", required=True, help="folder for the pages, screenshots, PDF")
    parser.add_argument("--require-curves", action="store_true",
                        help="every estimated TDOG and SDOG of the example must have its curve")
    args = parser.parse_args()

    chromium, missing = find_browser()
    if missing:
        print(missing)
        return SKIP

    out = pathlib.Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    for old in ("example.html", "example.json", "hand_made.html", "overview.png", "example.pdf",
                "example_zone.png", "hand_made_zone.png", "many_zones.html", "many_zones.png",
                "long_name.csv", "long_name.html", "overview_390.png"):
        (out / old).unlink(missing_ok=True)
    started = time.monotonic()
    run([args.dogpop, "fit", args.example, "--html", "-o", str(out / "example.html")])
    run([args.dogpop, "fit", args.example, "--json", "-o", str(out / "example.json")])
    markup_name = run([args.fixture, str(out / "hand_made.html")]).rstrip("\n")
    run([args.fixture, "--zones", str(MANY_ZONES), str(out / "many_zones.html")])
    long_name_survey(args.example, out / "long_name.csv")
    run([args.dogpop, "fit", str(out / "long_name.csv"), "--no-intervals", "--html", "-o",
         str(out / "long_name.html")])
    report = json.loads((out / "example.json").read_text())

    f = Failures()
    browser = Browser(chromium, out / "chromium-profile", out / "chromium.log")
    try:
        url = (out / "example.html").as_uri()
        errors, requests = browser.load(url)
        facts = browser.facts()
        check_page_basics(f, "example", facts, errors, requests)
        check_example(f, facts, report, args.require_curves)
        browser.screenshot(out / "overview.png")
        if facts["first_zone"]:
            browser.screenshot(out / "example_zone.png", facts["first_zone"])
        check_layout(f, "example at 900 px", browser.facts(LAYOUT_FACTS))
        browser.print_pdf(out / "example.pdf")
        f.check((out / "example.pdf").read_bytes().startswith(b"%PDF"), "example: no PDF print")
        check_print(f, "example printed", out / "example.pdf", browser.facts(LAYOUT_FACTS)["headings"])
        browser.load(url, PHONE)
        check_layout(f, "example at 390 px", browser.facts(LAYOUT_FACTS))
        browser.screenshot(out / "overview_390.png")

        errors, requests = browser.load((out / "hand_made.html").as_uri())
        facts = browser.facts()
        check_page_basics(f, "hand-made", facts, errors, requests)
        check_hand_made(f, facts, markup_name)
        browser.load((out / "hand_made.html").as_uri(), PHONE)
        check_layout(f, "hand-made at 390 px", browser.facts(LAYOUT_FACTS))

        size = (out / "many_zones.html").stat().st_size
        f.check(size <= MANY_ZONES_BYTES, f"{MANY_ZONES} zones: the page is {size / 2**20:.1f} MB")
        opened = time.monotonic()
        browser.load((out / "many_zones.html").as_uri())
        browser.screenshot(out / "many_zones.png")
        seconds = time.monotonic() - opened
        f.check(seconds <= MANY_ZONES_SECONDS, f"{MANY_ZONES} zones: first screenshot after {seconds:.1f} s")
        print(f"{MANY_ZONES} zones: {size / 2**20:.1f} MB, first screenshot after {seconds:.1f} s")

        for viewport, width in ((VIEWPORT, 900), (PHONE, 390)):
            browser.load((out / "long_name.html").as_uri(), viewport)
            check_layout(f, f"a {LONG_NAME}-character name at {width} px", browser.facts(LAYOUT_FACTS))
        browser.load((out / "long_name.html").as_uri())
        table = browser.facts(OVERVIEW_WIDTH)
        f.check(table["right"] <= table["page"],
                f"a {LONG_NAME}-character name pushes the overview to {table['right']:.0f} px of {table['page']}")
        if facts["first_zone"]:
            browser.screenshot(out / "hand_made_zone.png", facts["first_zone"])
    finally:
        browser.close()

    for line in f.lines:
        print("FAILED: " + line)
    print(f"screenshot of the overview: {out / 'overview.png'}; took {time.monotonic() - started:.1f} s")
    return 1 if f.lines else 0


if __name__ == "__main__":
    sys.exit(main())
