# SPDX-License-Identifier: Apache-2.0
"""The web edition in a real headless Chromium: the same texts as corvane-cli, refused entries,
the risk file, the family tree, accessibility and privacy."""
import json
import pathlib
import re
import subprocess
import time
import urllib.parse
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import CLI, DATA, EXAMPLE, ROOT

RESULT_KEYS = ["risk10", "risk10Population", "lifetimeRisk", "lifetimeRiskPopulation", "noBrca", "brca1",
               "brca2", "noBrcaPopulation", "brca1Population", "brca2Population"]


def cli(*args):
    return subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True, check=False)


def open_file(browser, path):
    count = int(path.read_bytes().split()[1])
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


def test_a_long_list_is_shared_out_and_joined_in_order_and_cancel_stops(browser, downloads, tmp_path):
    # Enough patients for four workers, each id its own so that lines out of order would show.
    records = EXAMPLE.read_text().splitlines()[2:]
    count = 4200
    lines = [f"P{n:05d}\t" + records[n % len(records)].split("\t", 1)[1] for n in range(count)]
    many = tmp_path / "many.txt"
    many.write_text(f"v6\n{count}\n" + "\n".join(lines) + "\n")
    open_file(browser, many)

    # Cancel before any worker can answer: nothing arrives and the button is back.
    browser.execute_script("document.getElementById('risk-file').click();"
                           "document.getElementById('risk-cancel').click();")
    time.sleep(1.5)
    assert list(downloads.iterdir()) == []
    assert browser.find_element(By.ID, "risk-file").is_enabled()
    assert not browser.find_element(By.ID, "progress-panel").is_displayed()

    # An edit of the patient shown, not yet committed, is in the risk file.
    go_to(browser, 1234)
    type_into(browser.find_element(By.CSS_SELECTOR, "input[name=age]"), "51")
    browser.find_element(By.ID, "risk-file").click()
    risks = wait_download(downloads, "risks.txt").read_bytes()
    saved = tmp_path / "saved.txt"
    saved.write_bytes(save(browser, downloads, "many.txt"))
    assert saved.read_bytes().split(b"\n")[1234 + 1].startswith(b"P01233\t51\t")
    expected = tmp_path / "risks.txt"
    batch = cli("batch", "-o", expected, saved)
    assert batch.returncode == 0, batch.stderr
    assert risks == expected.read_bytes()
    assert len(risks.splitlines()) == count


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

    def serious_violations():
        report = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations));")
        return [(v["id"], v["impact"], [n["target"] for n in v["nodes"]][:3]) for v in report
                if v["impact"] in ("serious", "critical")]

    assert serious_violations() == []
    # The results table has no violation at all, whatever its impact.
    report = browser.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run('#results', {resultTypes: ['violations']}).then((r) => done(r.violations));")
    assert [v["id"] for v in report] == []
    # The relatives dialogs too.
    for button in ("affected-cousins", "genetic-testing"):
        browser.find_element(By.ID, button).click()
        assert serious_violations() == [], button
        browser.find_element(By.ID, "dialog-cancel").click()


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


def wait_download(folder, name, timeout=30):
    target = folder / name
    deadline = time.time() + timeout
    while time.time() < deadline:
        # Chromium writes to a .crdownload file and renames it when the download is complete.
        if target.exists() and not list(folder.glob("*.crdownload")):
            return target
        time.sleep(0.1)
    raise AssertionError(f"no download {name} in {list(folder.iterdir())}")


def type_into(element, text):
    element.send_keys(Keys.CONTROL, "a")
    element.send_keys(text)


def dialog_field(browser, name):
    """A field of the open relatives dialog by the name a screen reader says."""
    for element in browser.find_elements(By.CSS_SELECTOR, "#relatives-dialog input"):
        if (element.get_attribute("aria-label") or "") == name:
            return element
    raise AssertionError(f"no field '{name}' in the dialog")


def dialog_open(browser):
    return browser.find_element(By.ID, "relatives-dialog").get_attribute("open") is not None


def save(browser, downloads, name="families.txt"):
    browser.find_element(By.ID, "save-file").click()
    saved = wait_download(downloads, name)
    data = saved.read_bytes()
    saved.unlink()
    return data


