# SPDX-License-Identifier: Apache-2.0
"""Patients held in tables: the layout of evaluate_frame() and its refusals."""
import io

import numpy as np
import pandas as pd
import pytest

import corvane


@pytest.mark.parametrize("which", ["example", "generated"])
def test_frames_of_a_file_evaluate_as_the_file(request, which):
    path = request.getfixturevalue(which)
    patients = corvane.read_patients(path)
    women, relatives = corvane.to_frames(patients)
    assert list(women.columns) == list(corvane.WOMEN_COLUMNS)
    assert list(relatives.columns) == list(corvane.RELATIVE_COLUMNS)
    assert corvane.patients_from_frames(women, relatives) == patients
    pd.testing.assert_frame_equal(corvane.evaluate_frame(women, relatives, jobs=2), corvane.evaluate_file(path))


def test_rows_in_any_order_with_other_columns_and_labels(example):
    women, relatives = corvane.to_frames(corvane.read_patients(example))
    expected = corvane.evaluate_frame(women, relatives)
    labels = [f"w{i}" for i in range(len(women))]
    women.index = labels
    women["note"] = "kept out of the way"
    relatives["woman"] = [labels[i] for i in relatives["woman"]]
    relatives = relatives.sample(frac=1.0, random_state=7)
    # Plain float columns with NaN for blanks are as good as nullable integers.
    relatives = relatives.astype({column: "float64" for column in corvane.RELATIVE_COLUMNS[2:]})
    frame = corvane.evaluate_frame(women, relatives)
    assert frame.index.tolist() == labels
    pd.testing.assert_frame_equal(frame.reset_index(drop=True), expected)


def small_frames():
    women, relatives = corvane.to_frames([corvane.Patient(id="A", age=45), corvane.Patient(id="B", age=50)])
    sisters = pd.DataFrame([{"woman": 1, "relation": "sisters", "group": pd.NA, "member": m, "affected_breast": 1,
                             "bilateral": 0, "affected_ovary": 0, "age": 40 + m, "age_at_second_breast": -99,
                             "age_at_ovarian_cancer": -99, "genetic_test": 0} for m in (1, 2)])
    nieces = sisters.iloc[[0]].assign(relation="nieces", group=2, member=1, age=20)
    relatives = pd.concat([relatives, sisters, nieces], ignore_index=True)
    for column in corvane.RELATIVE_COLUMNS[2:]:
        relatives[column] = relatives[column].astype("Int64")
    return women, relatives


def test_small_frames_are_taken_as_written():
    women, relatives = small_frames()
    patients = corvane.patients_from_frames(women, relatives)
    back_women, back_relatives = corvane.to_frames(patients)
    pd.testing.assert_frame_equal(back_women, women)
    b = back_relatives[back_relatives["woman"] == 1]
    assert b[b["relation"] == "sisters"]["age"].tolist() == [41, 42]
    # Nieces group 2 makes group 1 exist, empty: the first sister has no daughters.
    nieces = b[b["relation"] == "nieces"]
    assert nieces["group"].tolist() == [1, 2] and nieces["member"].isna().tolist() == [True, False]


def test_relatives_of_no_woman_are_counted_not_dropped_silently():
    women, relatives = small_frames()
    mother = relatives[(relatives["woman"] == 0) & (relatives["relation"] == "mother")].index[0]
    orphans = change(relatives, mother, "woman", 99)
    with pytest.warns(UserWarning, match="1 rows of relatives name no row of women and were ignored"):
        results = corvane.evaluate_frame(women, orphans)
    assert results["status"].tolist() == ["ok", "ok"]
    problems = corvane.check_frame(women, orphans)
    assert problems[["frame", "row", "column"]].values.tolist() == [["relatives", mother, "woman"]]


def change(frame, row, column, value):
    frame = frame.copy()
    if column not in frame.columns:
        frame[column] = pd.Series(dtype="object")
    frame[column] = frame[column].astype("object")
    frame.loc[row, column] = value
    return frame


