#!/usr/bin/python3
"""dogpop.html as a user and a script meet it: loaded from file:// in
headless Chromium (driven over the DevTools protocol, as the HTML report's
tests drive it) or, with --browser, Firefox or WebKit (over WebDriver), and
held against the dogpop command on the same files.

- The example survey file is picked through the file input; the report that
  appears in the page is the command's `fit --html` report but for its date
  line, and its three downloads are the bytes of `fit --html`, `fit --csv`
  and `fit --json` (the HTML again but for the date line).
- window.dogpop.fit gives the object `dogpop fit --json` prints, with
  options (coverage target, a fixed value, no intervals) and with several
  workers; every number within 1e-9 relative, strings equal.
- A file dropped on the page with the form's options set gives the
  command's JSON for those options.
- A broken file shows the command's error lines, FILE:LINE:COLUMN included;
  a Windows-1252 file the command's note and its results; Stop ends a run
  and the next one works.
- window.dogpop.plan and the plan form give `dogpop plan --json`'s object and
  `plan --html`'s page (date apart) for the example design.
- At 390 px a refused file's first error and a fitted file's report are
  brought to the top of the screen.
- At 390 px the page and its report fit the screen (wide tables scroll
  inside themselves) and no chart text is drawn smaller than 11 px; in
  Firefox and WebKit, whose windows go no narrower, at 500 and 447 px.
- The template and design-file downloads, and a design file loaded.
- The script interface never lets anything but an Error out: each of
  window.dogpop.fit's and .plan's arguments and options with each JSON type,
  500 calls with a bad option leave the module whole, jobs past the page's
  workers are refused.
- A zone name with a NUL gives the command's CSV; a million zones get a
  message about the size, 10 MB of bad rows the command's lines (the first
  300 problems and how many more); a currency typed with a quote and a
  backslash is a TOML string in the design.
- Nothing is requested beyond the page itself (seen in Chromium only), no
  console error appears (WebKit shows none), and a fetch is refused.
Screenshots (desktop, 390 px, the report at 390 px) stay in the output folder.

Exit status 77 (shown by CTest as not run) when the browser (or, for
Chromium, Debian's python3-websocket) is missing.
"""
import argparse
import base64
import json
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time
import tomllib

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "analysis" / "reports" / "tests"))
from html_report_in_browser import SKIP, VIEWPORT, Browser, Failures, find_browser  # noqa: E402
from webdriver_browsers import Firefox, WebKit, find_firefox, find_webkit  # noqa: E402

RELATIVE = 1e-9
# glibc picks variants of log, pow and sin built on fused multiply-add at run
# time on a CPU that has it; they differ from the plain ones (and from the
# WebAssembly build's C library, which has the same plain algorithms) in
# the last bit now and then. With those variants turned off the command does
# the page's arithmetic, and the two must agree byte for byte.
SAME_ARITHMETIC = {"GLIBC_TUNABLES": "glibc.cpu.hwcaps=-FMA,-AVX2"}
RUN_SECONDS = 240     # the example's fits on a busy machine, with curves
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}
PLAN_REPLICATES = 8   # the example design at a few replicates: 96 fits
EXAMPLE_HEADER = b"zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n"
BROKEN_CSV = (b"zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1\n"
              b"North,10,20,3,x,1,2,2,2,5,3\n"
              b"South,10,20,30,1,1,2,2,2,5,3\n")


def run(command, cwd=None, ok=(0,), same_arithmetic=True):
    env = {**os.environ, **SAME_ARITHMETIC} if same_arithmetic else None
    result = subprocess.run(command, capture_output=True, timeout=900, cwd=cwd, env=env)
    if result.returncode not in ok:
        raise RuntimeError(f"{command} exited {result.returncode}: {result.stderr.decode()}")
    return result


def without_date(html):
    """The report but its date line: the run's time is the one difference allowed."""
    return [line for line in html.splitlines() if " UTC" not in line]


def compare(f, where, got, want, worst, counts):
    """Every number within RELATIVE, everything else equal; worst collects the
    largest gap. Evaluation counts follow the path a search took, which a
    last-bit difference may change: those that differ go to counts."""
    if isinstance(want, dict):
        if f.check(isinstance(got, dict) and sorted(got) == sorted(want),
                   f"{where}: keys {sorted(got) if isinstance(got, dict) else got} for {sorted(want)}"):
            for k in want:
                compare(f, f"{where}.{k}", got[k], want[k], worst, counts)
    elif isinstance(want, list):
        if f.check(isinstance(got, list) and len(got) == len(want), f"{where}: {got} for {want}"):
            for i, (g, w) in enumerate(zip(got, want)):
                compare(f, f"{where}[{i}]", g, w, worst, counts)
    elif isinstance(want, float) or (isinstance(want, int) and not isinstance(want, bool)
                                     and isinstance(got, float)):
        gap = abs(got - want) / max(abs(want), 1e-300) if got != want else 0.0
        if gap > worst[0]:
            worst[:] = [gap, where]
        f.check(math.isfinite(got) and gap <= RELATIVE, f"{where}: page {got!r}, command {want!r}")
    elif ".evaluations." in where and isinstance(want, int) and isinstance(got, int):
        if got != want:
            counts.append(f"{where}: {got} against {want}")
    else:
        f.check(got == want, f"{where}: page {got!r}, command {want!r}")


