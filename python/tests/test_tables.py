"""What a Python user reads of a fit: repr(), the command's table, records
and data frames, the version and the bundled example."""
import re
import subprocess
import sys

import pytest
from conftest import SURVEY_FILE, command

import dogpop


@pytest.fixture(scope="module")
def results():
    return dogpop.fit_file(SURVEY_FILE)


def test_summary_is_the_commands_table(results):
    table = subprocess.run([command(), "fit", str(SURVEY_FILE)], capture_output=True,
                           text=True, check=True).stdout
    assert results.summary() == table
    level = dogpop.fit_file(SURVEY_FILE, level=0.9, jobs=2)
    table = subprocess.run([command(), "fit", str(SURVEY_FILE), "--level", "0.9"],
                           capture_output=True, text=True, check=True).stdout
    assert level.summary() == table
    # Zones kept with each survey's own chance say so, and both AICs.
    auto = dogpop.fit_file(SURVEY_FILE, model="auto", jobs=2)
    table = subprocess.run([command(), "fit", str(SURVEY_FILE), "--model", "auto"],
                           capture_output=True, text=True, check=True).stdout
    assert auto.summary() == table and "model survey-detection" in table


def test_repr_is_one_short_line(results):
    north = results["Kibera North"]
    assert repr(north) == ("<FitResult 'Kibera North': converged; TDOG 420.7 dogs "
                           "(366.6..495.4), total_dogs 469.8 dogs (428.6..521.5), "
                           "coverage_all_dogs 49.17 % (44.30..53.89); 95% intervals>")
    assert repr(results) == "<FitResults: 6 zones, 6 converged>"


def test_records_hold_every_quantity_of_every_zone(results):
    rows = results.to_records()
    assert len(rows) == 6 * (len(dogpop.PARAMETERS) + len(dogpop.derived_names()))
    first = rows[0]
    north = results["Kibera North"].parameters["TDOG"]
    assert first == {"zone": "Kibera North", "line": 2, "quantity": "TDOG", "kind": "parameter",
                     "unit": "dogs", "role": "estimated", "estimate": north.estimate,
                     "se": north.se, "lower": north.interval.lower, "upper": north.interval.upper,
                     "lower_at_bound": False, "upper_at_bound": False, "on_bound": None,
                     "flag": "", "level": 0.95, "coverage_against_target": "below target"}
    total = [r for r in rows if r["quantity"] == "total_dogs"][1]
    assert total["zone"] == "Kibera South" and total["kind"] == "derived" and total["se"] is None


def test_data_frames_long_and_wide(results):
    pandas = pytest.importorskip("pandas")
    long = results.to_dataframe()
    assert isinstance(long, pandas.DataFrame)
    assert len(long) == len(results.to_records())
    assert list(long.columns[:4]) == ["zone", "line", "quantity", "kind"]
    wide = results.to_dataframe("wide")
    assert list(wide["zone"]) == list(results)
    north = wide.set_index("zone").loc["Kibera North"]
    assert north["TDOG_lower"] == results["Kibera North"].parameters["TDOG"].interval.lower
    assert len(results["Riverside"].to_dataframe("wide")) == 1
    with pytest.raises(ValueError, match="shape"):
        results.to_dataframe("tall")


def test_without_pandas_data_frames_say_what_to_install(tmp_path):
    probe = ("import sys; sys.modules['pandas'] = None; import dogpop\n"
             "r = dogpop.fit_file(dogpop.example_path(), intervals=False)\n"
             "assert r.to_records()\n"
             "try:\n    r.to_dataframe()\nexcept ImportError as e:\n    print(e)\n")
    done = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True,
                          cwd=tmp_path, env={**__import__("os").environ,
                                             "PYTHONPATH": str(SURVEY_FILE.parents[1] / "python")})
    assert "to_dataframe() needs pandas (Debian: python3-pandas)" in done.stdout, done.stderr


def test_version_and_example():
    assert re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", dogpop.__version__)
    assert dogpop.example_path().read_bytes() == SURVEY_FILE.read_bytes()


def test_hidden_characters_are_the_analysis_layers():
    """The package's copy of which characters a name may not show raw is the
    analysis layer's, code point for code point."""
    from dogpop import _analysis, tables
    library = _analysis.library()
    differ = [code for code in range(0x110000)
              if bool(library.dogpop_is_hidden_character(code)) != tables.hidden(code)]
    assert differ == []