def test_fields_have_the_names_the_window_gives_them(browser):
    """The core names every field, on the form and in each dialog, one name per field."""
    open_file(browser, EXAMPLE)
    assert browser.find_element(By.ID, "field-age").get_attribute("aria-label") == "Personal factors, woman's age"
    for button in ("affected-nieces", "affected-cousins", "half-sisters", "genetic-testing"):
        browser.find_element(By.ID, button).click()
        names = [element.get_attribute("aria-label") or ""
                 for element in browser.find_elements(By.CSS_SELECTOR, "#relatives-dialog input")]
        assert names and "" not in names and len(set(names)) == len(names), (button, names)
        browser.find_element(By.ID, "dialog-cancel").click()
    browser.find_element(By.ID, "genetic-testing").click()
    assert dialog_field(browser, "Maternal aunt 2, BRCA1").get_attribute("type") == "radio"
    browser.find_element(By.ID, "dialog-cancel").click()


def test_the_relatives_dialogs_edit_the_record_through_the_core(browser, downloads, tmp_path):
    open_file(browser, EXAMPLE)
    untouched = save(browser, downloads)
    assert untouched == EXAMPLE.read_bytes()

    # Cancel stores nothing.
    browser.find_element(By.ID, "affected-cousins").click()
    assert dialog_open(browser)
    assert browser.find_element(By.ID, "dialog-title").text == "Cousin data"
    type_into(dialog_field(browser, "Paternal uncle, number of daughters"), "1")
    browser.find_element(By.ID, "dialog-cancel").click()
    assert not dialog_open(browser)
    assert save(browser, downloads) == untouched

    # A fourth sister opens "Extra relatives"; a count outside 0..7 is refused in the dialog.
    sisters = browser.find_element(By.CSS_SELECTOR, "input[name=sisters_count]")
    type_into(sisters, "4")
    assert dialog_open(browser)
    type_into(dialog_field(browser, "Sisters, number"), "9")
    browser.find_element(By.ID, "dialog-ok").click()
    assert dialog_open(browser)
    assert browser.find_element(By.ID, "dialog-message").text != ""
    type_into(dialog_field(browser, "Sisters, number"), "4")
    dialog_field(browser, "Sisters, sister 4, breast cancer").click()
    type_into(dialog_field(browser, "Sisters, sister 4, age"), "39")
    browser.find_element(By.ID, "dialog-ok").click()
    assert not dialog_open(browser)
    assert sisters.get_attribute("value") == "4"

    # Half-sisters and genetic tests.
    browser.find_element(By.ID, "half-sisters").click()
    type_into(dialog_field(browser, "Maternal half-sisters, number"), "1")
    dialog_field(browser, "Maternal half-sisters, half-sister 1, breast cancer").click()
    type_into(dialog_field(browser, "Maternal half-sisters, half-sister 1, age"), "44")
    browser.find_element(By.ID, "dialog-ok").click()
    assert not dialog_open(browser)
    browser.find_element(By.ID, "genetic-testing").click()
    browser.find_element(By.CSS_SELECTOR, "#relatives-dialog input[name=dialog-field-1][value='2']").click()
    browser.find_element(By.ID, "dialog-ok").click()
    assert not dialog_open(browser)

    browser.find_element(By.ID, "calculate").click()
    shown = results(browser)
    edited = tmp_path / "edited.txt"
    edited.write_bytes(save(browser, downloads))
    assert edited.read_bytes() != untouched
    expected = cli("evaluate", "--json", "-p", 1, edited)
    assert expected.returncode == 0, expected.stderr
    texts = json.loads(expected.stdout)["texts"]
    assert {key: shown[key].strip() for key in RESULT_KEYS} == {key: texts[key].strip() for key in RESULT_KEYS}
    before = json.loads(cli("evaluate", "--json", "-p", 1, EXAMPLE).stdout)["texts"]
    assert texts["brca1"] != before["brca1"]


def test_moving_finding_adding_removing_and_sorting(browser):
    count = open_file(browser, EXAMPLE)
    number = browser.find_element(By.ID, "patient-number")
    patient_id = browser.find_element(By.CSS_SELECTOR, "input[name=id]")
    browser.find_element(By.ID, "last-patient").click()
    assert (number.get_attribute("value"), patient_id.get_attribute("value")) == (str(count), "OvCa-08")
    browser.find_element(By.ID, "previous-patient").click()
    assert patient_id.get_attribute("value") == "Bilat-07"
    browser.find_element(By.ID, "first-patient").click()
    browser.find_element(By.ID, "next-patient").click()
    assert patient_id.get_attribute("value") == "Brca1Fam-02"
    # Find as you type: substring, any case.
    browser.find_element(By.ID, "find").send_keys("wIDE")
    assert patient_id.get_attribute("value") == "Wide-05"
    browser.find_element(By.ID, "add-patient").click()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count + 1}"
    browser.find_element(By.ID, "remove-patient").click()
    alert = browser.switch_to.alert
    assert "remove" in alert.text.lower()
    alert.accept()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count}"
    browser.find_element(By.ID, "sort-patients").click()
    browser.find_element(By.ID, "first-patient").click()
    assert patient_id.get_attribute("value") == "Ashk-03"
    assert "(modified)" in browser.find_element(By.ID, "document-name").text