class Page:
    """dogpop.html open in a browser: what the checks do to it, whatever drives
    it. js() takes one expression (steps joined by commas), which both
    browsers' protocols can evaluate under the page's policy."""

    def until(self, expression, seconds=RUN_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.js(expression)
            if value:
                return value
            time.sleep(0.2)
        raise RuntimeError(f"waited {seconds} s for {expression}")

    def pick(self, selector, path):
        # The page reads the file before it starts the run: until then the
        # last run's state would still show.
        self.js("(document.getElementById('report').dataset.ready = 'picked',"
                " document.getElementById('fit-downloads').dataset.ready = 'picked')")
        self.set_files(selector, path)

    def click(self, selector):
        self.js(f"document.querySelector({json.dumps(selector)}).click()")


class ChromiumPage(Page):
    """Headless Chromium over the DevTools protocol, every console error and
    request seen."""

    def __init__(self, browser, url, downloads, script_seconds=RUN_SECONDS):
        self.b, self.url, self.script_seconds = browser, url, script_seconds
        self.errors, self.requests = browser.load(url)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
        browser.call("DOM.enable")

    def collect(self):
        for e in self.b.events:
            p = e["params"]
            if e["method"] == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert", "warning"):
                self.errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p["args"]))
            elif e["method"] == "Runtime.exceptionThrown":
                self.errors.append(p["exceptionDetails"].get("text", "exception"))
            elif e["method"] == "Log.entryAdded" and p["entry"]["level"] in ("error", "warning"):
                self.errors.append(p["entry"]["text"])
            elif e["method"] == "Network.requestWillBeSent":
                u = p["request"]["url"]
                if u != self.url and not u.startswith(("blob:", "data:", "about:")):
                    self.requests.append(u)
        self.b.events = []

    def js(self, expression, wait=False):
        result = self.b.call("Runtime.evaluate", expression=expression, returnByValue=True,
                             awaitPromise=wait, timeout=self.script_seconds * 1000)
        self.collect()
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:80]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def set_files(self, selector, path):
        root = self.b.call("DOM.getDocument")["root"]["nodeId"]
        node = self.b.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        self.b.call("DOM.setFileInputFiles", nodeId=node, files=[str(path)])

    def set_viewport(self, metrics):
        self.b.call("Emulation.setDeviceMetricsOverride", **metrics)

    def screenshot(self, path, clip=None):
        self.b.screenshot(path, clip)

    def print_pdf(self, path):
        self.b.print_pdf(path)
        return True

    def close(self):
        self.b.close()


class WebDriverPage(Page):
    """A browser over WebDriver (Firefox, WebKit). WebDriver shows no
    requests: that nothing leaves the page rests on the policy, which
    check_no_fetch tests."""

    def __init__(self, browser, url):
        self.b, self.requests = browser, []
        browser.set_viewport(VIEWPORT["width"], VIEWPORT["height"])
        browser.load(url)

    @property
    def errors(self):
        return self.b.console_errors()

    def collect(self):
        pass

    def js(self, expression, wait=False):
        return self.b.evaluate(expression, wait)

    def set_files(self, selector, path):
        self.b.pick(selector, path)

    def set_viewport(self, metrics):
        self.b.set_viewport(metrics["width"], metrics["height"])

    def screenshot(self, path, clip=None):
        if not clip:
            self.b.screenshot(path, whole_page=True)
            return
        # WebDriver takes no clip: the window, scrolled to the clip's top.
        self.js(f"scrollTo(0, {clip['y']})")
        self.b.screenshot(path, whole_page=False)
        self.js("scrollTo(0, 0)")

    def print_pdf(self, path):
        return self.b.print_pdf(path)

    def close(self):
        self.b.close()


# WebKit under WebDriver saves no downloads: the page's download links are
# caught as they are clicked, and the bytes they offer kept for the test.
CATCH_DOWNLOADS = """(() => {
  const offered = new Map(), create = URL.createObjectURL, click = HTMLAnchorElement.prototype.click;
  URL.createObjectURL = blob => { const url = create.call(URL, blob); offered.set(url, blob); return url; };
  window.testDownloads = [];
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download || !offered.has(this.href)) return click.call(this);
    const name = this.download;
    // The bytes as base64: a blob's text() would drop a byte-order mark.
    window.testDownloads.push(offered.get(this.href).arrayBuffer().then(buffer => {
      const bytes = new Uint8Array(buffer);
      let binary = "";
      for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return {name, base64: btoa(binary)};
    }));
  };
})()"""


class WebKitPage(WebDriverPage):
    def __init__(self, browser, url, downloads):
        super().__init__(browser, url)
        self.downloads = downloads
        self.js(CATCH_DOWNLOADS)

    def click(self, selector):
        super().click(selector)
        for d in self.js("Promise.all(window.testDownloads.splice(0))", wait=True):
            (self.downloads / d["name"]).write_bytes(base64.b64decode(d["base64"]))


def fit_outcome(page):
    """'true' once the report is shown and its downloads offered, or 'failed'."""
    return page.until(
        "(() => { const r = document.getElementById('report').dataset.ready;"
        " const d = document.getElementById('fit-downloads').dataset.ready;"
        " return r === 'failed' ? 'failed' : r === 'true' && d === 'true' ? 'true' : ''; })()")


def downloaded(folder, name, seconds=60):
    path = folder / name
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if path.exists() and not any(folder.glob("*.crdownload")) and not any(folder.glob("*.part")):
            return path.read_bytes()
        time.sleep(0.1)
    raise RuntimeError(f"no download {name} in {folder}")


def check_fit_form(f, page, out, example, dogpop, downloads):
    """The example through the file input, its report and its downloads."""
    work = example.parent
    page.pick("#survey-file", example)
    state = fit_outcome(page)
    said = page.js("document.getElementById('fit-messages').textContent")
    if not f.check(state == "true", f"fit form: no report: {said}"):
        return
    shown = page.js("document.querySelector('#report iframe').contentDocument.documentElement.outerHTML")
    name = example.name
    html = run([dogpop, "fit", name, "--html"], cwd=work, ok=(0, 1)).stdout.decode()
    csv = run([dogpop, "fit", name, "--csv"], cwd=work, ok=(0, 1)).stdout
    js = run([dogpop, "fit", name, "--json"], cwd=work, ok=(0, 1)).stdout
    srcdoc = page.js("document.querySelector('#report iframe').srcdoc")
    f.check(without_date(srcdoc) == without_date(html), "fit form: the report shown is not `fit --html`'s")
    f.check("section" in shown and "Zone " in shown, "fit form: the report did not render")
    f.check(page.js("(() => { const f = document.querySelector('#report iframe');"
                    " return f.clientHeight >= f.contentDocument.documentElement.scrollHeight; })()"),
            "fit form: the report scrolls inside its frame instead of with the page")
    for a in page.js("[...document.querySelectorAll('#fit-downloads a')].map(a => a.download)"):
        page.click(f"#fit-downloads a[download='{a}']")
    base = example.stem
    got_html = downloaded(downloads, f"{base}-report.html").decode()
    f.check(without_date(got_html) == without_date(html), "fit form: the HTML download is not `fit --html`'s")
    f.check(len(without_date(got_html)) == len(got_html.splitlines()) - 1,
            "fit form: the HTML report has no date line, or more than one")
    f.check(downloaded(downloads, f"{base}-results.csv") == csv, "fit form: the CSV download is not `fit --csv`'s")
    f.check(downloaded(downloads, f"{base}-results.json") == js, "fit form: the JSON download is not `fit --json`'s")
    page.screenshot(out / "fit.png")


