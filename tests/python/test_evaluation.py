# SPDX-License-Identifier: Apache-2.0
"""corvane against corvane-cli: the same patients give the same numbers and the same refusals."""
import errno
import json
import math
import pathlib
import pickle
import signal
import subprocess
import sys
import time
import warnings

import numpy as np
import pandas as pd
import pytest

import corvane


def batch_lines(cli, path, jobs=2):
    run = cli("batch", path, "--jobs", jobs)
    assert run.returncode == 0, run.stderr
    return [line.split("\t") for line in run.stdout.splitlines()], run.stderr


def g5(value):
    return "nan" if math.isnan(value) else "%.5g" % value


def expect_the_risk_file(cli, path):
    """The frame of the file prints as the risk file, with the batch's warnings for its status."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        frame = corvane.evaluate_file(path, jobs=2)
    lines, stderr = batch_lines(cli, path)

    assert list(frame.columns) == list(corvane.RESULT_COLUMNS)
    assert len(frame) == len(lines)
    assert frame["position"].tolist() == list(range(1, len(lines) + 1))
    printed = [[row.id, g5(row.risk10), g5(row.risk10_population), g5(row.brca1), g5(row.brca2)]
               for row in frame.itertuples()]
    assert printed == lines
    # Patients written as nan are the ones whose status gives the reason, as the warnings do.
    numbers = list(corvane.RESULT_COLUMNS[3:9])
    unevaluable = frame[frame["status"] != "ok"]
    assert unevaluable[numbers].isna().all().all()
    assert frame.loc[frame["status"] == "ok", numbers].notna().all().all()
    assert (unevaluable["reason"] != "").all() and (frame.loc[frame["status"] == "ok", "reason"] == "").all()
    for row in unevaluable.itertuples():
        assert f"warning: patient {row.position} (id {row.id}): {row.reason}; " in stderr
    assert stderr.count("warning:") == len(unevaluable)
    # One summary instead of a line per woman.
    summaries = [w for w in caught if issubclass(w.category, corvane.EvaluationWarning)]
    assert len(summaries) == (1 if len(unevaluable) else 0)
    if summaries:
        assert f"{len(unevaluable)} of {len(frame)} women could not be evaluated" in str(summaries[0].message)
    assert frame.attrs["model_version"] == corvane.version_text
    return frame


@pytest.mark.parametrize("which", ["example", "generated"])
def test_evaluate_file_equals_the_risk_file(request, cli, which):
    expect_the_risk_file(cli, request.getfixturevalue(which))


def test_the_number_of_jobs_changes_nothing(generated):
    one = corvane.evaluate_file(generated, jobs=1)
    pd.testing.assert_frame_equal(corvane.evaluate_file(generated, jobs=3), one)
    pd.testing.assert_frame_equal(corvane.evaluate_file(generated), one)


def test_evaluate_gives_what_evaluate_json_prints(cli, example):
    patients = corvane.read_patients(example)
    frame = corvane.evaluate_file(example)
    assert [p.position for p in patients] == list(range(1, 9))
    for patient, row in zip(patients, frame.itertuples()):
        run = cli("evaluate", example, "--patient", patient.position, "--json")
        assert run.returncode == 0, run.stderr
        expected = json.loads(run.stdout)
        results = corvane.evaluate(patient)
        curves = results.pop("curves")
        assert list(results) == list(expected)
        assert results == expected
        chart = expected["chart"]
        assert curves.to_dict("list") == {"age": chart["ages"], "risk": chart["personal"],
                                          "population_risk": chart["population"]}
        # The table's numbers are the full evaluation's, to the last bit.
        assert (row.id, row.age) == (results["id"], results["age"])
        assert row.risk10 == results["risk10"] and row.risk10_population == results["risk10Population"]
        assert row.lifetime_risk == results["lifetimeRisk"]
        assert row.lifetime_risk_population == results["lifetimeRiskPopulation"]
        assert (row.brca1, row.brca2) == (results["brca1"], results["brca2"])


def test_evaluate_leaves_the_patient_as_it_was(example):
    patient = corvane.read_patients(example)[2]
    patient.menopause_status = 1  # perimenopausal: the model takes her age as her age at menopause
    before = pickle.dumps(patient)
    corvane.evaluate(patient)
    assert pickle.dumps(patient) == before


def spoilt(example, tmp_path, old, new, name="refused.txt"):
    text = example.read_text()
    assert old in text
    path = tmp_path / name
    path.write_text(text.replace(old, new, 1))
    return path


# Each refused file: what it spoils, then record, id, field, group, member, item.
REFUSED = [
    ("an own field", "Ashk-03\t45\t", "Ashk-03\tforty\t", (3, "Ashk-03", "age", None, None, None)),
    ("a sister's age", "YoungW-01\t34\t12\t1\t29\t0\t-99\t1.68\t61.5\t0\t0\t0\t0\t-99\t0\t0\t1\t0\t0\t0\t0\t0\t1\t0\t0\t42"
     "\t-99\t-99\t0\t2\t1\t0\t0\t38",
     "YoungW-01\t34\t12\t1\t29\t0\t-99\t1.68\t61.5\t0\t0\t0\t0\t-99\t0\t0\t1\t0\t0\t0\t0\t0\t1\t0\t0\t42"
     "\t-99\t-99\t0\t2\t1\t0\t0\t3?8", (1, "YoungW-01", "sisters", None, 1, "age")),
    ("the count", "v6\n8\n", "v6\neight\n", (None, None, None, None, None, None)),
    ("more patients than announced", "v6\n8\n", "v6\n7\n", (None, None, None, None, None, None)),
]


@pytest.mark.parametrize("case", REFUSED, ids=[case[0] for case in REFUSED])
def test_a_refused_file_raises_with_the_message_of_check(cli, example, tmp_path, case):
    _, old, new, (record, id_, field, group, member, item) = case
    path = spoilt(example, tmp_path, old, new)
    check = cli("check", path)
    assert check.returncode == 1
    for call in (corvane.read_patients, corvane.evaluate_file):
        with pytest.raises(corvane.PatientFileError) as raised:
            call(path)
        error = raised.value
        assert isinstance(error, ValueError)
        assert str(error) == check.stderr.strip()
        assert (error.record, error.id, error.field, error.group, error.member, error.item) == \
            (record, id_, field, group, member, item)
        assert error.path == str(path)


def test_files_that_cannot_be_opened_raise_oserror(tmp_path):
    with pytest.raises(FileNotFoundError):
        corvane.evaluate_file(tmp_path / "missing.txt")
    with pytest.raises(IsADirectoryError):
        corvane.read_patients(tmp_path)


def unevaluable_patients():
    """Four women; the second tested BRCA1 positive while both her parents tested negative, the
    fourth reached menopause at an impossible age."""
    women = pd.DataFrame([dict(DEFAULT_WOMAN, id=name, age=age)
                          for name, age in (("A", 40), ("X", 44), ("C", 50), ("M", 60))])
    women.loc[1, ["genetic_test", "father_genetic_test"]] = [2, 1]
    women.loc[3, ["menopause_status", "age_at_menopause"]] = [2, 442]
    relatives = pd.DataFrame([{"woman": 1, "relation": "mother", "group": None, "member": None,
                               **dict(DEFAULT_RELATIVE, age=70, genetic_test=1)}])
    return women, relatives


DEFAULT_WOMAN = {"id": "*", "age": 0, "age_at_menarche": -99, "parity": 1, "age_at_first_child": 0,
                 "menopause_status": 3, "age_at_menopause": -99, "height_m": -99.0, "weight_kg": -99.0,
                 "hyperplasia": 0, "atypical_hyperplasia": 0, "lcis": 0, "ovarian_cancer": 0,
                 "age_at_ovarian_cancer": -99, "ashkenazi": 0, "hrt_use": 0, "hrt_type": 1, "hrt_years_used": 0.0,
                 "hrt_years_intended": 0.0, "hrt_years_since_use": 0.0, "genetic_test": 0,
                 "father_genetic_test": 0}
DEFAULT_RELATIVE = {"affected_breast": 0, "bilateral": 0, "affected_ovary": 0, "age": -99,
                    "age_at_second_breast": -99, "age_at_ovarian_cancer": -99, "genetic_test": 0}


def test_a_woman_who_cannot_be_evaluated(cli, tmp_path):
    women, relatives = unevaluable_patients()
    patients = corvane.patients_from_frames(women, relatives)
    path = tmp_path / "patients.txt"
    corvane.write_patients(path, patients)
    refused = cli("evaluate", path, "--patient", 2)
    assert refused.returncode == 1

    with pytest.raises(corvane.NotEvaluable) as raised:
        corvane.evaluate(corvane.read_patients(path)[1])
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.position, error.id) == (2, "X")
    assert "genetic test results" in error.reason
    assert str(error) in refused.stderr

    with pytest.raises(corvane.NotEvaluable) as raised:
        corvane.evaluate(corvane.read_patients(path)[3])
    out_of_range = raised.value.reason
    assert "442" in out_of_range and out_of_range in cli("evaluate", path, "--patient", 4).stderr

    frame = expect_the_risk_file(cli, path)
    assert frame["status"].tolist() == ["ok", "inconsistent_tests", "ok", "out_of_range"]
    assert frame["reason"].tolist() == ["", error.reason, "", out_of_range]
    assert frame.loc[[1, 3], list(corvane.RESULT_COLUMNS[3:9])].isna().all().all()
    assert frame.loc[[0, 2], list(corvane.RESULT_COLUMNS[3:9])].notna().all().all()
    with pytest.warns(corvane.EvaluationWarning, match="2 of 4 women"):
        pd.testing.assert_frame_equal(corvane.evaluate_frame(women, relatives), frame)


def test_progress_reaches_the_end_and_can_stop_the_run(generated):
    calls = []
    corvane.evaluate_file(generated, progress=lambda done, total: calls.append((done, total)))
    assert calls and calls[-1] == (3000, 3000)
    assert all(a[0] <= b[0] for a, b in zip(calls, calls[1:]))

    class Stop(Exception):
        pass

    def stop(done, total):
        raise Stop()

    with pytest.raises(Stop):
        corvane.evaluate_file(generated, progress=stop)


# Runs one long call on a large file in a child process, which says when it starts; the test
# sends a real SIGINT while the call runs. The child prints how long after the signal the
# KeyboardInterrupt reached Python (both clocks are the system's monotonic clock).
INTERRUPTED = """
import sys, time, corvane
call, path, frames = sys.argv[1], sys.argv[2], None
if call in ("evaluate_frame", "patients_from_frames", "check_frame"):
    frames = corvane.to_frames(corvane.read_patients(path))
