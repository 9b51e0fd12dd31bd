"""fit_file() and read_survey_file() beyond the shared cases: settings the
zones refuse, what is no file name, and inputs that never end."""
import gc
import os
import threading
import warnings
from concurrent.futures import ThreadPoolExecutor

import pytest
from conftest import SURVEY_FILE

import dogpop


def test_settings_the_zones_refuse_are_named_with_each_zones_line():
    with pytest.raises(dogpop.SurveyFileError) as raised:
        dogpop.fit_file(SURVEY_FILE, fixed={"tdog": 200})
    assert [line for line, _, _ in raised.value.problems] == [2, 4]
    assert f"{SURVEY_FILE}: line 2: fixed tdog: TDOG fixed at 200 is below" in str(raised.value)


@pytest.mark.parametrize("path, error, text", [
    # A descriptor is no file name: standard input is neither read nor closed.
    (0, TypeError, "int"),
    # An endless device stops at the line limit instead of filling memory.
    ("/dev/zero", dogpop.SurveyFileError, "/dev/zero: line 1 is longer than 1 MiB"),
    ("/nonexistent/zones.csv", dogpop.SurveyFileError,
     "cannot read /nonexistent/zones.csv: No such file or directory"),
    # A NUL would cut the name short, to another file: refused as open() refuses it.
    (f"{SURVEY_FILE}\x00/etc/passwd", ValueError, "embedded null byte"),
    (os.fsencode(SURVEY_FILE) + b"\x00x", ValueError, "embedded null byte"),
])
def test_what_is_no_survey_file(path, error, text):
    with pytest.raises(error, match=text):
        dogpop.fit_file(path)
    os.fstat(0)  # still open


def test_a_windows_file_is_read_with_a_warning(tmp_path):
    plain = SURVEY_FILE.read_bytes()
    path = tmp_path / "windows.csv"
    path.write_bytes(plain.replace(b"Market Ward", "Märket Ward".encode("cp1252")))
    with pytest.warns(UserWarning, match="line 4 is not UTF-8: the file is read as Windows-1252"):
        zones = dogpop.read_survey_file(path)
    assert zones[2][1].name == "Märket Ward"


def test_jobs_default_to_every_core_and_must_be_positive():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert dogpop.fit_file(SURVEY_FILE, intervals=False).keys() == \
            dogpop.fit_file(SURVEY_FILE, intervals=False, jobs=1).keys()
    with pytest.raises(ValueError, match="jobs: 0"):
        dogpop.fit_file(SURVEY_FILE, jobs=0)
    with pytest.raises(TypeError):
        dogpop.fit_file(SURVEY_FILE, jobs=2.0)


def test_a_zones_own_columns_win_over_the_keywords_for_that_zone_alone(tmp_path):
    path = tmp_path / "own.csv"
    path.write_text(
        "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2,"
        "Fix_CUM,mark_retention\n"
        "Kibera North,88,143,27,23,26,14,27,22,64,28,50,29,30,90\n"
        "Market Ward,74,186,17,25,19,5,22,14,100,30,94,44,,\n")
    for executor in (None, ThreadPoolExecutor(2)):
        results = dogpop.fit_file(path, fixed={"cum": 45}, intervals=False, executor=executor,
                                  batch_size=1)
        own, other = results["Kibera North"], results["Market Ward"]
        assert own.estimates["cum"] == 30 and own.mark_retention == 90
        assert own.own_settings == "CUM fixed at 30, mark retention 90%"
        assert other.own_settings is None
        assert other.estimates["cum"] == 45 and other.mark_retention == 100
    # A bad cell is a problem at its line and column, as the command shows it.
    path.write_text(path.read_text().replace(",30,90", ",130,90"))
    with pytest.raises(dogpop.SurveyFileError, match=r"own.csv: line 2, column N `Fix_CUM`: fix_cum: CUM fixed value 130"):
        dogpop.fit_file(path)


def test_iter_fit_file_gives_fit_files_results_one_at_a_time_and_stops_when_left():
    whole = dogpop.fit_file(SURVEY_FILE, intervals=False)
    one_by_one = list(dogpop.iter_fit_file(SURVEY_FILE, intervals=False, jobs=2))
    assert [r.zone for r in one_by_one] == list(whole)
    assert [r.as_dict() for r in one_by_one] == [r.as_dict() for r in whole.values()]
    before = threading.active_count()
    for result in dogpop.iter_fit_file(SURVEY_FILE, intervals=False):
        assert result.zone == next(iter(whole))
        break
    gc.collect()  # the generator closed: its run ends, its thread with it
    assert threading.active_count() == before
    # Refused before the first result: nothing is handed over.
    results = dogpop.iter_fit_file(SURVEY_FILE, fixed={"tdog": 200})
    with pytest.raises(dogpop.SurveyFileError) as raised:
        next(results)
    assert [line for line, _, _ in raised.value.problems] == [2, 4]
    with pytest.raises(ValueError, match="jobs: 0"):
        dogpop.iter_fit_file(SURVEY_FILE, jobs=0)  # at the call, before any loop
