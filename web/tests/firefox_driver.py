"""Headless Firefox (Debian's firefox-esr) with a fresh profile, driven over
Marionette, Firefox's own remote protocol: a length-prefixed JSON message
each way on a local socket, so nothing beyond Python is needed. Its callers
put cli/tests, where the HTML report's browser tests live, on the path."""
import base64
import json
import pathlib
import re
import shutil
import socket
import subprocess
import time

from html_report_in_browser import end_browser

STARTUP_SECONDS = 90  # a cold Firefox on a busy machine
SCRIPT_SECONDS = 600  # one script, the page's fits included

# A test profile: Marionette on a port of its own choosing, downloads saved
# without asking, console messages of pages written to the log (where the
# test reads them), and none of Firefox's own background traffic.
PROFILE_PREFERENCES = {
    "marionette.port": 0,
    "devtools.console.stdout.content": True,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.alwaysOpenPanel": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.helperApps.neverAsk.saveToDisk":
        "text/csv,application/json,text/html,application/toml,text/plain,application/octet-stream",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "",
}


PAGE_CONSOLE = re.compile(r"console\.(error|warn|assert): ")
FIREFOX_MODULE_CONSOLE = re.compile(r"console\.\w+: [A-Za-z][\w.-]*: ")
PAGE_SCRIPT_ERROR = re.compile(r"JavaScript (error|warning): (file|blob):")


def find_firefox():
    """Firefox's path and None, or None and why the test cannot run."""
    firefox = shutil.which("firefox-esr") or shutil.which("firefox")
    if not firefox:
        return None, "firefox-esr is not installed (scripts/install-deps.sh installs it): not run"
    return firefox, None


class Firefox:
    def __init__(self, firefox, profile, log_path, downloads):
        shutil.rmtree(profile, ignore_errors=True)
        profile.mkdir(parents=True)
        prefs = {**PROFILE_PREFERENCES, "browser.download.dir": str(downloads)}
        (profile / "user.js").write_text("".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
                                                 for k, v in prefs.items()))
        self.log_path = log_path
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [firefox, "--headless", "--marionette", "--no-remote", "--profile", str(profile), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)
        port_file = profile / "MarionetteActivePort"
        deadline = time.monotonic() + STARTUP_SECONDS
        while not (port_file.exists() and port_file.read_text().strip()):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"Firefox did not start; its log is {log_path}")
            time.sleep(0.1)
        self.socket = socket.create_connection(("127.0.0.1", int(port_file.read_text())),
                                               timeout=SCRIPT_SECONDS)
        self.pending = b""
        self.next_id = 0
        self._receive()  # the greeting
        self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {"pageLoadStrategy": "normal"}})
        self.call("WebDriver:SetTimeouts", script=SCRIPT_SECONDS * 1000)

    def _receive(self):
        while b":" not in self.pending:
            self.pending += self._chunk()
        length, rest = self.pending.split(b":", 1)
        while len(rest) < int(length):
            rest += self._chunk()
        self.pending = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _chunk(self):
        data = self.socket.recv(1 << 16)
        if not data:
            raise RuntimeError(f"Firefox closed the connection; its log is {self.log_path}")
        return data

    def call(self, command, **params):
        self.next_id += 1
        message = json.dumps([0, self.next_id, command, params]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            _, answer_id, error, result = self._receive()
            if answer_id == self.next_id:
                if error:
                    raise RuntimeError(f"{command}: {error}")
                return result.get("value") if isinstance(result, dict) else result

    def load(self, url):
        self.call("WebDriver:Navigate", url=url)

    def evaluate(self, expression, wait=False):
        """The expression's value in the page (awaited when wait), as JSON gives it."""
        value = "await (" + expression + ")" if wait else "(" + expression + ")"
        script = ("const done = arguments[arguments.length - 1];"
                  f"(async () => {value})().then(v => done({{ok: true, value: v === undefined ? null : v}}),"
                  " e => done({ok: false, error: String(e && e.stack || e)}));")
        answer = self.call("WebDriver:ExecuteAsyncScript", script=script, args=[])
        if not answer["ok"]:
            raise RuntimeError(f"{expression[:80]}: {answer['error']}")
        return answer["value"]

    def pick(self, selector, path):
        element = self.call("WebDriver:FindElement", using="css selector", value=selector)
        self.call("WebDriver:ElementSendKeys", id=next(iter(element.values())), text=str(path))

    def set_viewport(self, width, height):
        self.call("WebDriver:SetWindowRect", width=width, height=height)

    def screenshot(self, path, whole_page=True):
        path.write_bytes(base64.b64decode(self.call("WebDriver:TakeScreenshot", full=whole_page)))

    def print_pdf(self, path):
        pdf = self.call("WebDriver:Print", page={"width": 21.0, "height": 29.7}, background=True)
        path.write_bytes(base64.b64decode(pdf))

    def console_errors(self):
        """Errors and warnings of the pages' own scripts (their workers' included)
        in Firefox's log. Firefox's own modules log there too: their console
        messages carry a module name first ("RSLoader: ..."), where a page's
        are values ('"text"'), and their errors name resource: or chrome:
        scripts, where a page's name file: or blob: ones."""
        self.log.flush()
        lines = pathlib.Path(self.log_path).read_text(errors="replace").splitlines()
        return [line for line in lines
                if PAGE_CONSOLE.match(line) and not FIREFOX_MODULE_CONSOLE.match(line)
                or PAGE_SCRIPT_ERROR.match(line)]

    def close(self):
        try:
            try:
                self.call("WebDriver:DeleteSession")
            finally:
                self.socket.close()
        finally:
            end_browser(self.process)
            self.log.close()
