"""fit() and loglik() against the reference host and against themselves."""
import ctypes

import pytest
from conftest import WORKED_VALUES, WORKED_ZONE

import dogpop
from dogpop import raw

# The reference host's fit: TDOG and PSEEN free, the worked example's values
# and scales for the rest.
REFERENCE_FIT = dict(
    fixed=dict(sdog=20.0, cum=30.0, cm=40.0, uov=60.0),
    free=("tdog", "pseen"),
    start=dict(tdog=100.0, pseen=50.0),
    bounds=dict(tdog=(30.0, 1000.0), pseen=(1.0, 99.0)),
    scales=dict(tdog=0.01, pseen=0.01),
)


def relative(a, b):
    return abs(a - b) / max(abs(a), abs(b))


def test_the_kernels_agree_with_the_reference(reference_report):
    assert relative(raw.LOGMULTI(2, [0.5, 0.5, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0]),
                    reference_report["logmulti"][0]) <= 1e-12
    assert relative(raw.LOGBIN(10.0, 0.5, 5), reference_report["logbin"][0]) <= 1e-12
    assert relative(dogpop.loglik(WORKED_ZONE, WORKED_VALUES),
                    reference_report["loglik"][0]) <= 1e-12


def test_the_fit_agrees_with_the_reference(zone, reference_report):
    result = dogpop.fit(zone, **REFERENCE_FIT)
    assert result.status == reference_report["status"][0]
    assert result.evaluations == reference_report["evaluations"][0]
    assert relative(result.minimum, reference_report["minimum"][0]) <= 1e-12
    assert relative(-result.loglik, reference_report["minimum"][0]) <= 1e-12
    for got, want in zip(result.xc, reference_report["xc"]):
        assert relative(got, want) <= 1e-12
    estimates = [result.estimates["tdog"], result.estimates["pseen"]]
    for got, want in zip(estimates, reference_report["estimates"]):
        assert relative(got, want) <= 1e-12
    assert result.estimates["sdog"] == 20.0 and result.estimates["uov"] == 60.0


def test_parameters_may_be_numbered_as_in_the_library(zone):
    by_name = dogpop.fit(zone, **REFERENCE_FIT)
    by_number = dogpop.fit(zone, fixed={2: 20.0, 3: 30.0, 4: 40.0, 5: 60.0}, free=(1, 6),
                           start={1: 100.0, "PSEEN": 50.0},
                           bounds={1: (30.0, 1000.0), 6: (1.0, 99.0)},
                           scales={"TDog": 0.01, 6: 0.01})
    assert by_number == by_name


def test_the_minimum_is_the_negative_loglik_at_the_estimates(zone):
    result = dogpop.fit(zone, fixed=dict(sdog=20.0, cm=40.0))
    assert result.free == ("tdog", "cum", "uov", "pseen")
    assert relative(dogpop.loglik(zone, result.estimates), -result.minimum) <= 1e-12
    assert result.minimum <= -dogpop.loglik(
        zone, {**result.estimates, **{p: dogpop.default_settings(zone)[p][0]
                                      for p in result.free}})


def test_default_settings_keep_every_start_inside_its_bounds(zone):
    for name, (start, (low, high), scale) in dogpop.default_settings(zone).items():
        assert low <= start <= high, name
        assert 0.5 <= start * scale <= 2.0, name
    # TDOG keeps at least one unmarked compound dog.
    assert dogpop.default_settings(zone)["tdog"][1][0] == zone.marked + 1


def test_a_zone_without_street_surveys_or_marked_dogs_in_the_survey():
    bare = dogpop.ZoneData(marked_confined=3, marked_unconfined=0, smc=0, smucv=0, smucuv=0,
                           sumc=5, sumucv=2, sumucuv=1)
    result = dogpop.fit(bare, fixed=dict(sdog=0.0, cm=50.0, pseen=50.0))
    assert result.status in dogpop.STATUS_MESSAGES
    assert result.estimates["tdog"] >= 4.0


def test_a_traced_fit_writes_the_first_nineteen_evaluations(zone, capfd):
    result = dogpop.fit(zone, trace=True, **REFERENCE_FIT)
    records = capfd.readouterr().out.splitlines()
    assert len(records) == min(result.evaluations, 19)
    assert [int(r.split()[0]) for r in records] == list(range(1, len(records) + 1))


def test_the_largest_allowed_counter_survives_a_fit(zone):
    n = len(REFERENCE_FIT["free"])
    top = raw.INT_MAX - dogpop.model.EVALUATIONS_PER_FREE_PARAMETER * n
    result = dogpop.fit(zone, counter=top, **REFERENCE_FIT)
    assert result.evaluations == dogpop.fit(zone, **REFERENCE_FIT).evaluations


def test_zone_data_may_be_a_mapping(zone):
    as_mapping = dict(marked_confined=10, marked_unconfined=20, smc=4, smucv=5, smucuv=3,
                      sumc=10, sumucv=12, sumucuv=8, k=[25, 30], m=[5, 7])
    assert dogpop.loglik(as_mapping, WORKED_VALUES) == dogpop.loglik(zone, WORKED_VALUES)


def test_loglik_matches_the_objective_on_the_same_blocks(zone):
    fc = ctypes.c_double()
    iuser = [1, 6, 3, 4, 5, 2, 0, 10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7] + [0] * 79 + [19]
    user = [100, 1, 0, 0, 20, 1, 0, 0, 30, 1, 0, 0, 40, 1, 0, 0, 60, 1, 0, 0, 50, 1, 0, 0]
    raw.FUNCT1(0, [], fc, iuser, user)
    assert dogpop.loglik(zone, WORKED_VALUES) == -fc.value
