# SPDX-License-Identifier: Apache-2.0
"""The page's recovery copy, which survives a killed browser, and the patient list beside the
form."""
import os
import re
import signal
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import EXAMPLE, ROOT, start_chromium
from test_web import choice_dialog, choose, open_file, results, type_into, wait_download

LIST_RECOVERY_COPIES = """
const done = arguments[arguments.length - 1];
navigator.storage.getDirectory()
  .then((root) => root.getDirectoryHandle('recovery'))
  .then(async (folder) => { const names = []; for await (const name of folder.keys()) names.push(name); return names; })
  .catch(() => [])
  .then(done);
"""


def recovery_copies(browser):
    return browser.execute_async_script(LIST_RECOVERY_COPIES)


def browser_process(driver):
    """The pid of the Chromium that chromedriver started (its child)."""
    parent = driver.service.process.pid
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == parent:
            return int(entry)
    raise AssertionError("chromedriver has no browser process")


def test_an_edit_survives_a_killed_browser_and_is_recovered(site_url, downloads, profile, tmp_path):
    first = start_chromium(site_url, downloads, profile, pickers=False)
    try:
        open_file(first, EXAMPLE)
        age = first.find_element(By.CSS_SELECTOR, "input[name=age]")
        type_into(age, "36")
        age.send_keys(Keys.TAB)
        # Asked once, beside the form; nothing is kept before the answer.
        WebDriverWait(first, 10).until(lambda d: d.find_element(By.ID, "recovery-ask").is_displayed())
        assert recovery_copies(first) == []
        first.find_element(By.ID, "recovery-keep").click()
        WebDriverWait(first, 10).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-recovery") == "written")
        assert len(recovery_copies(first)) == 1
        # A change typed but not committed is not in the copy, and the copy changes no undo step.
        undo_text = first.find_element(By.ID, "undo").get_attribute("aria-label")
        type_into(first.find_element(By.CSS_SELECTOR, "input[name=age]"), "37")
        time.sleep(2.5)
        assert first.find_element(By.ID, "undo").get_attribute("aria-label") == undo_text
        os.kill(browser_process(first), signal.SIGKILL)
    finally:
        try:
            first.quit()
        except Exception:  # the browser is gone; chromedriver only has to end
            first.service.stop()

    second = start_chromium(site_url, downloads, profile, pickers=False)
    try:
        title, buttons = choice_dialog(second)
        assert (title, buttons) == ("Recover unsaved changes", ["Recover", "Discard", "Keep for Later"])
        question = second.find_element(By.ID, "choice-question").text
        assert re.search(r"families\.txt had unsaved changes\..*A recovery copy from .* holds 8 patients\.",
                         question, re.S), question
        choose(second, "Recover")
        WebDriverWait(second, 10).until(lambda d: d.title == "families.txt (modified) - Corvane")
        assert second.find_element(By.CSS_SELECTOR, "input[name=age]").get_attribute("value") == "36"
        expected = EXAMPLE.read_bytes().replace(b"YoungW-01\t34\t", b"YoungW-01\t36\t", 1)
        second.find_element(By.ID, "save-file").click()
        assert wait_download(downloads, "families.txt").read_bytes() == expected
        # Saved: the copy is gone.
        WebDriverWait(second, 10).until(lambda d: recovery_copies(d) == [])
        # So it is when the changes are discarded.
        type_into(second.find_element(By.CSS_SELECTOR, "input[name=age]"), "38")
        second.find_element(By.CSS_SELECTOR, "input[name=age]").send_keys(Keys.TAB)
        WebDriverWait(second, 10).until(lambda d: len(recovery_copies(d)) == 1)
        second.find_element(By.ID, "new-file").click()
        choice_dialog(second)
        choose(second, "Discard")
        WebDriverWait(second, 10).until(lambda d: recovery_copies(d) == [])
    finally:
        second.quit()


def list_rows(browser):
    return browser.execute_script(
        "return Array.from(document.querySelectorAll('#patient-list-rows tr[data-index]'),"
        " (tr) => Array.from(tr.cells, (td) => td.textContent));")