def test_export_and_import_pedigree_go_through_the_core(browser, downloads, tmp_path):
    count = open_file(browser, EXAMPLE)
    go_to(browser, 5)
    browser.find_element(By.ID, "export-pedigree").click()
    exported = wait_download(downloads, "families-Wide-05.txt")
    expected = tmp_path / "expected.txt"
    done = cli("export", "-f", "canrisk", "-p", 5, EXAMPLE, expected)
    assert done.returncode == 0, done.stderr
    assert exported.read_bytes() == expected.read_bytes()

    # What a format cannot hold is listed.
    browser.find_element(By.CSS_SELECTOR, "#export-format option[value=ped]").click()
    browser.find_element(By.ID, "export-pedigree").click()
    wait_download(downloads, "families-Wide-05.ped")
    assert "was written as a PED file" in message(browser)

    # Importing lists what the record cannot hold and asks first.
    browser.find_element(By.ID, "import-file").send_keys(str(exported))
    WebDriverWait(browser, 10).until(lambda d: d.switch_to.alert)
    assert "Not everything fits the patient record" in browser.switch_to.alert.text
    browser.switch_to.alert.accept()
    WebDriverWait(browser, 20).until(lambda d: d.find_element(By.ID, "patient-count").text == f"of {count + 1}")
    assert browser.find_element(By.ID, "patient-number").get_attribute("value") == str(count + 1)
    assert "(modified)" in browser.find_element(By.ID, "document-name").text
    # Undo takes the whole import back, to the file as it was opened.
    undo = browser.find_element(By.ID, "undo")
    assert undo.get_attribute("aria-label") == "Undo importing families-Wide-05.txt"
    undo.click()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count}"
    assert "(modified)" not in browser.find_element(By.ID, "document-name").text


def test_the_report_is_the_printed_page(browser):
    open_file(browser, EXAMPLE)
    go_to(browser, 5)
    browser.find_element(By.ID, "calculate").click()
    report = browser.find_element(By.ID, "report")
    svg = report.get_attribute("innerHTML")
    assert svg.startswith("<svg")
    assert "Wide-05" in svg and "families.txt" in svg
    assert not report.is_displayed()
    browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        assert report.is_displayed()
        assert not browser.find_element(By.ID, "form").is_displayed()
        assert not browser.find_element(By.ID, "calculate").is_displayed()
    finally:
        browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    # A new evaluation is needed once the form changes.
    age = browser.find_element(By.CSS_SELECTOR, "input[name=age]")
    type_into(age, "41")
    browser.find_element(By.ID, "patient-number").click()
    assert report.get_attribute("innerHTML") == ""


def test_leaving_with_unsaved_changes_asks_first(browser, downloads):
    # The browser shows its own prompt when the page's beforeunload handler cancels the event;
    # headless Chromium does not show it, so the handler's answer is what is checked.
    leaving = ("const event = new Event('beforeunload', {cancelable: true});"
               "window.dispatchEvent(event); return event.defaultPrevented;")
    open_file(browser, EXAMPLE)
    assert browser.execute_script(leaving) is False
    type_into(browser.find_element(By.CSS_SELECTOR, "input[name=age]"), "41")
    assert "(modified)" in browser.find_element(By.ID, "document-name").text
    assert browser.execute_script(leaving) is True
    save(browser, downloads)
    assert browser.execute_script(leaving) is False


def test_a_phone_wide_page_needs_no_sideways_scrolling(browser):
    open_file(browser, EXAMPLE)
    browser.set_window_size(360, 800)
    width = browser.execute_script("return window.innerWidth")
    assert browser.execute_script("return document.documentElement.scrollWidth") <= width
    browser.find_element(By.ID, "calculate").click()
    assert results(browser)["risk10"] != ""


