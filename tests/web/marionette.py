# SPDX-License-Identifier: Apache-2.0
"""A small client of Firefox's built-in remote protocol, Marionette: enough WebDriver commands to
drive the page in Firefox ESR without geckodriver.

Marionette speaks over TCP in messages of "<length>:<JSON>": the browser greets with
{"applicationType": "gecko", "marionetteProtocol": 3}, then each command is
[0, id, "WebDriver:Name", {parameters}] and its answer [1, id, error or null, result or null]."""
import base64
import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import tempfile
import time

# The key WebDriver names an element by in commands and answers.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class MarionetteError(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Element:
    def __init__(self, driver, element_id):
        self.driver = driver
        self.id = element_id

    def click(self):
        self.driver.command("WebDriver:ElementClick", {"id": self.id})

    def send_keys(self, text):
        self.driver.command("WebDriver:ElementSendKeys", {"id": self.id, "text": text})

    def clear(self):
        self.driver.command("WebDriver:ElementClear", {"id": self.id})

    @property
    def text(self):
        return self.driver.command("WebDriver:GetElementText", {"id": self.id})

    def get_attribute(self, name):
        return self.driver.command("WebDriver:GetElementAttribute", {"id": self.id, "name": name})

    def get_property(self, name):
        return self.driver.command("WebDriver:GetElementProperty", {"id": self.id, "name": name})


def _arguments(args):
    return [{ELEMENT: arg.id} if isinstance(arg, Element) else arg for arg in args]


class Firefox:
    """A headless Firefox ESR on a profile of its own, its downloads going into downloads."""

    def __init__(self, downloads, width=1280, height=1000):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if binary is None:
            raise MarionetteError("firefox-esr is not installed (scripts/deps.sh installs it)")
        self.profile = pathlib.Path(tempfile.mkdtemp(prefix="corvane-firefox-"))
        port = free_port()
        prefs = {
            "marionette.port": port,
            "browser.download.folderList": 2,
            "browser.download.dir": str(downloads),
            "browser.download.useDownloadDir": True,
            "browser.download.always_ask_before_handling_new_types": False,
            "browser.helperApps.neverAsk.saveToDisk": "text/plain,application/octet-stream",
            "browser.download.start_downloads_in_tmp_dir": False,
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True,
            "browser.aboutwelcome.enabled": False,
            "network.captive-portal-service.enabled": False,
            "network.connectivity-service.enabled": False,
            "extensions.update.enabled": False,
            "browser.safebrowsing.update.enabled": False,
        }
        (self.profile / "user.js").write_text(
            "".join(f'user_pref("{key}", {json.dumps(value)});\n' for key, value in prefs.items()))
        self.log = open(self.profile / "firefox.log", "wb")
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(width), MOZ_HEADLESS_HEIGHT=str(height))
        self.process = subprocess.Popen(
            [binary, "--headless", "--marionette", "--no-remote", "--profile", str(self.profile), "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, env=env, start_new_session=True)
        self.next_id = 0
        self.socket = self._connect(port)
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def _connect(self, port, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise MarionetteError(f"Firefox ended with status {self.process.returncode}: "
                                      + (self.profile / "firefox.log").read_text(errors="replace")[-2000:])
            try:
                connection = socket.create_connection(("127.0.0.1", port), timeout=5)
            except OSError:
                time.sleep(0.2)
                continue
            connection.settimeout(120)
            self.socket = connection
            greeting = self._receive()
            if greeting.get("marionetteProtocol") != 3:
                raise MarionetteError(f"unexpected greeting {greeting}")
            return connection
        raise MarionetteError(f"Firefox did not open Marionette on port {port} within {timeout} s")

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.socket.recv(1)
            if not byte:
                raise MarionetteError("Firefox closed the connection")
            length += byte
        size = int(length[:-1])
        data = b""
        while len(data) < size:
            chunk = self.socket.recv(size - len(data))
            if not chunk:
                raise MarionetteError("Firefox closed the connection")
            data += chunk
        return json.loads(data)

    def command(self, name, parameters=None):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            kind, message_id, error, result = self._receive()
            if kind == 1 and message_id == self.next_id:
                break
        if error:
            raise MarionetteError(f"{name}: {error.get('error')}: {error.get('message')}")
        # Commands answer {"value": ...}, except those whose answer is an object of its own.
        if isinstance(result, dict) and set(result) == {"value"}:
            return result["value"]
        return result

    # WebDriver's commands, as the tests use them.
    def get(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def find_element(self, css):
        found = self.command("WebDriver:FindElement", {"using": "css selector", "value": css})
        return Element(self, found[ELEMENT])

    def find_elements(self, css):
        found = self.command("WebDriver:FindElements", {"using": "css selector", "value": css})
        return [Element(self, item[ELEMENT]) for item in found]

    # Elements among the arguments are passed as the page's elements.
    def execute_script(self, script, args=()):
        return self.command("WebDriver:ExecuteScript", {"script": script, "args": _arguments(args)})

    def execute_async_script(self, script, args=()):
        return self.command("WebDriver:ExecuteAsyncScript", {"script": script, "args": _arguments(args)})

    def screenshot(self, path):
        data = self.command("WebDriver:TakeScreenshot", {"full": True, "hash": False})
        pathlib.Path(path).write_bytes(base64.b64decode(data))

    def wait_until(self, condition, timeout=30, what="the condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"Firefox: {what} did not happen within {timeout} s")

    def quit(self):
        try:
            self.command("WebDriver:DeleteSession")
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (MarionetteError, OSError):
            pass
        try:
            self.socket.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            # The process group of this Firefox only (it was started in a session of its own).
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
