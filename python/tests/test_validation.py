"""Every input the library would treat as fatal, and other nonsense, is refused first."""
import math

import pytest
from conftest import WORKED_VALUES, WORKED_ZONE

import dogpop
from dogpop import raw

INT_MAX = raw.INT_MAX
ZONE = dict(marked_confined=10, marked_unconfined=20, smc=4, smucv=5, smucuv=3,
            sumc=10, sumucv=12, sumucuv=8, k=[25, 30], m=[5, 7])
HELD = dict(sdog=20.0, cum=30.0, cm=40.0, uov=60.0)


def zone(**changes):
    return {**ZONE, **changes}


ZONE_CASES = [
    (zone(k=[1] * 6, m=[1] * 6), ValueError, "6 street surveys: at most 5"),
    (zone(k=[1, 2], m=[1]), ValueError, "k has 2 street surveys but m has 1"),
    (zone(smc=INT_MAX + 1), ValueError, "smc = 2147483648 is outside the 32-bit"),
    (zone(k=[25, -1]), ValueError, r"k\[1\] = -1 is negative"),
    (zone(marked_confined=INT_MAX, marked_unconfined=1), ValueError,
     "marked_confined \\+ marked_unconfined exceeds"),
    (zone(smc=INT_MAX - 10, sumucuv=11), ValueError, "compound survey's counts add up"),
    (zone(sumc=2.0), TypeError, "sumc must be a whole number"),
    (zone(sumc=True), TypeError, "sumc must be a whole number"),
    (zone(k="25"), TypeError, "k, the street-survey counts, must be a sequence"),
    (zone(k=25), TypeError, "k, the street-survey counts, must be a sequence"),
    (zone(dogs=3), ValueError, "unknown zone data field"),
    ({k: v for k, v in ZONE.items() if k != "smc"}, ValueError, "zone data lacks smc"),
    ([1, 2, 3], TypeError, "ZoneData or a mapping"),
]


@pytest.mark.parametrize("bad_zone, error, message", ZONE_CASES)
def test_bad_zone_data(bad_zone, error, message):
    with pytest.raises(error, match=message):
        dogpop.fit(bad_zone, fixed=HELD)
    with pytest.raises(error, match=message):
        dogpop.loglik(bad_zone, WORKED_VALUES)


FIT_CASES = [
    (dict(free=(1, 7), fixed=HELD), "parameter number 7 is outside 1..6"),
    (dict(free=(0, 6), fixed=HELD), "parameter number 0 is outside 1..6"),
    (dict(free=("tdog", 1)), "free names tdog twice"),
    (dict(free=(1, 2, 3, 4, 5, 6, 6)), "7 free parameters: at most 6"),
    (dict(free=("tdog", "sdog"), fixed=HELD), "sdog cannot be both free and fixed"),
    (dict(free=("tdog",), fixed=HELD), "pseen neither free nor fixed"),
    (dict(fixed={**HELD, "tdog": 100.0, "pseen": 50.0}), "nothing to fit"),
    (dict(fixed={"tdog": 100.0, 1: 90.0}), "fixed names tdog twice"),
    (dict(fixed={"dogs": 1.0}), "unknown parameter 'dogs'"),
    (dict(fixed={**HELD, "cm": float("nan")}), "fixed cm = nan is not finite"),
    (dict(fixed=HELD, start=dict(sdog=5.0)), "start given for sdog, which is not free"),
    (dict(fixed=HELD, bounds=dict(tdog=(50.0, 40.0))), "lower 50.0 is above upper 40.0"),
    (dict(fixed=HELD, bounds=dict(tdog=(50.0, 60.0)), start=dict(tdog=70.0)),
     "start of tdog = 70.0 is outside its bounds"),
    (dict(fixed=HELD, bounds=dict(pseen=(1.0, float("inf")))), "upper bound of pseen = inf"),
    (dict(fixed=HELD, scales=dict(tdog=0.0)), "scale of tdog = 0.0 must be positive"),
    (dict(fixed=HELD, scales=dict(tdog=-0.01)), "must be positive"),
    (dict(fixed=HELD, start=dict(tdog=1e300), scales=dict(tdog=1e10)),
     "start of tdog times its scale is not finite"),
    (dict(fixed=HELD, counter=INT_MAX - 799), "counter = 2147482848 would overflow"),
    (dict(fixed=HELD, counter=INT_MAX), "would overflow"),
    (dict(fixed=HELD, counter=INT_MAX + 1), "outside the 32-bit integer range"),
    (dict(fixed=HELD, counter=-(2**31) - 1), "outside the 32-bit integer range"),
]


@pytest.mark.parametrize("arguments, message", FIT_CASES)
def test_bad_fit_settings(arguments, message):
    with pytest.raises(ValueError, match=message):
        dogpop.fit(WORKED_ZONE, **arguments)


@pytest.mark.parametrize("arguments, error", [
    (dict(fixed=HELD, bounds=dict(tdog=50.0)), TypeError),
    (dict(fixed=HELD, start=dict(tdog="100")), TypeError),
    (dict(fixed=[1, 2]), TypeError),
    (dict(fixed=HELD, counter=1.5), TypeError),
])
def test_settings_of_the_wrong_kind(arguments, error):
    with pytest.raises(error):
        dogpop.fit(WORKED_ZONE, **arguments)


@pytest.mark.parametrize("values, message", [
    ({k: v for k, v in WORKED_VALUES.items() if k != "uov"}, "values lacks uov"),
    ({**WORKED_VALUES, 7: 1.0}, "parameter number 7"),
    ({**WORKED_VALUES, 1: 100.0}, "values names tdog twice"),
])
def test_bad_loglik_values(values, message):
    with pytest.raises(ValueError, match=message):
        dogpop.loglik(WORKED_ZONE, values)


def test_values_outside_the_model_come_back_as_the_library_computes_them():
    # No compound dogs: every cell probability divides by zero.
    assert not math.isfinite(dogpop.loglik(WORKED_ZONE, {**WORKED_VALUES, "tdog": 0.0}))
