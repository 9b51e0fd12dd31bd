"""fit() and fit_file() give what `dogpop fit --json` gives, zone for zone."""
import math
from pathlib import Path

import pytest
from conftest import SURVEY_FILE, WORKED_ZONE

import dogpop

EDGE_ZONES = Path(__file__).resolve().parent / "data" / "edge_zones.csv"
SURVEY_FILES = [SURVEY_FILE, EDGE_ZONES]
TOLERANCE = 1e-9


# Each front end says in its own terms how to fix a parameter the data
# cannot tell: those warnings are compared apart.
def how_to_fix(warning):
    return "cannot be estimated (" in warning


def command_zone(zone):
    out = dict(zone)
    out["warnings"] = [w for w in zone["warnings"] if not how_to_fix(w)]
    return out


def package_zone(result):
    out = result.as_dict()
    fixes = [w for w in out["warnings"] if how_to_fix(w)]
    unknown = [n for n, p in out["parameters"].items() if p["role"] == "not identified"]
    assert [w.split(" ")[0] for w in fixes] == unknown
    assert all("fixed={'" in w for w in fixes)
    out["warnings"] = [w for w in out["warnings"] if not how_to_fix(w)]
    return out


def assert_same(got, want, where="zone"):
    """Equal structures, numbers to TOLERANCE relative (absolute near 0)."""
    if isinstance(want, dict):
        assert isinstance(got, dict) and sorted(got) == sorted(want), where
        for key in want:
            assert_same(got[key], want[key], f"{where}.{key}")
    elif isinstance(want, list):
        assert isinstance(got, list) and len(got) == len(want), where
        for i, (g, w) in enumerate(zip(got, want)):
            assert_same(g, w, f"{where}[{i}]")
    elif isinstance(want, float) and not isinstance(got, bool):
        assert isinstance(got, (int, float)), where
        assert math.isclose(got, want, rel_tol=TOLERANCE, abs_tol=TOLERANCE), \
            f"{where}: {got!r} != {want!r}"
    else:
        assert got == want, f"{where}: {got!r} != {want!r}"


@pytest.mark.parametrize("path", SURVEY_FILES, ids=lambda p: p.name)
def test_fit_file_gives_the_commands_json(path, command_json):
    want = command_json(path)
    got = dogpop.fit_file(path)
    assert list(got) == list(want)
    for name, result in got.items():
        assert_same(package_zone(result), command_zone(want[name]), name)


@pytest.mark.parametrize("path", SURVEY_FILES, ids=lambda p: p.name)
def test_fit_of_each_zone_gives_the_commands_json(path, command_json):
    want = command_json(path)
    for line, zone in dogpop.read_survey_file(path):
        result = dogpop.fit(zone)
        assert_same(package_zone(result), {k: v for k, v in command_zone(want[zone.name]).items()
                                           if k != "line"}, zone.name)
        # The same numbers through the accessors the README shows.
        parameters = want[zone.name]["parameters"]
        for name, p in parameters.items():
            assert result.estimates[name.lower()] == pytest.approx(p["estimate"], rel=TOLERANCE)
            assert result.standard_errors[name] == pytest.approx(p["se"], rel=TOLERANCE)
            interval = result.intervals[name]
            if p["interval"] is None:
                assert interval is None
            else:
                lower, upper = interval
                assert (lower, upper) == pytest.approx(
                    (p["interval"]["lower"], p["interval"]["upper"]), rel=TOLERANCE, abs=1e-12)
            assert result.roles[name] == p["role"] and result.on_bound[name] == p["on_bound"]


@pytest.mark.parametrize("keywords, options", [
    (dict(fixed={"cum": 30, "PSEEN": 45.5}), ["--fix", "CUM=30", "--fix", "PSEEN=45.5"]),
    (dict(intervals=False), ["--no-intervals"]),
    (dict(mark_retention=85, marked_sighting_ratio=1.2),
     ["--mark-retention", "85", "--marked-sighting-ratio", "1.2"]),
    (dict(model="auto"), ["--model", "auto"]),
    (dict(model="survey-detection"), ["--model", "survey-detection"]),
])
def test_settings_give_what_the_commands_options_give(keywords, options, command_json):
    want = command_json(SURVEY_FILE, *options)
    for name, result in dogpop.fit_file(SURVEY_FILE, **keywords).items():
        assert_same(package_zone(result), command_zone(want[name]), name)