def test_the_age_asked_after_ovarian_is_a_dialog_of_the_page(browser):
    open_file(browser, EXAMPLE)
    shown = "return document.getElementById('field-mother_age_at_ovarian_cancer').value"
    browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_ovary]").click()
    assert dialog_open(browser)
    assert browser.find_element(By.ID, "dialog-title").text == "Age at ovarian cancer"
    age = dialog_field(browser, "Age at ovarian cancer")
    type_into(age, "abc")
    age.send_keys(Keys.ENTER)
    assert dialog_open(browser)
    assert browser.find_element(By.ID, "dialog-message").text != ""
    type_into(age, "55")
    age.send_keys(Keys.ENTER)
    assert not dialog_open(browser)
    assert browser.execute_script(shown) == "55"
    # Escape keeps the stored age.
    browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_ovary]").click()
    browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_ovary]").click()
    assert dialog_open(browser)
    type_into(dialog_field(browser, "Age at ovarian cancer"), "61")
    dialog_field(browser, "Age at ovarian cancer").send_keys(Keys.ESCAPE)
    assert not dialog_open(browser)
    assert browser.execute_script(shown) == "55"


def history_buttons(browser):
    """The Undo and Redo buttons as the page shows them: (enabled, accessible name) each."""
    return tuple((button.is_enabled(), button.get_attribute("aria-label"))
                 for button in (browser.find_element(By.ID, "undo"), browser.find_element(By.ID, "redo")))


def press(element, *keys):
    element.send_keys(Keys.CONTROL, *keys)


LEAVING = ("const event = new Event('beforeunload', {cancelable: true});"
           "window.dispatchEvent(event); return event.defaultPrevented;")


def test_undo_and_redo_give_back_the_field_and_the_file_byte_for_byte(browser, downloads):
    open_file(browser, EXAMPLE)
    assert history_buttons(browser) == ((False, "Undo"), (False, "Redo"))
    age = browser.find_element(By.CSS_SELECTOR, "input[name=age]")
    original = age.get_attribute("value")
    type_into(age, "41")
    browser.find_element(By.ID, "patient-number").click()
    assert history_buttons(browser) == ((True, "Undo age of patient 1"), (False, "Redo"))
    edited = save(browser, downloads)
    assert edited != EXAMPLE.read_bytes()

    # Undone from the saved file: modified again; the undone file is the opened one.
    press(age, "z")
    assert age.get_attribute("value") == original
    assert history_buttons(browser) == ((False, "Undo"), (True, "Redo age of patient 1"))
    assert "(modified)" in browser.find_element(By.ID, "document-name").text
    assert browser.execute_script(LEAVING) is True
    assert save(browser, downloads) == EXAMPLE.read_bytes()
    press(age, "y")
    assert age.get_attribute("value") == "41"
    assert save(browser, downloads) == edited

    # Typing not yet committed is undone as one step; undoing back to the saved file clears the
    # modified mark and leaving asks nothing.
    type_into(age, "52")
    assert browser.execute_script(LEAVING) is True
    press(age, "z")
    assert age.get_attribute("value") == "41"
    assert "(modified)" not in browser.find_element(By.ID, "document-name").text
    assert browser.execute_script(LEAVING) is False
    press(age, Keys.SHIFT, "z")
    assert age.get_attribute("value") == "52"
    assert "(modified)" in browser.find_element(By.ID, "document-name").text
    browser.find_element(By.ID, "undo").click()
    assert age.get_attribute("value") == "41"
    assert browser.execute_script(LEAVING) is False
    # The find box keeps the browser's own undo of its typing.
    find = browser.find_element(By.ID, "find")
    find.send_keys("zz")
    press(find, "z")
    assert history_buttons(browser)[1] == (True, "Redo age of patient 1")


def test_a_relatives_dialog_is_one_step_and_cancel_is_none(browser, downloads):
    open_file(browser, EXAMPLE)
    untouched = EXAMPLE.read_bytes()
    for button in ("affected-cousins", "half-sisters"):
        browser.find_element(By.ID, button).click()
        assert dialog_open(browser)
        browser.find_element(By.ID, "dialog-cancel").click()
        assert history_buttons(browser)[0] == (False, "Undo"), button

    sisters = browser.find_element(By.CSS_SELECTOR, "input[name=sisters_count]")
    before = sisters.get_attribute("value")
    type_into(sisters, "4")
    assert dialog_open(browser)
    dialog_field(browser, "Sisters, sister 4, breast cancer").click()
    type_into(dialog_field(browser, "Sisters, sister 4, age"), "39")
    browser.find_element(By.ID, "dialog-ok").click()
    assert not dialog_open(browser)
    (can_undo, undo_text), _ = history_buttons(browser)
    assert can_undo and undo_text.startswith("Undo sisters") and undo_text.endswith(" of patient 1")
    edited = save(browser, downloads)

    browser.find_element(By.ID, "undo").click()
    assert sisters.get_attribute("value") == before
    assert history_buttons(browser) == ((False, "Undo"), (True, "Redo" + undo_text[4:]))
    assert save(browser, downloads) == untouched
    browser.find_element(By.ID, "redo").click()
    assert sisters.get_attribute("value") == "4"
    assert save(browser, downloads) == edited

    # The age asked after a box is ticked: the box and the age are one step.
    browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_ovary]").click()
    type_into(dialog_field(browser, "Age at ovarian cancer"), "55")
    browser.find_element(By.ID, "dialog-ok").click()
    assert history_buttons(browser)[0][1] == "Undo mother of patient 1"
    browser.find_element(By.ID, "undo").click()
    assert not browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_ovary]").is_selected()
    assert save(browser, downloads) == edited
    # While a dialog is open the keys are the dialog's own.
    browser.find_element(By.ID, "genetic-testing").click()
    press(browser.find_element(By.CSS_SELECTOR, "#relatives-dialog input"), "z")
    assert dialog_open(browser)
    browser.find_element(By.ID, "dialog-cancel").click()
    assert sisters.get_attribute("value") == "4"