def check_contract(f, page, out, example, dogpop, worst, counts):
    """window.dogpop.fit against `dogpop fit --json`, with options and workers:
    the very object of the command doing the same arithmetic, and every
    number within RELATIVE of the command as it runs here."""
    text = example.read_text()
    cases = [({}, []), ({"jobs": 1}, []), ({"jobs": 3, "coverage-target": 55.5}, ["--coverage-target", "55.5"]),
             ({"fix": ["CUM=30"], "no-intervals": True}, ["--fix", "CUM=30", "--no-intervals"]),
             ({"level": 0.9}, ["--level", "0.9"]),
             ({"mark-retention": 85, "marked-sighting-ratio": 1.2},
              ["--mark-retention", "85", "--marked-sighting-ratio", "1.2"]),
             ({"intervals": "calibrated", "seed": "7", "jobs": 2}, ["--intervals", "calibrated", "--seed", "7"]),
             ({"intervals": "calibrated", "seed": 11, "replicates": 19},
              ["--intervals", "calibrated", "--seed", "11", "--replicates", "19"])]
    # Calibrated intervals cost some hundred fits a zone: one zone shows them.
    one_zone = out / "one_zone.csv"
    one_zone.write_text("\n".join(text.splitlines()[:2]) + "\n")
    for options, args in cases:
        path = one_zone if options.get("intervals") == "calibrated" else example
        source = path.read_text()
        command = [dogpop, "fit", str(path), "--json", *args]
        got = page.js(f"window.dogpop.fit({json.dumps(source)}, {json.dumps(options)})", wait=True)
        same = json.loads(run(command, ok=(0, 1)).stdout)
        f.check(got == same, f"fit {json.dumps(options)}: not the object of `dogpop fit --json`")
        native = json.loads(run(command, ok=(0, 1), same_arithmetic=False).stdout)
        compare(f, f"fit {json.dumps(options)}", got, native, worst, counts)


def check_broken(f, page, out, dogpop):
    broken = out / "broken.csv"
    broken.write_bytes(BROKEN_CSV)
    want = run([dogpop, "fit", broken.name], cwd=out, ok=(2,)).stderr.decode().splitlines()
    page.pick("#survey-file", broken)
    page.until("document.getElementById('report').dataset.ready === 'failed'")
    got = page.js("[...document.querySelectorAll('#fit-messages li')].map(li => li.textContent)")
    f.check(len(want) >= 2 and got == want, f"broken file: page says {got}, command {want}")
    f.check(all(line.startswith("broken.csv:") for line in want), f"broken file: {want}")


def check_stop_and_encoding(f, page, out, dogpop):
    """Stop ends a run at once and the next run works; a Windows-1252 file is
    read as the command reads it, with the command's note."""
    page.js("(document.getElementById('use-example').click(), document.getElementById('fit-stop').click())")
    page.until("document.getElementById('report').dataset.ready === 'failed'")
    said = page.js("document.getElementById('fit-messages').textContent")
    f.check(said.startswith("Stopped"), f"stop: the page says {said!r}")
    latin = out / "windows1252.csv"
    latin.write_bytes(EXAMPLE_HEADER + "Müller Höhe,88,143,27,23,26,14,27,22,64,28,50,29\n".encode("cp1252"))
    command = run([dogpop, "fit", latin.name, "--json"], cwd=out, ok=(0, 1))
    page.pick("#survey-file", latin)
    state = fit_outcome(page)
    f.check(state == "true", "Windows-1252: no report after a stopped run")
    got = page.js("[...document.querySelectorAll('#fit-messages li')].map(li => li.textContent)")
    want = command.stderr.decode().splitlines()
    f.check(got == want and len(want) == 1, f"Windows-1252: page says {got}, command {want}")
    page.click("#fit-downloads a[data-format='json']")
    f.check(downloaded(out / "downloads", "windows1252-results.json") == command.stdout,
            "Windows-1252: the JSON download is not `fit --json`'s")


def check_drop_with_options(f, page, example, dogpop, downloads):
    """The form's options are the command's: a file dropped on the page with a
    coverage target and a fixed value set gives the command's JSON for them."""
    page.js("""(() => {
      document.getElementById('coverage-target').value = '55.5';
      document.querySelector('input[data-fix="CUM"]').value = '30';
      const dt = new DataTransfer();
      dt.items.add(new File([document.getElementById('example-csv').textContent], 'dropped.csv'));
      document.getElementById('report').dataset.ready = 'dropped';
      document.getElementById('drop-zone').dispatchEvent(
        new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
    })()""")
    state = fit_outcome(page)
    if not f.check(state == "true", "drop: no report"):
        return
    dropped = example.parent / "dropped.csv"
    dropped.write_bytes(example.read_bytes())
    want = run([dogpop, "fit", dropped.name, "--json", "--coverage-target", "55.5", "--fix", "CUM=30"],
               cwd=example.parent, ok=(0, 1)).stdout
    page.click("#fit-downloads a[data-format='json']")
    f.check(downloaded(downloads, "dropped-results.json") == want,
            "drop: the JSON download is not `fit --coverage-target 55.5 --fix CUM=30 --json`'s")
    page.js("(document.getElementById('coverage-target').value = '70',"
            " document.querySelector('input[data-fix=\"CUM\"]').value = '')")