patients = corvane.read_patients(path) if call == "write_patients" else None
calls = {
    "read_patients": lambda: corvane.read_patients(path, jobs=1),
    "evaluate_file": lambda: corvane.evaluate_file(path, jobs=1),
    "evaluate_frame": lambda: corvane.evaluate_frame(*frames, jobs=1),
    "patients_from_frames": lambda: corvane.patients_from_frames(*frames),
    "check_frame": lambda: corvane.check_frame(*frames),
    "write_patients": lambda: corvane.write_patients(path + ".copy", patients),
}
print("start", flush=True)
try:
    calls[call]()
except KeyboardInterrupt:
    print("interrupted", time.monotonic(), flush=True)
    sys.exit(3)
print("finished", flush=True)
"""


@pytest.fixture(scope="session")
def large(generate):
    return generate(100000)


@pytest.mark.parametrize("call", ["read_patients", "evaluate_file", "evaluate_frame", "patients_from_frames",
                                  "check_frame", "write_patients"])
def test_ctrl_c_stops_a_long_call_within_half_a_second(large, call):
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED, call, str(large)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "start", child.stderr.read()
        time.sleep(0.1)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    if out.startswith("finished"):
        pytest.skip(f"{call}() ended before the signal came")
    assert child.returncode == 3, err
    delay = float(out.split()[1]) - sent
    assert delay <= 0.5, f"{call}() took {delay:.2f} s to stop"
    # An interrupted write leaves no file behind.
    assert not pathlib.Path(str(large) + ".copy").exists()


@pytest.mark.parametrize("jobs", [0, -1, 257, 1.5, True, "2"])
def test_jobs_must_be_a_number_of_threads(example, jobs):
    with pytest.raises(ValueError, match="jobs"):
        corvane.evaluate_file(example, jobs=jobs)


def test_written_patients_read_back_the_same(example, tmp_path):
    patients = corvane.read_patients(example)
    corvane.write_patients(tmp_path / "copy.txt", patients)
    assert (tmp_path / "copy.txt").read_bytes() == example.read_bytes()
    assert corvane.read_patients(tmp_path / "copy.txt") == patients
    with pytest.raises(ValueError):
        corvane.write_patients(tmp_path / "empty.txt", [])
    missing = tmp_path / "no-such-folder" / "copy.txt"
    with pytest.raises(FileNotFoundError) as raised:
        corvane.write_patients(missing, patients)
    assert (raised.value.errno, raised.value.filename) == (errno.ENOENT, str(missing))
    with pytest.raises(IsADirectoryError):
        corvane.write_patients(tmp_path, patients)


def test_patients_are_values(example):
    patient = corvane.Patient(id="Made-1", age=52, height_m=1.7, hyperplasia=1)
    assert (patient.id, patient.age, patient.height_m, patient.hyperplasia, patient.position) == ("Made-1", 52, 1.7, 1, 0)
    assert pickle.loads(pickle.dumps(patient)) == patient
    for bad, error in ((dict(age=40.5), ValueError), (dict(age=float("nan")), ValueError),
                       (dict(height_m="tall"), TypeError), (dict(shoe_size=38), TypeError),
                       (dict(age=2**31), ValueError)):
        with pytest.raises(error):
            corvane.Patient(**bad)
    read = corvane.read_patients(example)
    assert pickle.loads(pickle.dumps(read)) == read
    assert corvane.evaluate(patient)["patient"] == 0
