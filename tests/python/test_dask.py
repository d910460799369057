# SPDX-License-Identifier: Apache-2.0
"""corvane.dask on a distributed cluster: the same rows as one call per file."""
import logging
import shutil

import pandas as pd
import pytest

import corvane
import corvane.dask

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=logging.ERROR) as cluster, distributed.Client(cluster) as client:
        yield client


@pytest.fixture
def files(tmp_path, example, generated):
    paths = []
    for i, source in enumerate([example, generated, example, generated]):
        target = tmp_path / f"registry-{i}.txt"
        shutil.copyfile(source, target)
        paths.append(str(target))
    return paths


def one_call_per_file(paths):
    frames = []
    for path in paths:
        frame = corvane.evaluate_file(path)
        frame.insert(0, "file", path)
        frames.append(frame)
    return pd.concat(frames, ignore_index=True)


def test_many_files_on_a_cluster_give_the_rows_of_one_call_per_file(client, files, tmp_path):
    frame = corvane.dask.evaluate_files(files, jobs=1)
    assert frame.npartitions == len(files)
    assert list(frame.columns) == list(corvane.dask.COLUMNS)
    computed = frame.compute(scheduler=client)
    assert len(client.scheduler_info()["workers"]) == 2
    pd.testing.assert_frame_equal(computed.reset_index(drop=True), one_call_per_file(files))

    # A glob gives the files in sorted order; the results can go to CSV from the workers.
    by_glob = corvane.dask.evaluate_files(str(tmp_path / "registry-*.txt"), jobs=1)
    written = by_glob.to_csv(str(tmp_path / "out-*.csv"), index=False, compute_kwargs={"scheduler": client})
    assert len(written) == len(files)
    back = pd.concat([pd.read_csv(path, keep_default_na=False, na_values=["", "NaN"]) for path in sorted(written)],
                     ignore_index=True)
    assert back["file"].tolist() == one_call_per_file(sorted(files))["file"].tolist()


def test_a_refused_file_raises_on_compute(client, files, tmp_path):
    refused = tmp_path / "refused.txt"
    refused.write_text("v6\n2\nonly-one\t40\n")
    frame = corvane.dask.evaluate_files(files[:1] + [str(refused)], jobs=1)
    with pytest.raises(corvane.PatientFileError) as raised:
        frame.compute(scheduler=client)
    assert raised.value.record == 1 and raised.value.id == "only-one"


def test_no_file_matches(tmp_path):
    with pytest.raises(FileNotFoundError):
        corvane.dask.evaluate_files(str(tmp_path / "none-*.txt"))
