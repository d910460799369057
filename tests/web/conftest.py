# SPDX-License-Identifier: Apache-2.0
"""Fixtures of the web edition's browser tests: the built site served on 127.0.0.1 and a fresh
headless Chromium driven through chromedriver."""
import functools
import http.server
import importlib.util
import os
import pathlib
import shutil
import tempfile
import threading

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("CORVANE_WEB_SITE", ROOT / "build-web" / "site"))
CLI = pathlib.Path(os.environ.get("CORVANE_CLI", ROOT / "build" / "bin" / "corvane-cli"))
EXAMPLE = ROOT / "examples" / "families.txt"
DATA = ROOT / "tests" / "data"

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-dev-shm-usage"]


def _serve_module():
    module_spec = importlib.util.spec_from_file_location("corvane_serve", ROOT / "web" / "serve.py")
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


@pytest.fixture(scope="session")
def site_url():
    if not (SITE / "corvane.wasm").exists():
        pytest.fail(f"{SITE} holds no web edition: run scripts/web.sh first")
    handler = functools.partial(_serve_module().Handler, directory=str(SITE))
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{server.server_address[1]}/"
    server.shutdown()
    server.server_close()


@pytest.fixture()
def downloads():
    folder = tempfile.mkdtemp(prefix="corvane-downloads-")
    yield pathlib.Path(folder)
    shutil.rmtree(folder, ignore_errors=True)


# Without the File System Access API's pickers, as in Firefox and Safari: every file is saved as
# a download. The tests of saving in place keep them (picking_browser) and hand the page a file
# of the origin private file system in their place.
NO_PICKERS = "delete window.showOpenFilePicker; delete window.showSaveFilePicker;"


def start_chromium(site_url, downloads, profile, pickers):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS:
        options.add_argument(flag)
    options.add_argument(f"--user-data-dir={profile}")
    options.add_argument("--window-size=1280,1000")
    options.add_experimental_option("prefs", {"download.default_directory": str(downloads),
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    if not pickers:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_PICKERS})
    driver.get(site_url)
    WebDriverWait(driver, 30).until(
        lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")
    return driver


@pytest.fixture()
def profile():
    folder = tempfile.mkdtemp(prefix="corvane-chromium-")
    yield pathlib.Path(folder)
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture()
def browser(site_url, downloads, profile):
    driver = start_chromium(site_url, downloads, profile, pickers=False)
    yield driver
    driver.quit()


@pytest.fixture()
def picking_browser(site_url, downloads, profile):
    driver = start_chromium(site_url, downloads, profile, pickers=True)
    yield driver
    driver.quit()