# Every JSON type, for each argument and option of the script interface.
JSON_VALUES = [None, True, False, 0, -1, 2.5, 1e300, "", "x", [], ["CUM=30"], {}, {"a": 1}]
FIT_OPTIONS = ["coverage-target", "fix", "settings", "settings-name", "no-intervals", "intervals",
               "seed", "level", "jobs", "mark-retention", "marked-sighting-ratio", "sensitivity",
               "replicates"]
PLAN_OPTIONS = ["replicates", "seed", "jobs"]
# One design of one replicate: a plan an option lets run is quick.
TINY_DESIGN = ("[population]\nTDOG = 600\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\n"
               "UOV = 60\nPSEEN = 50\n[design]\nstreet_surveys = 2\ncompound_survey_percent = 20\n"
               "[simulation]\nreplicates = 1\n")

# Each call's outcome as a word: an object, an Error with a message, or
# anything else escaping (a bare number was a C++ exception thrown out).
OUTCOMES = """async calls => {
  const out = [];
  for (const [kind, data, options] of calls) {
    try {
      const r = await window.dogpop[kind](data, options);
      out.push(r !== null && typeof r === 'object' ? 'object' : 'resolved ' + typeof r);
    } catch (e) {
      // (Not instanceof: a WebDriver script may run in a realm of its own.)
      out.push(Object.prototype.toString.call(e) === '[object Error]' && typeof e.message === 'string' && e.message !== '' &&
               e.message !== 'undefined' ? 'error: ' + e.message : 'escaped: ' + typeof e + ' ' + String(e));
    }
  }
  return out;
}"""


def outcomes(page, calls):
    return page.js(f"({OUTCOMES})({json.dumps(calls)})", wait=True)


def check_script_interface(f, page, out, example, dogpop):
    """Each entry point with each JSON type in each argument and option:
    an object or an Error, nothing else; 500 bad calls and the next good one
    is still the command's; jobs past the page's workers refused."""
    one_zone = "\n".join(example.read_text().splitlines()[:2]) + "\n"
    calls = []
    for key in FIT_OPTIONS:
        for v in JSON_VALUES:
            # A settings file's name is read with its text.
            base = {"no-intervals": True, "jobs": 1, **({"settings": ""} if key == "settings-name" else {})}
            base.pop(key, None)
            calls.append(["fit", one_zone, {**base, key: v}])
    for key in PLAN_OPTIONS:
        calls += [["plan", TINY_DESIGN, {"jobs": 1, key: v} if key != "jobs" else {key: v}] for v in JSON_VALUES]
    calls += [["fit", one_zone, v] for v in JSON_VALUES] + [["plan", TINY_DESIGN, v] for v in JSON_VALUES]
    calls += [["fit", v, {"no-intervals": True}] for v in JSON_VALUES] + [["plan", v, {}] for v in JSON_VALUES]
    got = outcomes(page, calls)
    escaped = [(c, g) for c, g in zip(calls, got) if not (g == "object" or g.startswith("error: "))]
    f.check(not escaped, f"script interface: {len(escaped)} of {len(calls)} calls let out no Error: {escaped[:5]}")
    print(f"script interface: {len(calls)} calls, {got.count('object')} results, "
          f"{sum(g.startswith('error: ') for g in got)} errors")

    bad = outcomes(page, [["fit", one_zone, {"settings": "", "settings-name": 5}]] * 500)
    f.check(bad == ["error: dogpop: settings-name: the settings file's name, a string"] * 500,
            f"settings-name 5: {sorted(set(bad))}")
    try:
        good = page.js(f"window.dogpop.fit({json.dumps(example.read_text())}, {{jobs: 2}})", wait=True)
    except RuntimeError as e:
        good = str(e)[:300]
    want = json.loads(run([dogpop, "fit", str(example), "--json"], ok=(0, 1)).stdout)
    f.check(good == want, f"after 500 bad calls a fit is no longer the command's: {str(good)[:300]}")
    replicates = outcomes(page, [["fit", one_zone, {"intervals": "calibrated", "replicates": r}] for r in (18, 10000)])
    f.check(replicates == [f"error: dogpop: --replicates: {r} is not a whole number from 19 to 9999" for r in (18, 10000)],
            f"replicates: {replicates}")
    jobs = outcomes(page, [["fit", one_zone, {"jobs": 1e9}], ["fit", one_zone, {"jobs": 257}]])
    f.check(jobs == ["error: dogpop: --jobs: 1000000000 is not a whole number from 1 to 256",
                     "error: dogpop: --jobs: 257 is not a whole number from 1 to 256"], f"jobs: {jobs}")


def form_lines(page, path):
    page.pick("#survey-file", path)
    page.until("document.getElementById('report').dataset.ready === 'failed'")
    return page.js("[...document.querySelectorAll('#fit-messages li')].map(li => li.textContent)")


def check_files_at_the_edges(f, page, out, dogpop, downloads):
    """A NUL in a zone name, and accented names with semicolons, give the
    command's CSV; a million zones a message about the size; 10 MB of bad
    rows the command's lines."""
    row = b",88,143,27,23,26,14,27,22,64,28,50,29\n"
    # (file, its bytes, a name the CSV must carry)
    named = [("nul_name.csv", EXAMPLE_HEADER + b"Nor\x00th" + row + b"South" + row, b"South"),
             ("accented_semicolons.csv", (EXAMPLE_HEADER + "São Bento".encode() + row + "Zürich".encode()
                                          + row).replace(b",", b";"), "Zürich".encode())]
    for name, text, kept in named:
        (out / name).write_bytes(text)
        page.pick("#survey-file", out / name)
        if f.check(fit_outcome(page) == "true", f"{name}: no report"):
            page.click("#fit-downloads a[data-format='csv']")
            want = run([dogpop, "fit", name, "--csv"], cwd=out, ok=(0, 1)).stdout
            f.check(downloaded(downloads, name.replace(".csv", "-results.csv")) == want and kept in want,
                    f"{name}: the CSV download is not `fit --csv`'s")

    million = out / "million.csv"
    million.write_bytes(EXAMPLE_HEADER + b"".join(b"z%d" % i + row for i in range(1000000)))
    said = form_lines(page, million)
    page.screenshot(out / "million_zones.png")
    f.check(said == ["dogpop: million.csv has 1000000 zones, more than the 50000 the page fits from "
                     "one file; split it, or fit it with the dogpop command"],
            f"a million zones ({million.stat().st_size >> 20} MB): the page says {said[:3]}")

    bad = out / "bad_rows.csv"
    with bad.open("wb") as w:
        w.write(EXAMPLE_HEADER)
        size, i = 0, 0
        while size < 10 << 20:
            line = b"z%d,1\n" % i
            w.write(line)
            size, i = size + len(line), i + 1
    want = run([dogpop, "fit", bad.name], cwd=out, ok=(2,)).stderr.decode().splitlines()
    said = form_lines(page, bad)
    page.screenshot(out / "bad_rows.png")
    f.check(said == want and len(want) == 301 and "more problems" in want[-1],
            f"10 MB of bad rows: the page says {len(said)} lines ending {said[-1:]}, the command {want[-1:]}")