def current_row(browser):
    return browser.execute_script(
        "const tr = document.querySelector('#patient-list-rows tr.current'); return tr ? tr.cells[0].textContent : null;")


def test_the_patient_list_opens_follows_and_searches_by_mouse_and_keyboard(browser):
    count = open_file(browser, EXAMPLE)
    headers = [th.text for th in browser.find_elements(By.CSS_SELECTOR, "#patient-list-head th")]
    assert headers == ["No.", "Patient Id", "Age", "10-year risk"]
    ids = [line.split(b"\t")[0].decode() for line in EXAMPLE.read_bytes().splitlines()[2:]]
    ages = [line.split(b"\t")[1].decode() for line in EXAMPLE.read_bytes().splitlines()[2:]]
    assert list_rows(browser) == [[str(n + 1), ids[n], ages[n], ""] for n in range(count)]
    assert current_row(browser) == "1"

    # A click opens; the 10-year risk calculated in this session is shown as the Risks dialog does.
    browser.find_element(By.CSS_SELECTOR, "#patient-list-rows tr[data-index='2'] td:nth-child(3)").click()
    assert browser.find_element(By.ID, "patient-number").get_attribute("value") == "3"
    browser.find_element(By.ID, "calculate").click()
    risk = list_rows(browser)[2][3]
    assert re.fullmatch(r"\d+\.\d{3}%", risk), risk
    assert abs(float(risk[:-1]) - float(results(browser)["risk10"].strip().rstrip("%"))) < 0.01

    # Down and Return from the row with the focus.
    browser.find_element(By.CSS_SELECTOR, "#patient-list-rows tr[data-index='2'] button").click()
    focused = browser.switch_to.active_element
    assert focused.text == ids[2]
    focused.send_keys(Keys.ARROW_DOWN)
    focused = browser.switch_to.active_element
    assert focused.text == ids[3]
    assert browser.find_element(By.ID, "patient-number").get_attribute("value") == "3"
    focused.send_keys(Keys.ENTER)
    assert browser.find_element(By.ID, "patient-number").get_attribute("value") == "4"
    assert current_row(browser) == "4"

    # The list follows the form's moves and a sort (the numbers change with the order).
    browser.find_element(By.ID, "last-patient").click()
    assert current_row(browser) == str(count)
    browser.find_element(By.ID, "sort-patients").click()
    number = browser.find_element(By.ID, "patient-number").get_attribute("value")
    assert current_row(browser) == number
    assert [row[1] for row in list_rows(browser)] == sorted(ids)

    # Search as you type, any case; Return opens the first that matches.
    search = browser.find_element(By.ID, "list-search")
    search.send_keys("A")
    assert [row[1] for row in list_rows(browser)] == sorted(i for i in ids if "a" in i.lower())
    search.send_keys("sHK", Keys.ENTER)
    assert browser.find_element(By.CSS_SELECTOR, "input[name=id]").get_attribute("value") == "Ashk-03"


def test_the_patient_list_is_a_button_away_on_a_smaller_screen_and_passes_the_audit(browser):
    open_file(browser, EXAMPLE)
    axe = ROOT / "build-web" / "axe" / "node_modules" / "axe-core" / "axe.min.js"
    assert axe.exists(), "scripts/test.sh installs axe-core into build-web/axe"
    browser.execute_script(axe.read_text())
    report = browser.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run('#patient-list', {resultTypes: ['violations']}).then((r) => done(r.violations));")
    assert [(v["id"], [n["target"] for n in v["nodes"]][:3]) for v in report] == []

    browser.set_window_size(1000, 900)
    assert not browser.find_element(By.ID, "patient-list").is_displayed()
    toggle = browser.find_element(By.ID, "show-list")
    toggle.click()
    assert toggle.get_attribute("aria-expanded") == "true"
    assert browser.find_element(By.ID, "patient-list").is_displayed()
    assert browser.switch_to.active_element.get_attribute("id") == "list-search"
    assert len(list_rows(browser)) == 8
