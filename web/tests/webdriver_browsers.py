"""Headless Firefox and WebKit (Safari's engine, as Debian's WebKitGTK
ships it) driven over WebDriver: Firefox over Marionette, its own protocol
(a length-prefixed JSON message each way on a local socket), WebKit over
the W3C protocol's HTTP. Both take the same commands, so one class holds
what the tests do and each browser adds only how it starts and talks.
Nothing beyond Python is needed. Callers put analysis/reports/tests, where
the HTML report's browser tests live, on the path."""
import base64
import glob
import json
import os
import pathlib
import re
import shutil
import socket
import subprocess
import time
import urllib.error
import urllib.request

from html_report_in_browser import end_browser

STARTUP_SECONDS = 90  # a cold browser on a busy machine
SCRIPT_SECONDS = 600  # one script, the page's fits included (unless the caller sets its own)

# A test profile: Marionette on a port of its own choosing, downloads saved
# without asking, console messages of pages written to the log (where the
# test reads them), and none of Firefox's own background traffic.
FIREFOX_PREFERENCES = {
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

# The W3C protocol's address for each command, by its Marionette name.
W3C_COMMANDS = {
    "WebDriver:SetTimeouts": ("POST", "timeouts"),
    "WebDriver:Navigate": ("POST", "url"),
    "WebDriver:ExecuteAsyncScript": ("POST", "execute/async"),
    "WebDriver:FindElement": ("POST", "element"),
    "WebDriver:ElementSendKeys": ("POST", "element/{id}/value"),
    "WebDriver:SetWindowRect": ("POST", "window/rect"),
    "WebDriver:TakeScreenshot": ("GET", "screenshot"),
    "WebDriver:DeleteSession": ("DELETE", ""),
}


def find_firefox():
    """Firefox's path and None, or None and why the test cannot run."""
    firefox = shutil.which("firefox-esr") or shutil.which("firefox")
    if not firefox:
        return None, "firefox-esr is not installed (scripts/install-deps.sh installs it): not run"
    return firefox, None


def find_webkit():
    """WebKitGTK's MiniBrowser and None, or None and why the test cannot run."""
    browsers = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
    if not (shutil.which("WebKitWebDriver") and browsers and (shutil.which("Xvfb") or "DISPLAY" in os.environ)):
        return None, ("webkit2gtk-driver or xvfb is not installed (scripts/install-deps.sh installs them): "
                      "not run")
    return browsers[0], None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverBrowser:
    """What the tests ask of a browser, in WebDriver's commands; call() is the browser's."""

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

    def close(self):
        try:
            try:
                self.call("WebDriver:DeleteSession")
            finally:
                self.disconnect()
        finally:
            for process in reversed(self.processes):
                end_browser(process)
            self.log.close()

    def open_log(self, log_path):
        self.log_path, self.log, self.processes = log_path, open(log_path, "wb"), []

    def spawn(self, command, env=None, pass_fds=()):
        """A process of the browser's, in a session of its own, writing to the log."""
        self.processes.append(subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.log,
                                               stderr=self.log, start_new_session=True, env=env,
                                               pass_fds=pass_fds))
        return self.processes[-1]


class Firefox(WebDriverBrowser):
    def __init__(self, firefox, profile, log_path, downloads, script_seconds=SCRIPT_SECONDS):
        shutil.rmtree(profile, ignore_errors=True)
        profile.mkdir(parents=True)
        prefs = {**FIREFOX_PREFERENCES, "browser.download.dir": str(downloads)}
        (profile / "user.js").write_text("".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
                                                 for k, v in prefs.items()))
        self.open_log(log_path)
        firefox = self.spawn([firefox, "--headless", "--marionette", "--no-remote", "--profile", str(profile),
                              "about:blank"])
        port_file = profile / "MarionetteActivePort"
        deadline = time.monotonic() + STARTUP_SECONDS
        while not (port_file.exists() and port_file.read_text().strip()):
            if firefox.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"Firefox did not start; its log is {log_path}")
            time.sleep(0.1)
        self.socket = socket.create_connection(("127.0.0.1", int(port_file.read_text())),
                                               timeout=script_seconds)
        self.pending = b""
        self.next_id = 0
        self._receive()  # the greeting
        self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {"pageLoadStrategy": "normal"}})
        self.call("WebDriver:SetTimeouts", script=script_seconds * 1000)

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

    def disconnect(self):
        self.socket.close()

    def print_pdf(self, path):
        pdf = self.call("WebDriver:Print", page={"width": 21.0, "height": 29.7}, background=True)
        path.write_bytes(base64.b64decode(pdf))
        return True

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


class WebKit(WebDriverBrowser):
    """WebKitGTK's MiniBrowser under WebKitWebDriver, on a virtual display of
    its own unless one is set. Neither shows the page's console, saves a
    download or prints: the tests read a download's bytes from the page."""

    def __init__(self, minibrowser, log_path, script_seconds=SCRIPT_SECONDS):
        env = dict(os.environ)
        self.script_seconds = script_seconds
        self.open_log(log_path)
        if "DISPLAY" not in env:
            # Xvfb picks a free display and writes its number to the pipe.
            read, write = os.pipe()
            self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                       pass_fds=(write,))
            os.close(write)
            with os.fdopen(read) as display:
                env["DISPLAY"] = ":" + display.readline().strip()
        port = free_port()
        self.spawn(["WebKitWebDriver", f"--port={port}"], env=env)
        self.address = f"http://127.0.0.1:{port}"
        options = {"binary": minibrowser, "args": ["--automation"]}
        deadline = time.monotonic() + STARTUP_SECONDS
        while True:
            try:
                session = self._request("POST", "/session", {"capabilities": {
                    "alwaysMatch": {"webkitgtk:browserOptions": options}}})
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise RuntimeError(f"WebKitWebDriver did not start; its log is {log_path}")
                time.sleep(0.2)
        self.session = f"/session/{session['sessionId']}"
        self.call("WebDriver:SetTimeouts", script=script_seconds * 1000)

    def _request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.address + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=self.script_seconds) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"{method} {path}: {json.load(e)['value']}") from None

    def call(self, command, **params):
        method, path = W3C_COMMANDS[command]
        if command == "WebDriver:ElementSendKeys":
            path = path.format(id=params.pop("id"))
        if command == "WebDriver:TakeScreenshot":
            params = {}  # the window only: the protocol has no whole page
        return self._request(method, f"{self.session}/{path}".rstrip("/"),
                             params if method == "POST" else None)

    def disconnect(self):
        pass

    def print_pdf(self, path):
        return False

    def console_errors(self):
        return []