def check_design_text_fields(f, page):
    """A text field is written into the design as a TOML string, whatever it holds."""
    typed = 'US"D\\'
    before = page.js("document.querySelector('[data-key=\"cost.currency\"]').value")
    page.js(f"(() => {{ const i = document.querySelector('[data-key=\"cost.currency\"]');"
            f" i.value = {json.dumps(typed)}; i.dispatchEvent(new Event('input', {{bubbles: true}})); }})()")
    text = page.js("document.getElementById('design-text').value")
    try:
        currency = tomllib.loads(text).get("cost", {}).get("currency")
    except tomllib.TOMLDecodeError as e:
        currency = f"invalid TOML: {e}"
    f.check(currency == typed, f"currency {typed!r}: the design holds {currency!r}")
    page.js(f"(() => {{ const i = document.querySelector('[data-key=\"cost.currency\"]');"
            f" i.value = {json.dumps(before)}; i.dispatchEvent(new Event('input', {{bubbles: true}})); }})()")


def check_form_limits(f, page, dogpop):
    """The number fields take the ranges the module holds the options to, and
    their labels say them: one table of options in the module sets them. The
    coverage target starts at the command's default, as its help says it."""
    help_text = run([dogpop, "fit", "--help"]).stdout.decode()
    default = re.search(r"--coverage-target[^\n]*\n[^\n]*\(default ([0-9.]+)\)", help_text)
    shown = page.js("document.getElementById('coverage-target').value")
    f.check(default is not None and shown == default.group(1),
            f"the coverage target starts at {shown!r}, the command's default at "
            f"{default and default.group(1)!r}")
    got = page.js("[...document.querySelectorAll('[data-option]')].map(i => [i.id || i.dataset.key, i.min, i.max])")
    want = [["coverage-target", "0", "100"], ["replicates", "19", "9999"], ["mark-retention", "50", "100"],
            ["marked-sighting-ratio", "0.1", "10"], ["fit-jobs", "1", "256"],
            ["simulation.replicates", "1", "100000"], ["plan-jobs", "1", "256"]]
    f.check(got == want, f"number fields' ranges: {got}")
    labels = page.js("['mark-retention', 'marked-sighting-ratio'].map("
                     "id => document.querySelector(`label[for=\"${id}\"]`).textContent)")
    f.check(labels == ["Marks still recognised on the street (percent, 50 to 100)",
                       "A marked dog's chance of being counted over an unmarked one's (0.1 to 10)"],
            f"the corrections' labels: {labels}")


def check_design_file(f, page, design):
    """A design file loaded fills the design's text and the fields."""
    page.pick("#design-file", design)
    page.until(f"document.getElementById('design-text').value === {json.dumps(design.read_text())}", 30)
    got = page.js("document.querySelector('[data-key=\"design.street_surveys\"]').value")
    f.check(got == "1, 2, 3, 5", f"design file: street surveys field reads {got!r}")


# Design files as TOML lets people write them, each with the fields the page
# must show for it: escapes, '#' inside strings, lists over several lines,
# comments, literal and multi-line strings, other spellings of numbers,
# inline and dotted tables, and text beyond ASCII.
DESIGN_POPULATION = ("[population]\nTDOG = 600\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\n"
                     "UOV = 60\nPSEEN = 50\n")
DESIGN_CASES = [
    ("escapes", DESIGN_POPULATION + "[design]\nstreet_surveys = 2\ncompound_survey_percent = 20\n"
     "[cost]\nstreet_survey = 12\ncurrency = \"\\u20ac \\\"k\\\"\\\\t\"\n",
     {"cost.currency": '\u20ac "k"\\t', "design.street_surveys": "2"}),
    ("hash inside strings", DESIGN_POPULATION + "[design]\nstreet_surveys = [1, 2]\n"
     "compound_survey_percent = 20\n[simulation]\nroaming = \"same\" # not \"anew\"\n"
     "[cost]\ncompound_survey_percent = 8 # per percent\ncurrency = \"#1 # x\"  # the unit\n",
     {"cost.currency": "#1 # x", "simulation.roaming": "same", "cost.compound_survey_percent": "8"}),
    ("lists over several lines", DESIGN_POPULATION + "[design]\nstreet_surveys = [\n  1,  # one survey\n"
     "  3,\n]\ncompound_survey_percent = [\n  10, # a tenth ]\n  25.5,\n]\n",
     {"design.street_surveys": "1, 3", "design.compound_survey_percent": "10, 25.5"}),
    ("comments", "# a plan\n[population]   # what the zone holds [x]\nTDOG = 600 # dogs = 700\n"
     "SDOG = 100\n# CUM = 10\nmarked_percent = 60\nCUM = 40\nCM = 30\nUOV = 60\nPSEEN = 50\n"
     "[design] # [cost]\nstreet_surveys = 2 # , 3\ncompound_survey_percent = 20\n",
     {"population.TDOG": "600", "population.CUM": "40", "design.street_surveys": "2"}),
    ("text beyond ASCII", DESIGN_POPULATION + "[design]\nstreet_surveys = 2\ncompound_survey_percent = 20\n"
     "[cost]\nstreet_survey = 3\ncurrency = \"\u20b9 \U0001f415\"\n",
     {"cost.currency": "\u20b9 \U0001f415"}),
    ("literal strings and numbers", "[population]\nTDOG = 6_00\nSDOG = 1e2\nmarked_percent = 60.0\n"
     "CUM = 4e1\nCM = 30\nUOV = +60\nPSEEN = 50\n[design]\nstreet_surveys = [2]\n"
     "compound_survey_percent = 20\n[simulation]\nseed = 7\n[cost]\ncurrency = 'R$ #2'\n",
     {"population.TDOG": "600", "population.SDOG": "100", "population.CUM": "40",
      "population.UOV": "60", "simulation.seed": "7", "cost.currency": "R$ #2"}),
    ("inline and dotted tables", "population = {TDOG = 600, SDOG = 100, marked_percent = 60, CUM = 40,"
     " CM = 30, UOV = 60, PSEEN = 50}\ndesign.street_surveys = [1, 2]\ndesign.compound_survey_percent = 20\n"
     "cost.currency = \"\"\"USD\"\"\"\n",
     {"population.PSEEN": "50", "design.street_surveys": "1, 2", "cost.currency": "USD"}),
]