def test_undo_follows_the_patient_moves_and_the_list_commands(browser):
    count = open_file(browser, EXAMPLE)
    number = browser.find_element(By.ID, "patient-number")
    patient_id = browser.find_element(By.CSS_SELECTOR, "input[name=id]")
    go_to(browser, 3)
    age = browser.find_element(By.CSS_SELECTOR, "input[name=age]")
    original = age.get_attribute("value")
    type_into(age, "63")
    go_to(browser, 5)
    assert patient_id.get_attribute("value") == "Wide-05"
    press(browser.find_element(By.ID, "first-patient"), "z")
    assert (number.get_attribute("value"), age.get_attribute("value")) == ("3", original)
    go_to(browser, 6)
    press(browser.find_element(By.ID, "first-patient"), "y")
    assert (number.get_attribute("value"), age.get_attribute("value")) == ("3", "63")

    ids = [patient_id.get_attribute("value")]
    browser.find_element(By.ID, "add-patient").click()
    assert history_buttons(browser)[0] == (True, f"Undo adding patient {count + 1}")
    browser.find_element(By.ID, "undo").click()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count}"
    assert patient_id.get_attribute("value") == ids[0]

    go_to(browser, 2)
    removed = patient_id.get_attribute("value")
    browser.find_element(By.ID, "remove-patient").click()
    browser.switch_to.alert.accept()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count - 1}"
    browser.find_element(By.ID, "undo").click()
    assert browser.find_element(By.ID, "patient-count").text == f"of {count}"
    assert (number.get_attribute("value"), patient_id.get_attribute("value")) == ("2", removed)

    browser.find_element(By.ID, "sort-patients").click()
    browser.find_element(By.ID, "first-patient").click()
    assert patient_id.get_attribute("value") == "Ashk-03"
    assert history_buttons(browser)[0] == (True, "Undo sorting by ID")
    browser.find_element(By.ID, "undo").click()
    browser.find_element(By.ID, "first-patient").click()
    assert patient_id.get_attribute("value") != "Ashk-03"
    go_to(browser, 3)
    assert (patient_id.get_attribute("value"), age.get_attribute("value")) == ("Ashk-03", "63")


def test_files_come_back_byte_for_byte_and_a_latin1_id_is_shown_found_and_kept(browser, downloads, tmp_path):
    crlf = EXAMPLE.read_bytes().replace(b"\n", b"\r\n")
    latin1 = crlf.replace(b"YoungW-01", b"M\xfcller-01")
    files = {"families.txt": EXAMPLE.read_bytes(), "values.txt": (DATA / "impossible_values.txt").read_bytes(),
             "windows.txt": crlf, "latin1.txt": latin1}
    for name, data in files.items():
        path = tmp_path / name
        path.write_bytes(data)
        open_file(browser, path)
        assert save(browser, downloads, name) == data, name

    # Shown readably, found by what is shown, and written back in its own encoding when edited.
    patient_id = browser.find_element(By.ID, "field-id")
    assert patient_id.get_attribute("value") == "M\u00fcller-01"
    go_to(browser, 5)
    browser.find_element(By.ID, "find").send_keys("m\u00fcll")
    WebDriverWait(browser, 5).until(
        lambda d: d.find_element(By.ID, "patient-number").get_attribute("value") == "1")
    type_into(patient_id, "M\u00fcller-02")
    patient_id.send_keys(Keys.TAB)
    assert save(browser, downloads, "latin1.txt") == latin1.replace(b"M\xfcller-01", b"M\xfcller-02")