def test_calibrated_intervals_are_the_commands_and_say_their_kind(tmp_path, command_json):
    path = tmp_path / "one.csv"
    path.write_text(SURVEY_FILE.read_text().splitlines()[0] + "\n"
                    "Hill,83,34,32,2,9,15,2,10,9,5,11,0,,,,,,\n")
    want = command_json(path, "--intervals", "calibrated", "--seed", "3")
    result = dogpop.fit_file(path, intervals="calibrated", seed=3)["Hill"]
    assert_same(package_zone(result), command_zone(want["Hill"]), "Hill")
    assert result.interval_kind == "calibrated"
    assert {i.kind for i in result.intervals.values() if i is not None} == {"calibrated"}
    profile = dogpop.fit_file(path)["Hill"]
    assert profile.interval_kind == "profile"
    # What reruns the draws, and how far they move each end.
    assert (result.seed, result.replicates) == (3, 59)
    assert (profile.seed, profile.replicates) == (None, None)
    sdog = result.parameters["SDOG"].interval
    assert 0 <= sdog.upper_mc_se < sdog.upper - sdog.lower
    assert profile.parameters["SDOG"].interval.upper_mc_se is None
    assert dogpop.fit(WORKED_ZONE, fixed={"cm": 40}, intervals="calibrated",
                      replicates=19).replicates == 19
    for bad in ("bootstrap", 0.5, None):
        with pytest.raises(TypeError, match="intervals must be"):
            dogpop.fit(WORKED_ZONE, intervals=bad)
    with pytest.raises(TypeError, match="seed must be"):
        dogpop.fit(WORKED_ZONE, intervals="calibrated", seed=-1)


def test_zones_fitted_on_threads_are_the_zones_fitted_one_by_one():
    one = dogpop.fit_file(SURVEY_FILE)
    many = dogpop.fit_file(SURVEY_FILE, jobs=4)
    assert [r.as_dict() for r in many.values()] == [r.as_dict() for r in one.values()]


def test_the_log_likelihood_is_loglik_at_the_estimates(zone):
    result = dogpop.fit(zone, fixed={"sdog": 20, "cm": 40})
    assert result.free == ("TDOG", "CUM", "UOV", "PSEEN")
    assert dogpop.loglik(zone, result.estimates) == pytest.approx(result.log_likelihood,
                                                                  rel=1e-12)
    assert result.minimum == -result.loglik


@pytest.mark.parametrize("change", [dict(cum=-30.0, cm=400.0), dict(tdog=0.0), dict(sdog=-1.0),
                                    dict(pseen=100.5), dict(uov=float("inf"))])
def test_outside_the_domain_there_is_no_likelihood(zone, change):
    values = dict(tdog=100.0, sdog=20.0, cum=30.0, cm=40.0, uov=60.0, pseen=50.0)
    assert math.isfinite(dogpop.loglik(zone, values))
    assert math.isnan(dogpop.loglik(zone, {**values, **change}))


def test_everything_fixed_is_the_log_likelihood_there(zone):
    values = dict(tdog=100.0, sdog=20.0, cum=30.0, cm=40.0, uov=60.0, pseen=50.0)
    result = dogpop.fit(zone, fixed=values)
    assert result.estimated_parameters == 0
    assert result.log_likelihood == dogpop.loglik(zone, values)
    assert set(result.roles.values()) == {"fixed"}


def test_free_naming_the_parameters_not_fixed_changes_nothing(zone):
    held = {"sdog": 20.0, "cum": 30.0, "cm": 40.0, "uov": 60.0}
    assert (dogpop.fit(zone, held, free=(6, "TDOG")).as_dict()
            == dogpop.fit(zone, held).as_dict())


def test_settings_reach_the_plan(zone):
    plan = dogpop.plan(zone, {"cm": 40}, start={"tdog": 200}, bounds={"cum": (10, None)},
                       scales={"pseen": 0.5})
    assert plan["cm"].role == "fixed" and plan["cm"].start == 40
    assert plan["tdog"].start == 200
    assert plan["cum"].lower == 10 and plan["cum"].upper == dogpop.plan(zone)["cum"].upper
    assert plan["pseen"].scale == 0.5
    default = dogpop.plan(zone)["tdog"]
    assert dogpop.default_settings(zone)["TDOG"] == (default.start, (default.lower,
                                                                     default.upper),
                                                     default.scale)


def test_a_start_or_scale_given_changes_the_fit_as_the_plan_says(zone):
    plain = dogpop.fit(zone, intervals=False)
    scaled = dogpop.fit(zone, intervals=False, start={"tdog": 150}, scales={"tdog": 0.02})
    assert scaled.estimates["tdog"] == pytest.approx(plain.estimates["tdog"], rel=1e-4)
    assert scaled.evaluations != plain.evaluations


def test_not_identified_parameters_have_no_estimate():
    [(_, zone)] = [z for z in dogpop.read_survey_file(EDGE_ZONES)
                   if z[1].name == "No street survey"]
    result = dogpop.fit(zone)
    assert result.roles["sdog"] == result.roles["pseen"] == "not identified"
    assert result.estimates["sdog"] is None and result.intervals["pseen"] is None
    assert "no street survey" in result.notes["sdog"]
    assert result.derived["total_dogs"].estimate is None


def test_a_zone_with_every_marked_dog_kept_in_is_fitted_from_what_it_can_tell():
    kept = dict(marked_confined=40, marked_unconfined=0, smc=15, smucv=0, smucuv=0,
                sumc=30, sumucv=20, sumucuv=10, k=[21, 25], m=[0, 0])
    result = dogpop.fit(kept)
    assert result.converged and math.isfinite(result.log_likelihood)
    assert result.roles["sdog"] == result.roles["pseen"] == "not identified"
    assert "no marked dog is unconfined" in result.notes["pseen"]
    assert result.intervals["tdog"] is not None and result.intervals["uov"] is not None
    told = dogpop.fit(kept, fixed={"pseen": 50})
    assert told.roles["sdog"] == "estimated" and math.isfinite(told.estimates["sdog"])