def check_design_files_read_alike(f, page, out, dogpop):
    """Each design file of the table, loaded in the plan form, fills the fields
    as the module's TOML reader reads it, and the design the fields then
    write plans as `dogpop plan` plans the file."""
    folder = out / "design_cases"
    folder.mkdir(exist_ok=True)
    failed = []
    for i, (name, text, fields) in enumerate(DESIGN_CASES):
        path = folder / f"case{i}.toml"
        path.write_text(text, encoding="utf-8")
        reads = page.js("Number(document.getElementById('plan-form').dataset.designReads || 0)")
        page.pick("#design-file", path)
        page.until(f"Number(document.getElementById('plan-form').dataset.designReads || 0) > {reads}", 30)
        shown = page.js("Object.fromEntries([...document.querySelectorAll('#plan-form [data-key]')]"
                        ".map(i => [i.dataset.key, i.value]))")
        wrong = {k: shown.get(k) for k, v in fields.items() if shown.get(k) != v}
        # The design the fields write, as the form writes it once a field changes.
        page.js("document.querySelector('[data-key=\"population.TDOG\"]')"
                ".dispatchEvent(new Event('input', {bubbles: true}))")
        written = page.js("document.getElementById('design-text').value")
        try:
            got = page.js(f"window.dogpop.plan({json.dumps(written)}, {{replicates: 1, jobs: 1}})", wait=True)
        except RuntimeError as e:
            got = str(e)[:300]
        want = json.loads(run([dogpop, "plan", str(path), "--json", "--replicates", "1"]).stdout)
        same_plan = got == want
        print(f"design file {name!r}: fields {'as read' if not wrong else wrong}, "
              f"plan {'the command' if same_plan else 'differs'}")
        if wrong or not same_plan:
            failed.append(name)
        f.check(not wrong, f"design file {name!r}: the fields show {wrong} for {fields}")
        f.check(same_plan, f"design file {name!r}: the fields' design plans otherwise than `dogpop plan`")
    print(f"design files read alike: {len(DESIGN_CASES) - len(failed)} of {len(DESIGN_CASES)}")


# Design files with entries the plan form has no field for, each loaded, one
# field edited, and planned: "@" is where the edited field's value stands,
# the loaded file holding `before` there and the command's file `after`.
KEPT_DESIGN_CASES = [
    ("detection varying by survey, calibrated intervals, a model",
     "[population]\nTDOG = @\nSDOG = 100\nmarked_percent = 60\nCUM = 40\nCM = 30\nUOV = 60\n"
     "PSEEN = 50\npseen_spread = 25\n[design]\nstreet_surveys = 2\ncompound_survey_percent = 20\n"
     "[simulation]\nintervals = \"calibrated\"\nmodel = \"survey-detection\"\nseed = 11\n",
     "population.TDOG", "600", "500"),
    ("inline table, kept entries in another table than the edit",
     "population = {TDOG = 600, SDOG = 100, marked_percent = 60, CUM = 40, CM = 30, UOV = 60,"
     " PSEEN = 50, pseen_spread = 40.5}\ndesign.street_surveys = [1, 2]\n"
     "design.compound_survey_percent = 20\n[simulation]\nintervals = 'profile'\nmodel = \"auto\"\n"
     "[cost]\nstreet_survey = @\n",
     "cost.street_survey", "10", "12.5"),
    ("a kept number in hexadecimal, refused by both",
     DESIGN_POPULATION + "pseen_spread = 0x10\n[design]\nstreet_surveys = 2\n"
     "compound_survey_percent = 20\n[target]\ntotal_dogs_width_percent = @\n",
     "target.total_dogs_width_percent", "30", "35"),
    ("a misspelt key, refused by both",
     DESIGN_POPULATION + "[design]\nstreet_surveys = 2\ncompound_survey_percent = @\n"
     "[simulation]\nreplicate = 3\n",
     "design.compound_survey_percent", "20", "25"),
]


def check_kept_design_entries(f, page, out, dogpop):
    """A loaded design file keeps the entries the form shows no field for
    (pseen_spread, intervals, model, a key the plan refuses): edited in one
    field, it plans as `dogpop plan` plans the file with that value changed,
    or is refused as the command refuses it."""
    folder = out / "kept_design_cases"
    folder.mkdir(exist_ok=True)
    for i, (name, text, key, before, after) in enumerate(KEPT_DESIGN_CASES):
        loaded, edited = folder / f"case{i}.toml", folder / f"case{i}_edited.toml"
        loaded.write_text(text.replace("@", before), encoding="utf-8")
        edited.write_text(text.replace("@", after), encoding="utf-8")
        reads = page.js("Number(document.getElementById('plan-form').dataset.designReads || 0)")
        page.pick("#design-file", loaded)
        page.until(f"Number(document.getElementById('plan-form').dataset.designReads || 0) > {reads}", 30)
        page.js(f"(i => (i.value = {json.dumps(after)}, i.dispatchEvent(new Event('input', {{bubbles: true}}))))"
                f"(document.querySelector('[data-key=\"{key}\"]'))")
        written = page.js("document.getElementById('design-text').value")
        # The refusal's words as the page gives them, alike in every engine.
        answer = page.js(f"window.dogpop.plan({json.dumps(written)}, {{replicates: 1, jobs: 1}})"
                         ".then(plan => ({plan}), e => ({refusal: String(e.message)}))", wait=True)
        got, refusal = answer.get("plan"), answer.get("refusal", "")
        command = run([dogpop, "plan", str(edited), "--json", "--replicates", "1"], ok=(0, 2))
        if command.returncode == 0:
            same = got == json.loads(command.stdout)
        else:
            # The command's words name its file; the page names the design its own way.
            said = command.stderr.decode().strip().splitlines()[-1].split(": ", 1)[-1]
            same = got is None and said in refusal
        print(f"kept design entries {name!r}: {'as the command' if same else 'differs'}"
              f" ({'planned' if command.returncode == 0 else 'refused'})")
        f.check(same, f"kept design entries {name!r}: the edited form's design {written!r} "
                      f"plans otherwise than `dogpop plan` of {edited.name}")


