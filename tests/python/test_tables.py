# SPDX-License-Identifier: Apache-2.0
"""Researchers' own tables: defaults, unknowns, refused cells, check_frame, to_age, typed stubs."""
import os
import pathlib
import subprocess
import sys
import textwrap

import numpy as np
import pandas as pd
import pytest

import corvane

# column, cell, the field's value
TAKEN = [
    ("age_at_menarche", np.nan, -99),
    ("age_at_menarche", None, -99),
    ("age_at_menarche", pd.NA, -99),
    ("age_at_menarche", "?", -99),
    ("age_at_menarche", "u", 0),
    ("age_at_menarche", 12, 12),
    ("height_m", "u", -90.0),
    ("height_m", np.nan, -99.0),
    ("height_m", 1.62, 1.62),
    ("menopause_status", np.nan, 3),
    ("menopause_status", corvane.MenopauseStatus.POSTMENOPAUSAL, 2),
    ("hrt_use", corvane.HrtUse.CURRENT, 3),
    ("genetic_test", corvane.GeneticTest.BRCA2, 3),
    ("lcis", 1, 1),
]

# column, cell, words of the message
REFUSED = [
    ("age", "45", "expected a whole number; found '45'"),
    ("age", np.nan, "expected a whole number; found NaN"),
    ("age_at_menarche", True, "found True"),
    ("age_at_menarche", 12.5, "found 12.5"),
    ("age_at_menarche", "twelve", "or ?, u or a blank when not known; found 'twelve'"),
    ("hyperplasia", 2, "expected 0 or 1; found 2"),
    ("genetic_test", "BRCA1", "found 'BRCA1'"),
    ("menopause_status", "u", "or ? or a blank when not known; found 'u'"),
]


def one_woman(column, value):
    return pd.DataFrame({"age": pd.Series([45], dtype="object"), column: pd.Series([value], dtype="object")})


@pytest.mark.parametrize("column, value, expected", TAKEN, ids=[f"{c}={v!r}" for c, v, _ in TAKEN])
def test_cells_a_table_may_hold(column, value, expected):
    [patient] = corvane.patients_from_frames(one_woman(column, value))
    assert getattr(patient, column) == expected
    # Every other field as in Patient().
    setattr(patient, column, getattr(corvane.Patient(), column))
    assert patient == corvane.Patient(age=45, position=1)


@pytest.mark.parametrize("column, value, words", REFUSED, ids=[f"{c}={v!r}" for c, v, _ in REFUSED])
def test_cells_that_are_refused(column, value, words):
    women = one_woman(column, value)
    with pytest.raises(corvane.FrameError, match=f"women row 0, column '{column}'") as raised:
        corvane.patients_from_frames(women)
    assert words in str(raised.value)
    problems = corvane.check_frame(women)
    assert problems[["frame", "row", "column"]].values.tolist() == [["women", 0, column]]
    assert words in problems["message"][0]
    with pytest.warns(corvane.EvaluationWarning, match="1 bad_value"):
        frame = corvane.evaluate_frame(women)
    assert frame["status"].tolist() == ["bad_value"]
    assert words in frame["reason"][0] and column in frame["reason"][0]
    assert frame[list(corvane.RESULT_COLUMNS[3:9])].isna().all().all()


def test_an_age_that_cannot_be_taken_is_shown_as_given():
    women = pd.DataFrame({"age": pd.Series([45, "45y"], dtype="object")})
    with pytest.warns(corvane.EvaluationWarning):
        results = corvane.evaluate_frame(women)
    assert results["age"].tolist() == [45, "45y"]
    assert results["status"].tolist() == ["ok", "bad_value"]


def test_absent_columns_take_the_defaults_of_a_new_patient():
    women = pd.DataFrame({"age": [45, 50], "age_at_menarche": [12, np.nan], "parity": [corvane.Parity.NULLIPAROUS] * 2})
    patients = corvane.patients_from_frames(women)
    assert patients == [corvane.Patient(age=45, age_at_menarche=12, parity=0, position=1),
                        corvane.Patient(age=50, parity=0, position=2)]
    frame = corvane.evaluate_frame(women)
    assert frame["status"].tolist() == ["ok", "ok"]
    assert frame["risk10"].tolist() == [corvane.evaluate(p)["risk10"] for p in patients]


def test_a_misspelt_column_is_not_taken_silently():
    with pytest.warns(UserWarning, match="'age_at_menarch'.*misspelling"):
        corvane.patients_from_frames(pd.DataFrame({"age": [45], "age_at_menarch": [12]}))