def test_the_server_sends_the_pages_security_headers(site_url):
    with urllib.request.urlopen(site_url) as response:
        headers = response.headers
    policy = headers["Content-Security-Policy"]
    assert "frame-ancestors 'none'" in policy and "default-src 'self'" in policy
    assert headers["X-Content-Type-Options"] == "nosniff"
    assert headers["Referrer-Policy"] == "no-referrer"


def outlined(browser):
    """The ids (or label targets) of the page's bar elements that show a focus ring."""
    return browser.execute_script(
        "return Array.from(document.querySelectorAll('.file-actions > *, .file-actions .export > *'))"
        ".filter((e) => getComputedStyle(e).outlineStyle !== 'none')"
        ".map((e) => e.htmlFor || e.id);")


def test_the_focus_ring_marks_the_focused_button_only(browser):
    body = browser.find_element(By.TAG_NAME, "body")
    body.click()
    assert outlined(browser) == []
    new_file = browser.find_element(By.ID, "new-file")
    browser.execute_script("arguments[0].focus()", new_file)
    # The keys go to whatever has the focus (a file input takes no typed keys).
    ActionChains(browser).send_keys(Keys.TAB).perform()  # from New to the file input behind Open...
    assert outlined(browser) == ["open-file"]
    ActionChains(browser).send_keys(Keys.TAB).perform()
    assert outlined(browser) == ["open-example"]


def test_a_relatives_dialog_opens_on_its_first_field_that_can_be_edited(browser):
    open_file(browser, EXAMPLE)
    for button in ("affected-cousins", "half-sisters", "genetic-testing", "affected-nieces"):
        browser.find_element(By.ID, button).click()
        if not dialog_open(browser):
            continue
        focused = browser.switch_to.active_element
        assert focused.get_attribute("data-read-only") != "true", button
        assert focused.is_enabled() and browser.execute_script(
            "return document.getElementById('dialog-fields').contains(arguments[0])", focused), button
        browser.find_element(By.ID, "dialog-cancel").click()


def test_a_choice_is_an_undo_step_of_its_own(browser):
    open_file(browser, EXAMPLE)
    go_to(browser, 9 if int(EXAMPLE.read_bytes().split()[1]) >= 9 else 2)
    status = browser.find_elements(By.CSS_SELECTOR, "input[name=menopause_status]")
    choice = next(radio for radio in status if not radio.is_selected() and radio.is_enabled())
    choice.click()
    (can_undo, undo_text), _ = history_buttons(browser)
    assert can_undo and undo_text.startswith("Undo menopaus") and " and " not in undo_text, undo_text
    browser.find_element(By.CSS_SELECTOR, "input[name=mother_affected_breast]").click()
    (_, undo_text), _ = history_buttons(browser)
    assert not undo_text.startswith("Undo menopaus") and " and " not in undo_text, undo_text
    browser.find_element(By.ID, "undo").click()
    (_, undo_text), _ = history_buttons(browser)
    assert undo_text.startswith("Undo menopaus"), undo_text