def check_no_fetch(f, page):
    """The policy is in force: a fetch is refused before it leaves the page."""
    said = page.js("fetch('https://example.org/').then(() => 'sent', () => 'refused')", wait=True)
    f.check(said == "refused", f"a fetch was {said}")


def check_template(f, page, examples, downloads):
    page.click("#template-download")
    f.check(downloaded(downloads, "survey_template.csv") == (examples / "survey_template.csv").read_bytes(),
            "the template download is not examples/survey_template.csv")


def check_plan(f, page, design, dogpop, downloads):
    text = design.read_text()
    r = str(PLAN_REPLICATES)
    command = [dogpop, "plan", str(design), "--json", "--replicates", r]
    got = page.js(f"window.dogpop.plan({json.dumps(text)}, {{replicates: {r}, jobs: 2}})", wait=True)
    f.check(got == json.loads(run(command).stdout), "plan: not the object of `dogpop plan --json`")
    worst, counts = [0.0, ""], []
    compare(f, "plan", got, json.loads(run(command, same_arithmetic=False).stdout), worst, counts)
    # The form, filled with the example's values, at a few replicates.
    page.js(f"(() => {{ const i = document.querySelector('[data-key=\"simulation.replicates\"]');"
            f" i.value = '{r}'; i.dispatchEvent(new Event('input', {{bubbles: true}})); }})()")
    page.click("#plan-run")
    state = page.until("['true', 'failed'].includes(document.getElementById('plan-report').dataset.ready)"
                       " && document.getElementById('plan-report').dataset.ready")
    if not f.check(state == "true", "plan form: no report"):
        return worst
    form = downloads.parent / "form"
    form.mkdir(exist_ok=True)
    (form / "plan_design.toml").write_text(page.js("document.getElementById('design-text').value"))
    html = run([dogpop, "plan", "plan_design.toml", "--html"], cwd=form).stdout.decode()
    want_json = run([dogpop, "plan", "plan_design.toml", "--json"], cwd=form).stdout
    srcdoc = page.js("document.querySelector('#plan-report iframe').srcdoc")
    f.check(without_date(srcdoc) == without_date(html), "plan form: the report shown is not `plan --html`'s")
    page.click("#plan-downloads a[data-format='json']")
    f.check(downloaded(downloads, "plan_design-plan.json") == want_json,
            "plan form: the JSON download is not `plan --json`'s")
    box = page.js("(() => { const r = document.getElementById('plan').getBoundingClientRect();"
                  " return {x: 0, y: r.top + scrollY, width: innerWidth, height: Math.min(r.height, 4000)}; })()")
    page.screenshot(downloads.parent / "plan.png", box)
    page.click("#design-download")
    f.check(downloaded(downloads, "plan_design.toml") == (form / "plan_design.toml").read_bytes(),
            "plan form: the design file download is not the design the form ran")
    return worst


# What a phone shows: the page no wider than the screen, and the smallest
# chart text as drawn (font size times the chart's scale).
PHONE_FACTS = r"""
(() => {
  const doc = document.querySelector('#report iframe').contentDocument;
  let smallest = Infinity;
  // Each chart is drawn for a wide page and for a phone: the one shown counts.
  for (const t of doc.querySelectorAll('svg text')) {
    const svg = t.ownerSVGElement, box = svg.viewBox.baseVal;
    if (doc.defaultView.getComputedStyle(svg).display === 'none') continue;
    const scale = box && box.width ? svg.getBoundingClientRect().width / box.width : 1;
    smallest = Math.min(smallest, parseFloat(doc.defaultView.getComputedStyle(t).fontSize) * scale);
  }
  const wide = [...doc.querySelectorAll('table')].filter(t => {
    const r = t.getBoundingClientRect();
    const s = t.parentElement; return r.width > doc.documentElement.clientWidth + 1 &&
      getComputedStyle(s).overflowX !== 'auto' && getComputedStyle(s).overflowX !== 'scroll'; }).length;
  return {viewport_width: innerWidth, page_width: document.documentElement.scrollWidth,
          report_width: doc.documentElement.scrollWidth,
          frame_width: doc.documentElement.clientWidth, smallest_chart_text: smallest,
          tables_overflowing: wide,
          guide_overflow: document.querySelector('table.columns').parentElement.scrollWidth >
                          document.querySelector('table.columns').parentElement.clientWidth};
})()
"""