def test_bad_cells_spare_the_other_women(example):
    women, relatives = corvane.to_frames(corvane.read_patients(example))
    expected = corvane.evaluate_file(example)
    women["age_at_menarche"] = women["age_at_menarche"].astype("object")
    women.loc[1, "age_at_menarche"] = "13"
    relatives["age"] = relatives["age"].astype("object")
    mother = relatives.index[(relatives["woman"] == 2) & (relatives["relation"] == "mother")][0]
    relatives.loc[mother, "age"] = True
    relatives.loc[len(relatives)] = [2, "aunts", pd.NA, 1] + [0] * 7
    with pytest.warns(corvane.EvaluationWarning):
        frame = corvane.evaluate_frame(women, relatives)
    bad = frame["status"] == "bad_value"
    assert bad.tolist() == [i in (1, 2) for i in range(len(frame))]
    assert frame["reason"][1] == "column 'age_at_menarche': expected a whole number, or ?, u or a blank when not " \
                                 "known; found '13'"
    assert frame["reason"][2].startswith(f"relatives row {mother}, column 'age': ") and "(and 1 more)" in \
        frame["reason"][2]
    good = ~bad
    pd.testing.assert_frame_equal(frame[good], expected[good])
    assert frame.loc[bad, list(corvane.RESULT_COLUMNS[3:9])].isna().all().all()
    assert frame["status"].dtype == pd.CategoricalDtype(list(corvane.STATUS_CODES))

    problems = corvane.check_frame(women, relatives)
    assert problems[["frame", "row", "column", "value"]].values.tolist() == [
        ["women", 1, "age_at_menarche", "'13'"], ["relatives", mother, "age", "True"],
        ["relatives", len(relatives) - 1, "relation", None]]
    assert problems["message"][2] == "not a relation: 'aunts' (relations: " + ", ".join(corvane.RELATIONS) + ")"
    with pytest.raises(corvane.FrameError, match="women row 1, column 'age_at_menarche'"):
        corvane.evaluate_frame(women, relatives, errors="raise")
    with pytest.warns(UserWarning, match="3 cells"):
        patients = corvane.patients_from_frames(women, relatives, errors="coerce")
    assert patients[1].age_at_menarche == corvane.Patient().age_at_menarche
    assert corvane.check_frame(*corvane.to_frames(patients)).empty
    with pytest.raises(ValueError, match="errors"):
        corvane.patients_from_frames(women, relatives, errors="ignore")


def test_risks_to_an_age_meet_the_dialogs_figures(example, generated):
    for patient in corvane.read_patients(example):
        try:
            results = corvane.evaluate(patient, to_age=[patient.age + 10, patient.age + results_horizon(patient),
                                                        patient.age - 1])
        except corvane.NotEvaluable:
            continue
        to_age = results["to_age"]
        assert to_age["risk"].tolist()[:2] == [results["risk10"], results["lifetimeRisk"]]
        assert to_age["population_risk"].tolist()[:2] == [results["risk10Population"],
                                                          results["lifetimeRiskPopulation"]]
        assert to_age.iloc[2].isna()[["risk", "population_risk"]].all()
        curves = results["curves"]
        assert curves["age"].tolist() == results["chart"]["ages"]
        assert curves["risk"].is_monotonic_increasing and curves["risk"][0] == 0

    frame = corvane.evaluate_file(generated, to_age=[50, 80])
    assert list(frame.columns[-4:]) == ["risk_to_50", "risk_to_50_population", "risk_to_80", "risk_to_80_population"]
    at40 = frame["age"] == 40
    assert at40.any()
    assert (frame.loc[at40, "risk_to_50"].fillna(-1) == frame.loc[at40, "risk10"].fillna(-1)).all()
    assert (frame.loc[at40, "risk_to_80"].fillna(-1) == frame.loc[at40, "lifetime_risk"].fillna(-1)).all()
    assert frame.loc[frame["age"] > 50, "risk_to_50"].isna().all()
    women, relatives = corvane.to_frames(corvane.read_patients(generated))
    pd.testing.assert_frame_equal(corvane.evaluate_frame(women, relatives, to_age=[50, 80]), frame)
    for bad in ("60", 60.5, True, 0, 111, [50, 50]):
        with pytest.raises(ValueError, match="to_age"):
            corvane.evaluate_file(generated, to_age=bad)


def results_horizon(patient):
    return max(80 - patient.age, 10)


