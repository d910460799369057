"""The web edition in a real headless Chromium: the same texts as corvane-cli, refused entries,
the risk file, the family tree, accessibility and privacy."""
import json
import pathlib
import re
import subprocess
import time
import urllib.parse

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import CLI, DATA, EXAMPLE, ROOT

RESULT_KEYS = ["risk10", "risk10Population", "lifetimeRisk", "lifetimeRiskPopulation", "noBrca", "brca1",
               "brca2", "noBrcaPopulation", "brca1Population", "brca2Population"]


def cli(*args):
    return subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True, check=False)


def open_file(browser, path):
    count = int(path.read_text().split()[1])
    browser.find_element(By.ID, "open-file").send_keys(str(path))
    WebDriverWait(browser, 20).until(
        lambda d: d.find_element(By.ID, "patient-count").text == f"of {count}")
    return count


def go_to(browser, number):
    field = browser.find_element(By.ID, "patient-number")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(str(number), Keys.ENTER)


def results(browser):
    return {element.get_attribute("data-result"): element.text
            for element in browser.find_elements(By.CSS_SELECTOR, "[data-result]")}


def message(browser):
    return browser.find_element(By.ID, "message").text


def test_every_example_patient_has_the_command_lines_ten_texts(browser):
    count = open_file(browser, EXAMPLE)
    for number in range(1, count + 1):
        go_to(browser, number)
        browser.find_element(By.ID, "calculate").click()
        expected = cli("evaluate", "--json", "-p", number, EXAMPLE)
        assert expected.returncode == 0, expected.stderr
        texts = json.loads(expected.stdout)["texts"]
        shown = results(browser)
        for key in RESULT_KEYS:
            # The dialog's texts may begin with a space (" 5.00%"); the page keeps it.
            assert shown[key].strip() == texts[key].strip(), (number, key)
        assert message(browser) == ""


def test_a_refused_entry_shows_its_message_and_no_results(browser):
    open_file(browser, EXAMPLE)
    browser.find_element(By.ID, "calculate").click()
    assert results(browser)["risk10"] != ""
    age = browser.find_element(By.CSS_SELECTOR, "input[name=age]")
    age.send_keys(Keys.CONTROL, "a")
    age.send_keys("4x")
    browser.find_element(By.ID, "calculate").click()
    assert message(browser) != ""
    assert browser.find_element(By.ID, "message").get_attribute("role") == "alert"
    assert all(text == "" for text in results(browser).values())
    assert not browser.find_element(By.ID, "results").is_displayed()


def test_a_refused_evaluation_shows_the_command_lines_reason(browser):
    path = DATA / "impossible_values.txt"
    open_file(browser, path)
    go_to(browser, 2)
    browser.find_element(By.ID, "calculate").click()
    refused = cli("evaluate", "--json", "-p", 2, path)
    assert refused.returncode != 0
    reason = refused.stderr.split("cannot be evaluated: ", 1)[1].strip()
    assert message(browser) == "Her risks cannot be calculated: " + reason
    assert all(text == "" for text in results(browser).values())


def test_the_risk_file_is_the_command_lines_byte_for_byte(browser, downloads, tmp_path):
    open_file(browser, EXAMPLE)
    browser.find_element(By.ID, "risk-file").click()
    target = downloads / "risks.txt"
    deadline = time.time() + 60
    while not target.exists() and time.time() < deadline:
        time.sleep(0.2)
    assert target.exists()
    expected = tmp_path / "risks.txt"
    batch = cli("batch", "-o", expected, EXAMPLE)
    assert batch.returncode == 0, batch.stderr
    assert target.read_bytes() == expected.read_bytes()


def largest_family(tmp_path):
    """The example patient with the most persons in her exported pedigree, and the numbers of
    her female and male relatives (herself included; not the partners and other parents that
    the pedigree adds to connect them)."""
    best = (0, 0, 0, 0)
    count = int(EXAMPLE.read_text().split()[1])
    for number in range(1, count + 1):
        out = tmp_path / f"{number}.ped"
        exported = cli("export", "-f", "ped", "-p", number, EXAMPLE, out)
        assert exported.returncode == 0, exported.stderr
        people = [line.split() for line in out.read_text().splitlines() if line and not line.startswith("#")]
        relatives = [person for person in people if not re.search(r"Pt$|^PHSMo$|^MHSFa$", person[1])]
        females = sum(1 for person in relatives if person[4] == "2")
        best = max(best, (len(people), number, females, len(relatives) - females))
    return best[1], best[2], best[3]


def test_every_relative_of_the_largest_family_has_a_symbol_in_the_tree(browser, tmp_path):
    number, females, males = largest_family(tmp_path)
    open_file(browser, EXAMPLE)
    go_to(browser, number)
    tree = browser.find_element(By.ID, "tree")
    assert len(tree.find_elements(By.CSS_SELECTOR, "svg ellipse")) == females
    assert len(tree.find_elements(By.CSS_SELECTOR, "svg rect[x]")) >= males


def test_the_accessibility_audit_finds_nothing_serious(browser):
    axe = ROOT / "build-web" / "axe" / "node_modules" / "axe-core" / "axe.min.js"
    assert axe.exists(), "scripts/test.sh installs axe-core into build-web/axe"
    open_file(browser, EXAMPLE)
    browser.find_element(By.ID, "calculate").click()
    # The page's policy admits only its own scripts: the audit is injected through the driver.
    browser.execute_script(axe.read_text())
    report = browser.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations));")
    serious = [(v["id"], v["impact"], [n["target"] for n in v["nodes"]][:3]) for v in report
               if v["impact"] in ("serious", "critical")]
    assert serious == []


def test_the_page_asks_nothing_of_any_other_origin(browser, site_url):
    open_file(browser, EXAMPLE)
    browser.find_element(By.ID, "calculate").click()
    browser.find_element(By.ID, "risk-file").click()
    time.sleep(1)
    origin = urllib.parse.urlsplit(site_url)
    requested = []
    for entry in browser.get_log("performance"):
        event = json.loads(entry["message"])["message"]
        # What the page and its worker asked for; the browser's own start page is not ours.
        if event["method"] == "Network.requestWillBeSent" and event["params"].get("documentURL", "").startswith(
                site_url):
            requested.append(event["params"]["request"]["url"])
    assert requested, "the network log is empty"
    outside = [url for url in requested
               if not url.startswith(("data:", "blob:"))
               and urllib.parse.urlsplit(url)[:2] != origin[:2]]
    assert outside == []
    assert browser.get_cookies() == []
