# SPDX-License-Identifier: Apache-2.0
"""The web edition in headless Firefox ESR, driven through its own Marionette protocol: the
example's texts, a relatives dialog, the risk file and Save, as in Chromium."""
import json
import os
import pathlib
import shutil
import tempfile
import time

import pytest

from conftest import CLI, EXAMPLE, ROOT
from marionette import Firefox

RESULT_KEYS = ["risk10", "risk10Population", "lifetimeRisk", "lifetimeRiskPopulation", "noBrca", "brca1",
               "brca2", "noBrcaPopulation", "brca1Population", "brca2Population"]
ENTER = "\ue007"
# Where the screenshots of Firefox are kept to be looked at.
SCREENSHOTS = pathlib.Path(os.environ.get("CORVANE_SCREENSHOTS", ROOT / "build-web" / "screenshots"))


def cli(*args):
    import subprocess
    return subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True, check=False)


@pytest.fixture(scope="module")
def firefox_downloads():
    folder = pathlib.Path(tempfile.mkdtemp(prefix="corvane-firefox-downloads-"))
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture(scope="module")
def firefox_browser(firefox_downloads):
    driver = Firefox(firefox_downloads)
    yield driver
    driver.quit()


@pytest.fixture()
def firefox(firefox_browser, firefox_downloads, site_url):
    """The page freshly loaded, with no picker of the File System Access API (Firefox has none)."""
    for leftover in firefox_downloads.iterdir():
        leftover.unlink()
    firefox_browser.get("about:blank")
    firefox_browser.get(site_url)
    firefox_browser.wait_until(
        lambda: firefox_browser.execute_script("return document.body.dataset.ready") == "true",
        what="the page's start")
    assert firefox_browser.execute_script("return typeof window.showSaveFilePicker") == "undefined"
    return firefox_browser


def open_example(firefox):
    count = int(EXAMPLE.read_bytes().split()[1])
    firefox.find_element("#open-file").send_keys(str(EXAMPLE))
    firefox.wait_until(lambda: firefox.find_element("#patient-count").text == f"of {count}", what="the file's opening")
    return count


def results(firefox):
    return firefox.execute_script(
        "const shown = {};"
        "for (const e of document.querySelectorAll('[data-result]')) shown[e.dataset.result] = e.textContent;"
        "return shown;")


def type_into(element, text):
    """Types text over the field's whole text, as a user who selected it first."""
    element.driver.execute_script("arguments[0].focus(); arguments[0].select();", [element])
    element.send_keys(text)


def wait_download(folder, name, timeout=60):
    target = folder / name
    deadline = time.time() + timeout
    while time.time() < deadline:
        # Firefox writes to a .part file beside the download and renames it when complete.
        if target.exists() and target.stat().st_size > 0 and not list(folder.glob("*.part")):
            return target
        time.sleep(0.1)
    raise AssertionError(f"no download {name} in {list(folder.iterdir())}")


def save(firefox, downloads, name="families.txt"):
    firefox.find_element("#save-file").click()
    saved = wait_download(downloads, name)
    data = saved.read_bytes()
    saved.unlink()
    return data


def dialog_field(firefox, name):
    for element in firefox.find_elements("#relatives-dialog input"):
        if (element.get_attribute("aria-label") or "") == name:
            return element
    raise AssertionError(f"no field '{name}' in the dialog")


def test_every_example_patient_has_the_command_lines_ten_texts_in_firefox(firefox):
    count = open_example(firefox)
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    for number in range(1, count + 1):
        type_into(firefox.find_element("#patient-number"), f"{number}{ENTER}")
        firefox.find_element("#calculate").click()
        expected = cli("evaluate", "--json", "-p", number, EXAMPLE)
        assert expected.returncode == 0, expected.stderr
        texts = json.loads(expected.stdout)["texts"]
        shown = results(firefox)
        for key in RESULT_KEYS:
            assert shown[key].strip() == texts[key].strip(), (number, key)
        assert firefox.find_element("#message").text == ""
        if number == 5:
            firefox.screenshot(SCREENSHOTS / "firefox-patient-5.png")
    assert (SCREENSHOTS / "firefox-patient-5.png").read_bytes().startswith(b"\x89PNG")


def test_save_gives_the_file_back_byte_for_byte_in_firefox(firefox, firefox_downloads):
    open_example(firefox)
    assert save(firefox, firefox_downloads) == EXAMPLE.read_bytes()
    assert firefox.find_element("#document-name").text == "families.txt"


def test_a_relatives_dialog_edits_the_record_through_the_core_in_firefox(firefox, firefox_downloads, tmp_path):
    open_example(firefox)
    firefox.find_element("#half-sisters").click()
    assert firefox.find_element("#relatives-dialog").get_attribute("open") is not None
    type_into(dialog_field(firefox, "Maternal half-sisters, number"), "1")
    dialog_field(firefox, "Maternal half-sisters, half-sister 1, breast cancer").click()
    type_into(dialog_field(firefox, "Maternal half-sisters, half-sister 1, age"), "44")
    firefox.screenshot(SCREENSHOTS / "firefox-half-sisters.png")
    firefox.find_element("#dialog-ok").click()
    assert firefox.find_element("#relatives-dialog").get_attribute("open") is None
    assert firefox.find_element("#document-name").text == "families.txt (modified)"

    firefox.find_element("#calculate").click()
    shown = results(firefox)
    edited = tmp_path / "edited.txt"
    edited.write_bytes(save(firefox, firefox_downloads))
    assert edited.read_bytes() != EXAMPLE.read_bytes()
    expected = json.loads(cli("evaluate", "--json", "-p", 1, edited).stdout)["texts"]
    assert {key: shown[key].strip() for key in RESULT_KEYS} == {key: expected[key].strip() for key in RESULT_KEYS}
    before = json.loads(cli("evaluate", "--json", "-p", 1, EXAMPLE).stdout)["texts"]
    assert expected["risk10"] != before["risk10"]


def test_the_risk_file_is_the_command_lines_byte_for_byte_in_firefox(firefox, firefox_downloads, tmp_path):
    open_example(firefox)
    firefox.find_element("#risk-file").click()
    risks = wait_download(firefox_downloads, "risks.txt").read_bytes()
    expected = tmp_path / "risks.txt"
    batch = cli("batch", "-o", expected, EXAMPLE)
    assert batch.returncode == 0, batch.stderr
    assert risks == expected.read_bytes()