def test_check_frame_finds_what_the_evaluation_refuses_in_its_words(example):
    women, relatives = corvane.to_frames(corvane.read_patients(example))
    women.loc[1, ["age", "age_at_menarche"]] = [150, 40]
    women.loc[3, "height_m"] = 3.0
    mother = relatives.index[(relatives["woman"] == 4) & (relatives["relation"] == "mother")][0]
    relatives.loc[mother, "age"] = 130
    women.loc[6, ["genetic_test", "father_genetic_test"]] = [corvane.GeneticTest.BRCA1, corvane.GeneticTest.NEGATIVE]
    relatives.loc[(relatives["woman"] == 6) & (relatives["relation"] == "mother"), "genetic_test"] = 1
    women["age_at_ovarian_cancer"] = women["age_at_ovarian_cancer"].astype("object")
    women.loc[5, "age_at_ovarian_cancer"] = "sixty"
    problems = corvane.check_frame(women, relatives)
    assert problems[["frame", "row", "column", "status"]].values.tolist() == [
        ["women", 5, "age_at_ovarian_cancer", "bad_value"],
        ["women", 1, "age", "out_of_range"], ["women", 1, "age_at_menarche", "out_of_range"],
        ["women", 3, "height_m", "out_of_range"], ["women", 4, None, "out_of_range"],
        ["women", 6, None, "inconsistent_tests"]]
    assert problems.loc[2, ["value", "rule"]].tolist() == ["40", "5 to 30 years, or ? or u when not known"]
    assert "Mother: Age is 130" in problems["message"][4]
    with pytest.warns(corvane.EvaluationWarning):
        results = corvane.evaluate_frame(women, relatives)
    # The first problem of each woman is her status and reason in the results, word for word.
    first = problems[~problems["row"].duplicated()]
    for row, status, message in first[["row", "status", "message"]].values.tolist():
        assert results.loc[row, "status"] == status
        if status != "bad_value":
            assert results.loc[row, "reason"] == message


GOOD_SCRIPT = """
import corvane
patients = corvane.read_patients("families.txt")
woman = corvane.Patient(age=45, menopause_status=corvane.MenopauseStatus.POSTMENOPAUSAL, height_m=1.6)
woman.age_at_menarche = 12
risk: float = corvane.evaluate(woman, to_age=[60, 70])["risk10"]
frame = corvane.evaluate_file("families.txt", jobs=2, to_age=75)
women, relatives = corvane.to_frames(patients)
checked = corvane.check_frame(women, relatives)
table = corvane.evaluate_frame(women, relatives, errors="raise")
"""

BAD_SCRIPT = """
import corvane
corvane.evaluate_file("families.txt", jobs="two")
woman = corvane.Patient(age=45, age_at_menarch=12)
woman.hrt_yeras_used = 2.0
corvane.patients_from_frames(corvane.to_frames([woman])[0], errors="skip")
"""


def test_the_stubs_satisfy_mypy_strict(tmp_path):
    package = pathlib.Path(corvane.__file__).parent
    assert (package / "py.typed").is_file()
    env = dict(os.environ, MYPYPATH=str(package.parent))

    def mypy(script):
        path = tmp_path / "script.py"
        path.write_text(textwrap.dedent(script))
        return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                               "--cache-dir", str(tmp_path / "cache"), str(path)],
                              capture_output=True, text=True, env=env, check=False)

    good = mypy(GOOD_SCRIPT)
    assert good.returncode == 0, good.stdout + good.stderr
    bad = mypy(BAD_SCRIPT)
    errors = [line for line in bad.stdout.splitlines() if ": error:" in line]
    assert [line.split(":")[1] for line in errors] == ["3", "4", "5", "6"], bad.stdout


def test_a_patient_shows_every_field_with_its_code():
    patient = corvane.Patient(id="P1", age=52, menopause_status=corvane.MenopauseStatus.POSTMENOPAUSAL, height_m=1.62,
                              position=3)
    shown = repr(patient)
    assert shown.startswith("corvane.Patient(position=3, id='P1', age=52, age_at_menarche=-99, ")
    assert "menopause_status=2, " in shown and "height_m=1.62, " in shown
    assert eval(shown, {"corvane": corvane}) == patient
    # help(corvane.Patient) gives each field's meaning and codes.
    assert corvane.Patient.menopause_status.__doc__.startswith(
        "menopausal status: 0 premenopausal, 1 perimenopausal, 2 postmenopausal, 3 no information. Field 6 ")


def test_the_code_enums_and_their_stubs_follow_the_cores_table():
    import ast
    import pickle

    stubs = ast.parse(pathlib.Path(corvane.__file__).with_suffix(".pyi").read_text(encoding="utf-8"))
    stubbed = {node.name: {item.targets[0].id: item.value.value for item in node.body if isinstance(item, ast.Assign)}
               for node in stubs.body
               if isinstance(node, ast.ClassDef) and any(getattr(base, "attr", "") == "IntEnum" for base in node.bases)}
    core = corvane._corvane.CODE_SETS
    assert set(stubbed) == {name for name, *_ in core}
    for name, codes, columns, _ in core:
        made = getattr(corvane, name)
        assert name in corvane.__all__
        assert [member.value for member in made] == [value for _, value in codes] == list(range(len(codes)))
        assert {member.name: member.value for member in made} == stubbed[name], name
        assert pickle.loads(pickle.dumps(made(1))) is made(1)
        assert all(column in made.__doc__ for column in columns)