def malformed_cases():
    women, relatives = small_frames()
    last = relatives.index[-1]          # the niece
    sister2 = relatives.index[-2]       # the second sister
    mother = relatives.index[0]
    return [
        # name, women, relatives, frame, row, column, words of the message
        ("missing column", women, relatives.drop(columns="relation"), "relatives", None, "relation",
         "no column 'relation'"),
        ("text for a number", change(women, 1, "age", "fifty"), relatives, "women", 1, "age",
         "expected a whole number; found 'fifty'"),
        ("fraction for a whole number", change(women, 0, "age_at_menarche", 12.5), relatives, "women", 0,
         "age_at_menarche", "whole number"),
        ("blank without an unknown code", change(women, 1, "age", np.nan), relatives, "women", 1, "age",
         "found NaN"),
        ("infinite", change(women, 0, "hrt_years_used", np.inf), relatives, "women", 0, "hrt_years_used", "finite"),
        ("beyond int", change(women, 0, "age", 2.0**40), relatives, "women", 0, "age", "found 1099511627776"),
        ("duplicate labels", women.set_axis([5, 5]), relatives, "women", 5, None, "appears twice"),
        ("unknown woman", women, change(relatives, last, "woman", 9), "relatives", last, "woman",
         "no row of women has the label 9"),
        ("unknown relation", women, change(relatives, last, "relation", "aunts"), "relatives", last, "relation",
         "not a relation: 'aunts'"),
        ("member beyond 7", women, change(relatives, last, "member", 8), "relatives", last, "member", "1 to 7"),
        ("group of one person", women, change(relatives, mother, "group", 1), "relatives", mother, "group",
         "mother is one person"),
        ("group set without group", women, change(relatives, last, "group", np.nan), "relatives", last, "group",
         "nieces needs a group"),
        ("group without member", women, change(relatives, sister2, "member", np.nan), "relatives", sister2,
         "member", "sisters needs a member"),
        ("gap in the members", women, change(relatives, sister2, "member", 3), "relatives", sister2, "member",
         "member 3 but no member 2"),
        ("member twice", women, change(relatives, sister2, "member", 1), "relatives", sister2, "member",
         "sisters member 1 of this woman appears twice (also row"),
        ("mother twice", women, pd.concat([relatives, relatives.loc[[mother]]], ignore_index=True), "relatives",
         len(relatives), "relation", "mother of this woman appears twice (also row 0)"),
        ("fields in a row that only names a group", women,
         change(relatives, last, "member", np.nan), "relatives", last, "affected_breast",
         "leave the relative's fields blank"),
        ("text in a relative", women, change(relatives, sister2, "genetic_test", "BRCA1"), "relatives", sister2,
         "genetic_test", "found 'BRCA1'"),
    ]


@pytest.mark.parametrize("case", malformed_cases(), ids=[case[0] for case in malformed_cases()])
def test_a_malformed_frame_names_the_row_and_the_column(case):
    _, women, relatives, frame, row, column, words = case
    for call in (corvane.evaluate_frame, corvane.patients_from_frames):
        with pytest.raises(corvane.FrameError) as raised:
            call(women, relatives, errors="raise")
        error = raised.value
        assert isinstance(error, ValueError)
        assert (error.frame, error.row, error.column) == (frame, row, column)
        assert words in str(error)
        if row is not None:
            assert str(error).startswith(f"{frame} row {row!r}")


def test_pedigrees_in_long_form_take_the_canrisk_imports_places(cli, example, tmp_path):
    canrisk, imported = tmp_path / "families.canrisk.txt", tmp_path / "imported.txt"
    assert cli("export", example, canrisk, "--year", "2025").returncode == 0
    assert cli("import", canrisk, imported, "--year", "2025").returncode == 0
    # The same people as one table, one row per person, in the columns a researcher keeps.
    lines = canrisk.read_text().splitlines()
    header = next(line for line in lines if line.startswith("##FamID"))[2:]
    people = pd.read_csv(io.StringIO("\n".join([header] + [line for line in lines if not line.startswith("#")])),
                         sep="\t", dtype=str, keep_default_na=False)

    def result(column):
        return [None if text.split(":")[-1] == "0" else text.split(":")[-1] for text in people[column]]

    long = pd.DataFrame({"family": people["FamID"], "person": people["IndivID"], "mother": people["MothID"],
                         "father": people["FathID"], "sex": people["Sex"], "age": people["Age"].astype(int),
                         "breast": people["BC1"], "breast2": people["BC2"], "ovarian": people["OC"],
                         "brca1": result("BRCA1"), "brca2": result("BRCA2"), "target": people["Target"] == "1"})
    # The rows of a family need not be together (its people keep their order: sisters are numbered
    # in it); a brother's test is something the record cannot hold.
    long = long.iloc[np.argsort(long.groupby("family").cumcount().to_numpy(), kind="stable")]
    brother = {"family": long["family"].iloc[0], "person": "Bro1", "mother": "Mother", "father": "Father",
               "sex": "M", "age": 40, "breast": "0", "breast2": "0", "ovarian": "0", "brca1": "P", "brca2": None,
               "target": False}
    long = pd.concat([long, pd.DataFrame([brother])], ignore_index=True)
    with pytest.warns(corvane.PedigreeLossWarning):
        women, relatives, losses = corvane.from_pedigree_frame(long, year=2025)
    file_women, file_relatives = corvane.to_frames(corvane.read_patients(imported))
    assert women["id"].tolist() == file_women["id"].tolist()
    assert women["age"].tolist() == file_women["age"].tolist()
    pd.testing.assert_frame_equal(relatives, file_relatives)
    assert losses.loc[losses["kind"] == "dropped", "person"].tolist() == ["Bro1"]

    bad = long.copy()
    bad.loc[bad["person"] == "Self", "father"] = "Nobody"
    with pytest.raises(corvane.PedigreeError, match="no person 'Nobody'"):
        corvane.from_pedigree_frame(bad, year=2025)
    bad = long.copy()
    bad.loc[bad.index[1], "sex"] = "X"
    with pytest.raises(corvane.FrameError) as raised:
        corvane.from_pedigree_frame(bad, year=2025)
    assert (raised.value.frame, raised.value.row, raised.value.column) == ("pedigree", bad.index[1], "sex")
