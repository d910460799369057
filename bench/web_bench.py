# SPDX-License-Identifier: Apache-2.0
"""The web edition's figures beside their goals, in one run: page ready (from the server, then from
the service worker's cache), Calculate Risk on the largest example family, the risk file of each
PATIENTS file in the page against corvane-cli batch --jobs 1, and the size of the site.
Usage: web_bench.py SITE CORVANE_CLI EXAMPLE PATIENT_NO PATIENTS[:GOAL] [PATIENTS[:GOAL] ...]
(GOAL: the largest ratio allowed, 3 when not given)."""
import functools
import http.server
import importlib.util
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# The page's own times of the risk file's parts (app.js, riskFileTimings): the list's compact
# records made for the workers, handing them over, the slowest worker's evaluation, its answer's
# way back, the download started, and all of it from the click.
PARTS = ["records", "post", "evaluate", "lastResult", "download", "total"]
RUNS = 5
# Runs of a list of 50,000 patients or more: fewer, each takes long.
LONG_RUNS = 3

# Absolute paths: the file input takes no other.
site, cli, example = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
family = int(sys.argv[4])
lists = []
for argument in sys.argv[5:]:
    path, _, goal = argument.partition(":")
    lists.append((pathlib.Path(path).resolve(), float(goal or 3)))
root = pathlib.Path(__file__).resolve().parents[1]
module_spec = importlib.util.spec_from_file_location("serve", root / "web" / "serve.py")
serve = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(serve)


class QuietHandler(serve.Handler):
    def log_message(self, *args):
        pass


handler = functools.partial(QuietHandler, directory=str(site))
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
url = f"http://127.0.0.1:{server.server_address[1]}/"

downloads = pathlib.Path(tempfile.mkdtemp(prefix="corvane-bench-"))
profile = tempfile.mkdtemp(prefix="corvane-bench-profile-")
options = webdriver.ChromeOptions()
for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=1280,1000"]:
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
# The risk file as a download, as every browser can save it: without the File System Access API's
# picker, which would wait for a user to choose where.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                       {"source": "delete window.showOpenFilePicker; delete window.showSaveFilePicker;"})
# The moment the page says it is ready, noted by the page itself: WebDriver's polling would add up
# to half a second.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
new MutationObserver((changes, observer) => {
  if (document.body && document.body.dataset.ready) {
    window.corvaneReadyAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-ready']});"""})


def ready():
    """ms from the navigation's start to the page ready, and whether the service worker served it."""
    driver.get(url)
    WebDriverWait(driver, 30, poll_frequency=0.05).until(lambda d: d.execute_script("return window.corvaneReadyAt"))
    return driver.execute_script("return [window.corvaneReadyAt, navigator.serviceWorker.controller !== null]")


def open_file(path):
    count = int(path.read_text().split()[1])
    driver.find_element(By.ID, "open-file").send_keys(str(path))
    WebDriverWait(driver, 120).until(lambda d: d.find_element(By.ID, "patient-count").text == f"of {count}")


readies = [ready() for _ in range(6)]
# The first load comes from the server and installs the service worker; the service worker serves
# the next ones once it is active.
first_ready = readies[0][0]
cached = [ms for ms, served in readies[1:] if served]
# Where a cached start's time goes: the page's document, its engine's files and the rest (compiling
# the engine, building the form, the first patient).
start_parts = driver.execute_script("""
const nav = performance.getEntriesByType('navigation')[0];
const engine = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/corvane.wasm'));
return {document: nav.responseEnd, scripts: nav.domContentLoadedEventEnd,
        engineFetched: engine ? engine.responseEnd : NaN, ready: window.corvaneReadyAt};""")
open_file(example)
field = driver.find_element(By.ID, "patient-number")
field.send_keys(Keys.CONTROL, "a")
field.send_keys(str(family), Keys.ENTER)
calculations = [driver.execute_script(
    "const t = performance.now(); document.getElementById('calculate').click(); return performance.now() - t;")
    for _ in range(11)]

target = downloads / "risks.txt"
work = pathlib.Path(tempfile.mkdtemp(prefix="corvane-bench-cli-"))


def page_risk_file():
    """Seconds from the click to the whole download on disk, and the page's times of the parts."""
    target.unlink(missing_ok=True)
    start = time.monotonic()
    # Clicked by a script, as Calculate Risk is above: WebDriver's own click adds 50-100 ms of its
    # checks before the page sees it.
    driver.execute_script("document.getElementById('risk-file').click()")
    # Chromium writes risks.txt.crdownload and renames it when the download is complete.
    while not target.exists():
        time.sleep(0.01)
    return time.monotonic() - start, driver.execute_script("return riskFileTimings")


def cli_risk_file(patients):
    start = time.monotonic()
    subprocess.run([str(cli), "batch", "--jobs", "1", "-o", str(work / "risks.txt"), str(patients)], check=True,
                   capture_output=True)
    return time.monotonic() - start


risk_files = []
for patients, goal in lists:
    open_file(patients)
    runs = LONG_RUNS if int(patients.read_text().split()[1]) >= 50000 else RUNS
    # Turn about, so that the load of a shared machine weighs on both alike.
    page_runs, cli_runs = [], []
    for _ in range(runs):
        page_runs.append(page_risk_file())
        cli_runs.append(cli_risk_file(patients))
    same = (work / "risks.txt").read_bytes() == target.read_bytes()
    risk_files.append((patients, goal, runs, page_runs, cli_runs, same))
driver.quit()
shutil.rmtree(work, ignore_errors=True)
size = sum(f.stat().st_size for f in site.iterdir() if f.is_file())
shutil.rmtree(downloads, ignore_errors=True)
shutil.rmtree(profile, ignore_errors=True)

print(f"page ready, server    first   {first_ready:7.0f} ms   goal <= 1000 ms")
print(f"page ready, cached    median  {statistics.median(cached) if cached else float('nan'):7.0f} ms"
      f"   goal <= 500 ms   ({len(cached)} loads from the service worker's cache)")
print("  the last cached start (ms from navigation): " + ", ".join(
    f"{name} {start_parts[name]:.0f}" for name in ["document", "scripts", "engineFetched", "ready"]))
print(f"Calculate Risk        median {statistics.median(calculations):7.1f} ms   goal <= 50 ms"
      f"   (example patient {family})")
for patients, goal, runs, page_runs, cli_runs, same in risk_files:
    count = int(patients.read_text().split()[1])
    page_seconds = statistics.median(seconds for seconds, _ in page_runs)
    cli_seconds = statistics.median(cli_runs)
    parts = {name: statistics.median(timings[name] for _, timings in page_runs) for name in PARTS}
    print(f"risk file of {count} patients in the page median {page_seconds:.2f} s   corvane-cli batch --jobs 1 "
          f"{cli_seconds:.2f} s   ratio {page_seconds / cli_seconds:.2f}   goal <= {goal:g}   same bytes: {same}"
          f"   ({runs} runs each)")
    print("  in the page (ms, medians): " + ", ".join(f"{name} {parts[name]:.0f}" for name in PARTS))
    print(f"  the first run alone: {page_runs[0][0]:.2f} s, ratio {page_runs[0][0] / cli_seconds:.2f}; "
          "in the page (ms): " + ", ".join(f"{name} {page_runs[0][1][name]:.0f}" for name in PARTS))
print(f"build-web/site               {size / 1e6:7.2f} MB   goal <= 3 MB")