def test_installed_the_page_starts_and_calculates_with_no_server(browser):
    """Served by a server of its own, the page installs its service worker; with that server
    stopped, a reload is ready from the cache and calculates."""
    server, url = serve_site()
    manifest = json.loads(urllib.request.urlopen(url + "corvane.webmanifest").read())
    assert manifest["name"] == "Corvane" and manifest["display"] == "standalone"
    sizes = {(icon["sizes"], icon.get("purpose", "any")) for icon in manifest["icons"]}
    assert {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= sizes
    for icon in manifest["icons"]:
        assert urllib.request.urlopen(url + icon["src"]).read()[:8] == b"\x89PNG\r\n\x1a\n"
    browser.get(url)
    WebDriverWait(browser, 30).until(lambda d: d.execute_script(
        "return !!navigator.serviceWorker.controller && document.body.dataset.ready === 'true'"))
    server.shutdown()
    server.server_close()
    browser.refresh()
    WebDriverWait(browser, 30).until(
        lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")
    browser.find_element(By.ID, "open-example").click()
    WebDriverWait(browser, 10).until(lambda d: d.find_element(By.ID, "patient-count").text == "of 8")
    browser.find_element(By.ID, "calculate").click()
    assert results(browser)["risk10"]
    assert browser.find_element(By.ID, "update-panel").get_attribute("hidden") is not None


def serve_site(refused=()):
    """The built site on a server of its own (an origin with no service worker yet), which
    answers 404 for the file names in refused; returns (server, url)."""
    import functools
    import http.server
    import threading
    from conftest import SITE, _serve_module

    class Handler(_serve_module().Handler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path.lstrip("/").split("?")[0] in refused:
                self.send_error(404)
                return
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=str(SITE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def test_a_file_that_cannot_be_loaded_is_named_instead_of_waiting(browser):
    server, url = serve_site(refused=("families.txt", "worker.js", "sw.js"))
    try:
        browser.get(url)
        WebDriverWait(browser, 30).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "true")
        browser.find_element(By.ID, "open-example").click()
        WebDriverWait(browser, 10).until(lambda d: "families.txt" in message(d))
        browser.find_element(By.ID, "risk-file").click()
        WebDriverWait(browser, 10).until(lambda d: "worker.js" in message(d))
        assert browser.find_element(By.ID, "progress-panel").get_attribute("hidden") is not None
    finally:
        server.shutdown()
        server.server_close()


# The origin private file system stands in for the user's disk: the tests hand the page its
# files where the browser's pickers would give the ones the user chose.
OPFS_WRITE = """
const [name, bytes, done] = arguments;
(async () => {
  const file = await (await navigator.storage.getDirectory()).getFileHandle(name, {create: true});
  const writable = await file.createWritable();
  await writable.write(new Uint8Array(bytes));
  await writable.close();
})().then(() => done(null), (error) => done(String(error)));
"""
OPFS_READ = """
const [name, done] = arguments;
(async () => {
  const file = await (await navigator.storage.getDirectory()).getFileHandle(name);
  return Array.from(new Uint8Array(await (await file.getFile()).arrayBuffer()));
})().then(done, (error) => done(String(error)));
"""
HAND_FILES = """
const [openName, saveName] = arguments;
const handleOf = async (name) => (await navigator.storage.getDirectory()).getFileHandle(name, {create: true});
window.showOpenFilePicker = async () => [await handleOf(openName)];
window.showSaveFilePicker = async (options) => { window.suggestedName = options.suggestedName; return handleOf(saveName); };
"""


def opfs_write(browser, name, data):
    assert browser.execute_async_script(OPFS_WRITE, name, list(data)) is None


def opfs_read(browser, name):
    data = browser.execute_async_script(OPFS_READ, name)
    assert isinstance(data, list), data
    return bytes(data)


def keys(browser, *pressed):
    browser.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, *pressed)


def title(browser):
    return browser.execute_script("return document.title")


def wait_title(browser, expected):
    WebDriverWait(browser, 10).until(lambda d: title(d) == expected)


def choice_dialog(browser):
    WebDriverWait(browser, 10).until(
        lambda d: d.find_element(By.ID, "choice-dialog").get_attribute("open") is not None)
    return (browser.find_element(By.ID, "choice-title").text,
            [button.text for button in browser.find_elements(By.CSS_SELECTOR, "#choice-buttons button")])


def choose(browser, text):
    for button in browser.find_elements(By.CSS_SELECTOR, "#choice-buttons button"):
        if button.text == text:
            button.click()
            return
    raise AssertionError(f"no button {text}")


def test_save_writes_into_the_opened_file_and_asks_before_overwriting_a_changed_one(picking_browser):
    browser = picking_browser
    crlf = EXAMPLE.read_bytes().replace(b"\n", b"\r\n")
    opfs_write(browser, "families.txt", crlf)
    browser.execute_script(HAND_FILES, "families.txt", "copy.txt")
    keys(browser, "o")
    WebDriverWait(browser, 10).until(lambda d: d.find_element(By.ID, "patient-count").text == "of 8")
    assert title(browser) == "families.txt - Corvane"

    # Save writes back into the same file; the mark goes once it is written.
    age = browser.find_element(By.CSS_SELECTOR, "input[name=age]")
    type_into(age, "41")
    browser.find_element(By.ID, "patient-number").click()
    assert title(browser) == "families.txt (modified) - Corvane"
    keys(browser, "s")
    wait_title(browser, "families.txt - Corvane")
    edited = opfs_read(browser, "families.txt")
    assert edited != crlf and edited.count(b"\r\n") == crlf.count(b"\r\n")
    press(age, "z")
    keys(browser, "s")
    wait_title(browser, "families.txt - Corvane")
    assert opfs_read(browser, "families.txt") == crlf
    assert browser.find_element(By.ID, "save-note").get_attribute("hidden") is not None

    # Changed by someone else since: nothing is written before the user answered.
    opfs_write(browser, "families.txt", b"changed elsewhere\n")
    type_into(age, "43")
    browser.find_element(By.ID, "patient-number").click()
    keys(browser, "s")
    assert choice_dialog(browser) == ("File Changed on Disk", ["Save As...", "Overwrite", "Cancel"])
    choose(browser, "Cancel")
    assert opfs_read(browser, "families.txt") == b"changed elsewhere\n"
    assert title(browser) == "families.txt (modified) - Corvane"
    keys(browser, "s")
    choice_dialog(browser)
    choose(browser, "Overwrite")
    wait_title(browser, "families.txt - Corvane")
    overwritten = opfs_read(browser, "families.txt")
    assert overwritten.startswith(crlf.split(b"\r\n")[0] + b"\r\n") and overwritten != edited

    # Save As asks where, and Save then writes there.
    keys(browser, Keys.SHIFT, "s")
    wait_title(browser, "copy.txt - Corvane")
    assert browser.execute_script("return window.suggestedName") == "families.txt"
    assert opfs_read(browser, "copy.txt") == overwritten

    # A write that fails says why and keeps the mark.
    type_into(age, "44")
    browser.find_element(By.ID, "patient-number").click()
    browser.execute_script(
        "fileHandle.createWritable = async () => { throw new DOMException('full', 'QuotaExceededError'); };")
    keys(browser, "s")
    WebDriverWait(browser, 10).until(lambda d: "could not be saved" in message(d))
    assert message(browser).startswith("copy.txt could not be saved: the disk is full.")
    assert title(browser) == "copy.txt (modified) - Corvane"
    assert opfs_read(browser, "copy.txt") == overwritten


def test_the_risk_file_and_a_pedigree_are_saved_where_the_user_says(picking_browser, tmp_path):
    browser = picking_browser
    opfs_write(browser, "families.txt", EXAMPLE.read_bytes())
    browser.execute_script(HAND_FILES, "families.txt", "my-risks.txt")
    browser.find_element(By.CSS_SELECTOR, "label[for=open-file]").click()
    WebDriverWait(browser, 10).until(lambda d: d.find_element(By.ID, "patient-count").text == "of 8")
    browser.find_element(By.ID, "risk-file").click()
    expected = tmp_path / "risks.txt"
    assert cli("batch", "-o", expected, EXAMPLE).returncode == 0
    WebDriverWait(browser, 60).until(
        lambda d: d.execute_async_script(OPFS_READ, "my-risks.txt") == list(expected.read_bytes()))
    assert browser.execute_script("return window.suggestedName") == "risks.txt"

    browser.execute_script(HAND_FILES, "families.txt", "pedigree.canrisk")
    browser.find_element(By.ID, "export-pedigree").click()
    WebDriverWait(browser, 10).until(lambda d: isinstance(d.execute_async_script(OPFS_READ, "pedigree.canrisk"), list))
    assert opfs_read(browser, "pedigree.canrisk").startswith(b"##CanRisk")
    assert browser.execute_script("return window.suggestedName") == "families-YoungW-01.txt"


def test_without_the_pickers_save_downloads_and_says_so_once(browser, downloads):
    assert browser.execute_script("return canPickFiles()") is False
    note = browser.find_element(By.ID, "save-note")
    assert not note.is_displayed()
    open_file(browser, EXAMPLE)
    assert save(browser, downloads) == EXAMPLE.read_bytes()
    assert "downloads folder" in note.text and note.is_displayed()
    assert title(browser) == "families.txt - Corvane"


def test_new_over_unsaved_changes_asks_the_windows_question(browser, downloads):
    count = open_file(browser, EXAMPLE)
    type_into(browser.find_element(By.CSS_SELECTOR, "input[name=age]"), "41")
    browser.find_element(By.ID, "new-file").click()
    assert choice_dialog(browser) == ("families.txt", ["Save", "Discard", "Cancel"])
    assert browser.find_element(By.ID, "choice-question").text == "Save changes to families.txt?"
    choose(browser, "Cancel")
    assert browser.find_element(By.ID, "patient-count").text == f"of {count}"
    assert "(modified)" in browser.find_element(By.ID, "document-name").text
    # Save writes the list first (here a download), then New replaces it.
    browser.find_element(By.ID, "new-file").click()
    choice_dialog(browser)
    choose(browser, "Save")
    assert b"YoungW-01\t41\t" in wait_download(downloads, "families.txt").read_bytes()
    WebDriverWait(browser, 10).until(lambda d: d.find_element(By.ID, "patient-count").text == "of 1")
    assert "(modified)" not in browser.find_element(By.ID, "document-name").text
