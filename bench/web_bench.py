# SPDX-License-Identifier: Apache-2.0
"""The web edition's figures beside their goals, in one run: page ready, Calculate Risk on the
largest example family, the risk file of PATIENTS in the page against corvane-cli batch --jobs 1,
and the size of the site. Usage: web_bench.py SITE CORVANE_CLI PATIENTS EXAMPLE PATIENT_NO."""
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

# Absolute paths: the file input takes no other.
site, cli, patients, example = (pathlib.Path(a).resolve() for a in sys.argv[1:5])
family = int(sys.argv[5])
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


def ready():
    driver.get(url)
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready"))
    return driver.execute_script("return performance.now()")


def open_file(path):
    count = int(path.read_text().split()[1])
    driver.find_element(By.ID, "open-file").send_keys(str(path))
    WebDriverWait(driver, 120).until(lambda d: d.find_element(By.ID, "patient-count").text == f"of {count}")


readies = [ready() for _ in range(5)]
open_file(example)
field = driver.find_element(By.ID, "patient-number")
field.send_keys(Keys.CONTROL, "a")
field.send_keys(str(family), Keys.ENTER)
calculations = [driver.execute_script(
    "const t = performance.now(); document.getElementById('calculate').click(); return performance.now() - t;")
    for _ in range(11)]

open_file(patients)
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


def cli_risk_file():
    start = time.monotonic()
    subprocess.run([str(cli), "batch", "--jobs", "1", "-o", str(work / "risks.txt"), str(patients)], check=True,
                   capture_output=True)
    return time.monotonic() - start


# Turn about, so that the load of a shared machine weighs on both alike.
page_runs, cli_runs = [], []
for _ in range(RUNS):
    page_runs.append(page_risk_file())
    cli_runs.append(cli_risk_file())
driver.quit()
same = (work / "risks.txt").read_bytes() == target.read_bytes()
shutil.rmtree(work, ignore_errors=True)
page_seconds = statistics.median(seconds for seconds, _ in page_runs)
cli_seconds = statistics.median(cli_runs)
parts = {name: statistics.median(timings[name] for _, timings in page_runs) for name in PARTS}
size = sum(f.stat().st_size for f in site.iterdir() if f.is_file())
shutil.rmtree(downloads, ignore_errors=True)
shutil.rmtree(profile, ignore_errors=True)

print(f"page ready            median {statistics.median(readies):7.0f} ms   goal <= 1000 ms")
print(f"Calculate Risk        median {statistics.median(calculations):7.1f} ms   goal <= 50 ms"
      f"   (example patient {family})")
print(f"risk file in the page median {page_seconds:7.2f} s    corvane-cli batch --jobs 1 {cli_seconds:.2f} s"
      f"   ratio {page_seconds / cli_seconds:.2f}   goal <= 3   same bytes: {same}   ({RUNS} runs each)")
print("  in the page (ms, medians): " + ", ".join(f"{name} {parts[name]:.0f}" for name in PARTS))
print(f"  the first run alone: {page_runs[0][0]:.2f} s, ratio {page_runs[0][0] / cli_seconds:.2f}; in the page (ms): "
      + ", ".join(f"{name} {page_runs[0][1][name]:.0f}" for name in PARTS))
print(f"build-web/site               {size / 1e6:7.2f} MB   goal <= 3 MB")
