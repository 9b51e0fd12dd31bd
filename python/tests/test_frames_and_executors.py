"""The wide frame against the command's CSV, what a notebook and a terminal
show, statsmodels' names, and zones fitted on executors: the numbers of a
local run wherever the zones go."""
import csv
import io
import os
import subprocess
import sys
import threading
from concurrent.futures import Future, ProcessPoolExecutor, ThreadPoolExecutor
from pathlib import Path

import pytest
from conftest import SURVEY_FILE, command

import dogpop

BOUNDS_FILE = Path(__file__).resolve().parents[2] / "tests" / "front_ends" / "shares_on_bounds.csv"


def _cell(value):
    """A value as the command's CSV writes it."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, float):
        return f"{value:.10g}"
    return str(value)


@pytest.mark.parametrize("path", [SURVEY_FILE, BOUNDS_FILE], ids=["example", "on bounds"])
def test_wide_frame_is_the_commands_csv_to_the_last_digit(path):
    pytest.importorskip("pandas")
    # The whole table, its digits unrounded.
    done = subprocess.run([command(), "fit", str(path), "--csv", "--columns", "all"],
                          capture_output=True, encoding="utf-8-sig")
    assert done.returncode in (0, 1), done.stderr
    rows = list(csv.reader(io.StringIO(done.stdout)))
    wide = dogpop.fit_file(path).to_dataframe("wide")
    assert list(wide.columns) == rows[0]
    records = dogpop.fit_file(path)
    for row, result in zip(rows[1:], records.values()):
        record = dogpop.tables.wide_record(result)
        assert [_cell(record[c]) for c in rows[0]] == row
    assert len(rows) - 1 == len(wide)


def test_a_notebook_shows_tables_with_every_text_escaped(tmp_path):
    survey = tmp_path / "named.csv"
    lines = SURVEY_FILE.read_text().splitlines()
    survey.write_text("\n".join([lines[0], '"<b>North</b> & co"' + lines[1][lines[1].index(","):]])
                      + "\n")
    results = dogpop.fit_file(survey)
    page, one = results._repr_html_(), results["<b>North</b> & co"]._repr_html_()
    assert "<b>North</b>" not in page and "&lt;b&gt;North&lt;/b&gt; &amp; co" in page
    assert "&lt;b&gt;North" in one and "<table>" in one and "below the 70% target" in one
    assert "1 zones, 1 converged; 1 below target" in page


def test_statsmodels_names_give_the_fits_numbers(zone):
    fit = dogpop.fit(zone, fixed={"cm": 40})
    params, bse = fit.params, fit.bse
    assert list(params.index) == list(fit.free) == ["TDOG", "SDOG", "CUM", "UOV", "PSEEN"]
    assert list(params) == [fit.estimates[n] for n in fit.free]
    assert list(bse.fillna(-1)) == [-1 if fit.standard_errors[n] is None
                                    else fit.standard_errors[n] for n in fit.free]
    own = fit.conf_int()
    assert [tuple(own.loc[n]) for n in fit.free] == [tuple(fit.intervals[n]) for n in fit.free]
    at90 = dogpop.fit(zone, fixed={"cm": 40}, level=0.9)
    assert [tuple(fit.conf_int(alpha=0.1).loc[n]) for n in fit.free] == \
        [tuple(at90.intervals[n]) for n in fit.free]
    assert "TDOG" in fit.summary()


def test_progress_shows_on_a_terminal_only_and_never_when_off():
    run = ("import sys, dogpop\n"
           "dogpop.fit_file(dogpop.example_path(), intervals=False, progress={})\n")
    env = {**os.environ, "PYTHONPATH": str(Path(dogpop.__file__).parents[1])}
    shown = {p: subprocess.run([sys.executable, "-c", run.format(p)], capture_output=True,
                               text=True, env=env) for p in ("None", "False", "True")}
    assert shown["None"].stderr == "" and shown["False"].stderr == ""
    assert "/6 [" in shown["True"].stderr and "zone/s" in shown["True"].stderr
    with pytest.raises(TypeError, match="progress"):
        dogpop.fit_file(SURVEY_FILE, progress="yes")


def _many_zones(tmp_path, copies):
    """The example's zones again and again, each copy under names of its own."""
    lines = SURVEY_FILE.read_text().splitlines()
    rows = [f'"{row.split(",")[0]} {c}"{row[row.index(","):]}'
            for c in range(copies) for row in lines[1:]]
    path = tmp_path / "many.csv"
    path.write_text("\n".join([lines[0], *rows]) + "\n")
    return path


def _same(a, b):
    assert list(a) == list(b)
    assert all(a[z].as_dict() == b[z].as_dict() for z in a)


def test_a_process_pool_gives_the_local_numbers_calibrated_ones_included(tmp_path):
    path = _many_zones(tmp_path, 2)
    for settings in ({}, {"intervals": "calibrated", "seed": 7}):
        local = dogpop.fit_file(path, jobs=1, **settings)
        with ProcessPoolExecutor(3) as pool:
            _same(dogpop.fit_file(path, executor=pool, batch_size=5, **settings), local)


class LosingExecutor:
    """Threads, except that the first try of each batch is lost as a worker
    lost mid-run loses it."""

    def __init__(self):
        self.pool = ThreadPoolExecutor(2)
        self.tried = set()
        self.lock = threading.Lock()
        self.submitted = 0

    def submit(self, fn, batch, settings):
        with self.lock:
            self.submitted += 1
            first = id(batch) not in self.tried
            self.tried.add(id(batch))
        if first:
            lost = Future()
            lost.set_exception(ConnectionResetError("worker lost"))
            return lost
        return self.pool.submit(fn, batch, settings)


def test_a_batch_whose_worker_is_lost_is_sent_again_and_no_zone_goes_missing(tmp_path):
    path = _many_zones(tmp_path, 3)
    losing = LosingExecutor()
    _same(dogpop.fit_file(path, executor=losing, batch_size=4), dogpop.fit_file(path))
    assert losing.submitted == 2 * len(range(0, 18, 4))
    # A zone the analysis refuses is the answer wherever it runs: not sent again.
    refusing = LosingExecutor()
    refusing.tried = None
    with pytest.raises(dogpop.InputError, match="level"):
        dogpop.batches.fit_on(ThreadPoolExecutor(1), [(2, dogpop.read_survey_file(path)[0][1], {})],
                              {"level": 2}, None, dogpop.batches._NoBar())


class KillingOnFirstResult:
    """A dask Client that kills one of its workers as the first batch comes
    back, the others still queued or running: a worker lost mid-run."""

    def __init__(self, client, pid):
        self.client, self.pid, self.killed = client, pid, False

    def submit(self, *args):
        future = self.client.submit(*args, pure=False)
        if not self.killed:
            self.killed = True
            future.add_done_callback(lambda _: os.kill(self.pid, 9))
        return future


def test_dask_local_cluster_identical_and_a_killed_worker_loses_no_zone(tmp_path):
    distributed = pytest.importorskip("distributed")
    path = _many_zones(tmp_path, 40)
    local = dogpop.fit_file(path)
    calibrated = {"intervals": "calibrated", "seed": 3}
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        _same(dogpop.fit_file(SURVEY_FILE, executor=client, batch_size=1, **calibrated),
              dogpop.fit_file(SURVEY_FILE, **calibrated))
        pids = list(client.run(os.getpid).values())
        _same(dogpop.fit_file(path, executor=KillingOnFirstResult(client, pids[0]), batch_size=2),
              local)
        assert pids[0] not in client.run(os.getpid).values()