@pytest.mark.parametrize("keywords, traced", [
    (dict(trace=True), True),
    (dict(), False),
    (dict(trace=True, counter=19), False),   # a counter past the traced calls hides it
    (dict(counter=0), True),                 # and one before them shows it
])
def test_the_trace_shows_the_fits_first_evaluations(zone, capfd, keywords, traced):
    result = dogpop.fit(zone, intervals=False, **keywords)
    records = capfd.readouterr().out.splitlines()
    if not traced:
        assert records == []
        return
    assert 0 < len(records) <= min(result.evaluations, 19)
    assert [int(r.split()[0]) for r in records] == list(range(1, len(records) + 1))


def test_each_zone_is_judged_against_the_coverage_target():
    result = dogpop.fit(WORKED_ZONE)
    assert result.coverage_target == 70
    low, high = result.derived["coverage_all_dogs"].interval
    for target, verdict in ((high + 1, "below target"), (low - 1, "above target"),
                            ((low + high) / 2, "cannot tell")):
        judged = dogpop.fit(WORKED_ZONE, coverage_target=target)
        assert judged.as_dict()["coverage_against_target"] == verdict, target
    with pytest.raises(ValueError, match="coverage target 120"):
        dogpop.fit(WORKED_ZONE, coverage_target=120)
    assert dogpop.descriptions()["total_dogs"] == ("total dogs", "dogs", 1)
    assert dogpop.descriptions()["CUM"].unit == "percent"
    assert result.derived["dogs_to_vaccinate"].unit == "dogs"
    assert result.derived["coverage_all_dogs"].label == "coverage of all dogs"


def test_known_corrections_are_checked_and_reported():
    corrected = dogpop.fit(WORKED_ZONE, mark_retention=85, marked_sighting_ratio=1.2)
    assert (corrected.mark_retention, corrected.marked_sighting_ratio) == (85, 1.2)
    plain = dogpop.fit(WORKED_ZONE)
    assert (plain.mark_retention, plain.marked_sighting_ratio) == (100, 1)
    assert corrected.estimates["PSEEN"] != plain.estimates["PSEEN"]
    with pytest.raises(ValueError, match="mark retention"):
        dogpop.fit(WORKED_ZONE, mark_retention=0.85)
    with pytest.raises(ValueError, match="calibrated intervals take the model without corrections"):
        dogpop.fit(WORKED_ZONE, intervals="calibrated", marked_sighting_ratio=1.2)


def test_the_sensitivity_table_is_the_commands(command_json):
    want = command_json(SURVEY_FILE, "--sensitivity")
    for name, result in dogpop.fit_file(SURVEY_FILE, sensitivity=True).items():
        rows = want[name]["sensitivity"]
        assert len(result.sensitivity) == len(rows) == 9
        for got, row in zip(result.sensitivity, rows):
            assert got["mark_retention_percent"] == row["mark_retention_percent"]
            assert got["coverage_against_target"] == row["coverage_against_target"]
            assert got["total_dogs"]["estimate"] == pytest.approx(row["total_dogs"]["estimate"],
                                                                  rel=TOLERANCE)
    assert dogpop.fit(WORKED_ZONE).sensitivity == ()


def test_the_results_speak_the_commands_names():
    result = dogpop.fit(WORKED_ZONE)
    assert dogpop.PARAMETERS == ("TDOG", "SDOG", "CUM", "CM", "UOV", "PSEEN")
    assert list(result.derived) == list(dogpop.derived_names()) == [
        "total_dogs", "street_dogs_per_compound_dog", "coverage_all_dogs",
        "coverage_compound_dogs", "dogs_to_vaccinate"]
    assert result.status == dogpop.STATUS_MESSAGES[result.ifail] == result.message
    assert result.converged
    total = result.derived["total_dogs"]
    assert total.estimate == pytest.approx(result.estimates["TDOG"] + result.estimates["SDOG"])
    assert total.interval.lower < total.estimate < total.interval.upper
    covariance = result.covariance
    assert covariance["tdog"]["sdog"] == covariance["SDOG"]["TDOG"]
    assert covariance["TDOG"]["TDOG"] == pytest.approx(result.standard_errors["TDOG"] ** 2)


def test_intervals_at_another_level_match_the_command(command_json):
    level = dogpop.fit_file(SURVEY_FILE, level=0.9)
    command = command_json(SURVEY_FILE, "--level", "0.9")
    wide = dogpop.fit_file(SURVEY_FILE, intervals=True)
    for name, result in level.items():
        assert result.level == 0.9 and wide[name].level == 0.95
        assert result.as_dict()["parameters"] == command[name]["parameters"]
        tdog, tdog95 = result.parameters["TDOG"].interval, wide[name].parameters["TDOG"].interval
        assert tdog95.lower < tdog.lower < tdog.upper < tdog95.upper