def check_phone(f, page, out):
    """At 390 px, or in a browser whose windows go no narrower, its narrowest."""
    page.set_viewport(PHONE)
    time.sleep(0.5)
    # A resized frame may lay its report out again (WebKit): wait until its
    # document is there and laid out rather than trusting the half second.
    page.until("(() => { const d = document.querySelector('#report iframe').contentDocument;"
               " return !!(d && d.readyState === 'complete' && d.documentElement &&"
               " d.documentElement.clientWidth > 0); })()", seconds=30)
    facts = page.js(PHONE_FACTS)
    f.check(facts["page_width"] <= facts["viewport_width"],
            f"{facts['viewport_width']} px: the page is {facts['page_width']} px wide")
    width = f"{facts['viewport_width']} px"
    f.check(facts["report_width"] <= facts["frame_width"] + 1,
            f"{width}: the report is {facts['report_width']} px wide in {facts['frame_width']} px")
    f.check(facts["tables_overflowing"] == 0, f"{width}: {facts['tables_overflowing']} report tables overflow")
    f.check(facts["smallest_chart_text"] >= 11, f"{width}: chart text drawn at {facts['smallest_chart_text']:.1f} px")
    page.screenshot(out / "phone.png")
    top = page.js("document.getElementById('report').getBoundingClientRect().top + scrollY")
    page.screenshot(out / "phone_report.png", {"x": 0, "y": top, "width": PHONE["width"], "height": 1600})
    top = page.js("document.getElementById('columns').getBoundingClientRect().top + scrollY")
    page.screenshot(out / "phone_columns.png", {"x": 0, "y": top, "width": PHONE["width"], "height": 1400})
    page.set_viewport(VIEWPORT)
    page.js("document.body.classList.add('print-guide')")
    printed = page.print_pdf(out / "column_guide.pdf")  # False where the browser cannot print
    page.js("document.body.classList.remove('print-guide')")
    if printed:
        f.check((out / "column_guide.pdf").read_bytes().startswith(b"%PDF"), "no PDF print of the column guide")
    return facts


# The top of an element against the window, in CSS pixels.
TOP_IN_WINDOW = "(id => document.getElementById(id).getBoundingClientRect().top)"


def check_phone_scrolling(f, page, out, example):
    """At 390 px a run's end is brought into view: the first error of a
    refused file, and the report of a fitted one, each at the top of the
    screen, however far down the form the file was picked."""
    page.set_viewport(PHONE)
    broken = out / "broken_on_phone.csv"
    broken.write_bytes(BROKEN_CSV)
    for path, state, shown in ((broken, "failed", "fit-messages"), (example, "true", "report")):
        page.js("scrollTo(0, 0)")
        page.pick("#survey-file", path)
        got = fit_outcome(page)
        if not f.check(got == state, f"390 px: {path.name} ends {got!r}"):
            continue
        top = page.js(f"{TOP_IN_WINDOW}({json.dumps(shown)})")
        f.check(-1 <= top < PHONE["height"] / 4,
                f"390 px: after {path.name}, #{shown} is at {top:.0f} px of the {PHONE['height']} px screen")
        page.screenshot(out / f"phone_after_{path.stem}.png", {"x": 0, "y": page.js("scrollY"),
                                                               "width": PHONE["width"], "height": PHONE["height"]})
    page.set_viewport(VIEWPORT)


def open_page(name, out, downloads, url, script_seconds=None):
    """The page in the browser named, or None and why it cannot run; one
    script may run `script_seconds` (by default, the browser's limit here)."""
    limit = {} if script_seconds is None else {"script_seconds": script_seconds}
    if name == "firefox":
        firefox, missing = find_firefox()
        if missing:
            return None, missing
        return WebDriverPage(Firefox(firefox, out / "firefox-profile", out / "firefox.log", downloads, **limit),
                             url), None
    if name == "webkit":
        minibrowser, missing = find_webkit()
        if missing:
            return None, missing
        return WebKitPage(WebKit(minibrowser, out / "webkit.log", **limit), url, downloads), None
    chromium, missing = find_browser()
    if missing:
        return None, missing
    return ChromiumPage(Browser(chromium, out / "chromium-profile", out / "chromium.log"), url, downloads,
                        **limit), None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--browser", choices=("chromium", "firefox", "webkit"), default="chromium")
    args = parser.parse_args()

    out = pathlib.Path(args.out).resolve()
    shutil.rmtree(out, ignore_errors=True)
    downloads = out / "downloads"
    downloads.mkdir(parents=True)
    examples = pathlib.Path(args.examples).resolve()
    example = out / "survey_zones.csv"
    shutil.copy(examples / "survey_zones.csv", example)
    design = out / "plan_design.toml"
    shutil.copy(examples / "plan_design.toml", design)
    page_url = pathlib.Path(args.page).resolve().as_uri()
    dogpop = str(pathlib.Path(args.dogpop).resolve())

    started = time.monotonic()
    f = Failures()
    page, missing = open_page(args.browser, out, downloads, page_url)
    if missing:
        print(missing)
        return SKIP
    try:
        page.until("document.body.dataset.ready === 'true'", 30)
        check_form_limits(f, page, dogpop)
        check_fit_form(f, page, out, example, dogpop, downloads)
        facts = check_phone(f, page, out)
        check_phone_scrolling(f, page, out, example)
        fit_worst, counts = [0.0, ""], []
        check_contract(f, page, out, example, dogpop, fit_worst, counts)
        check_broken(f, page, out, dogpop)
        check_stop_and_encoding(f, page, out, dogpop)
        plan_worst = check_plan(f, page, design, dogpop, downloads)
        check_template(f, page, examples, downloads)
        check_drop_with_options(f, page, example, dogpop, downloads)
        check_design_file(f, page, design)
        check_design_files_read_alike(f, page, out, dogpop)
        check_kept_design_entries(f, page, out, dogpop)
        check_script_interface(f, page, out, example, dogpop)
        check_files_at_the_edges(f, page, out, dogpop, downloads)
        check_design_text_fields(f, page)
        page.collect()
        f.check(not page.errors, f"console errors: {page.errors}")
        f.check(not page.requests, f"requests beyond the page: {page.requests}")
        check_no_fetch(f, page)
    finally:
        page.close()

    for line in f.lines:
        print("FAILED: " + line)
    print(f"largest relative gap to the command: fit {fit_worst[0]:.3g} ({fit_worst[1] or 'none'}), "
          f"plan {plan_worst[0]:.3g} ({plan_worst[1] or 'none'})")
    print(f"evaluation counts that differ from the command's with glibc's own log, pow, sin: "
          f"{len(counts)}" + "".join(f"\n  {c}" for c in counts[:8]))
    print(f"{facts['viewport_width']} px: smallest chart text {facts['smallest_chart_text']:.1f} px; screenshots in {out}")
    print(f"took {time.monotonic() - started:.1f} s")
    return 1 if f.lines else 0


if __name__ == "__main__":
    sys.exit(main())
