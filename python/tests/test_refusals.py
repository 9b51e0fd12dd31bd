"""What the analysis layer refuses, fit() refuses: ValueError naming the
argument with the analysis layer's message; TypeError for the wrong kind."""
import math

import pytest
from conftest import WORKED_ZONE

import dogpop

# 30 marked dogs, 30 dogs seen in the compound survey, two street surveys.
ZONE = dict(marked_confined=10, marked_unconfined=20, smc=4, smucv=5, smucuv=3,
            sumc=10, sumucv=12, sumucuv=8, k=[25, 30], m=[5, 7])
INT_MAX = 2**31 - 1


def zone(**changes):
    return {**ZONE, **changes}


# (zone, fit() keywords, the argument named, the analysis layer's message)
REFUSED = [
    (ZONE, dict(fixed={"tdog": -5}), "fixed tdog",
     "TDOG fixed value -5 is outside the meaningful range (above 0 dogs)"),
    (ZONE, dict(fixed={"tdog": 0.5}), "fixed tdog",
     "TDOG fixed at 0.5 is below the 60 compound dogs"),
    (ZONE, dict(fixed={"TDOG": 25}), "fixed tdog",
     "TDOG fixed at 25 is below the 60 compound dogs"),
    (ZONE, dict(fixed={3: -20}), "fixed cum",
     "CUM fixed value -20 is outside the meaningful range (strictly between 0 and 100 percent)"),
    (ZONE, dict(fixed={"pseen": 100}), "fixed pseen", "outside the meaningful range"),
    (ZONE, dict(fixed={"sdog": float("nan")}), "fixed sdog",
     "SDOG fixed value nan is not a finite number"),
    (ZONE, dict(start={"cm": 0}), "start cm", "CM start value 0 is outside the meaningful range"),
    (ZONE, dict(start={"uov": float("inf")}), "start uov", "is not a finite number"),
    (ZONE, dict(scales={"tdog": 5e-324}), "scales tdog",
     "TDOG scale 4.94066e-324 is not a normal positive number"),
    (ZONE, dict(scales={"cum": 0.0}), "scales cum", "CUM scale 0 is not a normal positive number"),
    (ZONE, dict(scales={"cum": -0.01}), "scales cum", "is not a normal positive number"),
    (ZONE, dict(bounds={"cum": (50, 40)}), "bounds cum lower",
     "CUM: lower bound 50 is not below upper bound 40"),
    (ZONE, dict(bounds={"cum": (None, 120)}), "bounds cum upper", "outside the meaningful range"),
    (ZONE, dict(bounds={"tdog": (1, 10)}), "bounds tdog lower",
     "TDOG: the bounds leave no room (from 60 to 10 for this zone)"),
    (ZONE, dict(fixed={"cm": 70}, bounds={"cm": (10, 60)}), "fixed cm",
     "CM fixed value 70 is outside its bounds"),
    (ZONE, dict(bounds={"tdog": (None, 1e300)}, scales={"tdog": 1e10}), "scales tdog",
     "are not distinct finite numbers for the minimiser"),
    (zone(m=[25, 7]), {}, "m1",
     "m1 = 25 marked dogs counted on the street but only 20 marked dogs are unconfined"),
    (zone(m=[5, 21]), {}, "m2", "m2 = 21 marked dogs counted on the street"),
    (zone(smc=-1), {}, "smc", "smc is negative (-1)"),
    (zone(k=[25, -3]), {}, "k2", "k2 is negative (-3)"),
    (zone(smc=40), {}, "smc", "the compound survey found 48 marked dogs"),
    (zone(marked_confined=30, marked_unconfined=0, m=[0, 3]), {}, "m2",
     "m2 = 3 marked dogs counted on the street but only 0 marked dogs are unconfined"),
    (zone(marked_confined=INT_MAX, marked_unconfined=1), {}, "marked_confined",
     "marked_confined + marked_unconfined is 2147483648, too large for a count"),
    (zone(smc=INT_MAX - 10, marked_confined=INT_MAX - 20), {}, "smc",
     "the compound survey counts add up to"),
    (ZONE, dict(level=95), "level", "level 95 is outside 0.5 to 0.9999 (0.95 gives 95% intervals)"),
    (ZONE, dict(level=float("nan")), "level", "level nan is outside"),
]


@pytest.mark.parametrize("data, keywords, argument, message", REFUSED)
def test_what_the_analysis_layer_refuses_is_a_value_error_naming_the_argument(
        data, keywords, argument, message):
    with pytest.raises(dogpop.InputError) as raised:
        dogpop.fit(data, **keywords)
    arguments = [a for a, _, _ in raised.value.problems]
    assert argument in arguments, raised.value
    assert message in str(raised.value)
    assert str(raised.value).startswith(f"{arguments[0]}: ")
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize("data, keywords, argument, message",
                         [case for case in REFUSED if list(case[1]) == ["fixed"]
                          and all(map(math.isfinite, case[1]["fixed"].values()))])
def test_the_command_refuses_the_same_fixed_values_in_the_same_words(
        data, keywords, argument, message, tmp_path, command_refusal):
    survey = tmp_path / "zone.csv"
    counts = [data[name] for name in list(ZONE)[:8]]
    survey.write_text("zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,"
                      "sumucuv,k1,m1,k2,m2\nA," + ",".join(map(str, counts + [25, 5, 30, 7]))
                      + "\n")
    [(key, value)] = keywords["fixed"].items()
    name = dogpop.parameter_name(key)
    assert message in command_refusal(survey, "--fix", f"{name}={value}")


def test_every_problem_is_listed():
    with pytest.raises(dogpop.InputError) as raised:
        dogpop.fit(zone(smc=-1, k=[-2, 30]), fixed={"cum": 0})
    assert [a for a, _, _ in raised.value.problems] == ["smc", "k1", "fixed cum"]
    assert [f for _, f, _ in raised.value.problems] == ["smc", "k1", "CUM fixed"]


# Arguments whose form is wrong before the analysis layer sees them.
MALFORMED = [
    (zone(k=[1] * 6, m=[1] * 6), {}, ValueError, "k, m: 6 street surveys, at most 5"),
    (zone(k=[1, 2], m=[1]), {}, ValueError, "k has 2 street surveys but m has 1"),
    (zone(smc=INT_MAX + 1), {}, ValueError, "smc: 2147483648 is outside the 32-bit"),
    (zone(k=[25, -2**31 - 1]), {}, ValueError, "k2: -2147483649 is outside the 32-bit"),
    (zone(dogs=3), {}, ValueError, "zone: unknown field"),
    ({k: v for k, v in ZONE.items() if k != "smc"}, {}, ValueError, "zone: lacks smc"),
    (ZONE, dict(free=(1, 7)), ValueError, "free: parameter number 7 is outside 1..6"),
    (ZONE, dict(free=("tdog", 1)), ValueError, "free: names TDOG twice"),
    (ZONE, dict(free=("tdog", "sdog"), fixed={"sdog": 20}), ValueError,
     "free: SDOG cannot be both free and fixed"),
    (ZONE, dict(free=("tdog",), fixed={"sdog": 20}), ValueError,
     "free: CUM, CM, UOV, PSEEN neither free nor fixed"),
    (ZONE, dict(fixed={"tdog": 100.0, 1: 90.0}), ValueError, "fixed: names TDOG twice"),
    (ZONE, dict(fixed={"dogs": 1.0}), ValueError, "fixed: unknown parameter 'dogs'"),
    (ZONE, dict(start={0: 1.0}), ValueError, "start: parameter number 0 is outside 1..6"),
    (zone(sumc=2.0), {}, TypeError, "sumc must be a whole number"),
    (zone(sumc=True), {}, TypeError, "sumc must be a whole number"),
    (zone(k="25"), {}, TypeError, "k, the street-survey counts, must be a sequence"),
    (zone(k=25), {}, TypeError, "k, the street-survey counts, must be a sequence"),
    ([1, 2, 3], {}, TypeError, "ZoneData or a mapping"),
    (ZONE, dict(bounds={"tdog": 50.0}), TypeError, "bounds tdog must be a (lower, upper) pair"),
    (ZONE, dict(bounds={"tdog": (1, 2, 3)}), TypeError, "must be a (lower, upper) pair"),
    (ZONE, dict(start={"tdog": "100"}), TypeError, "start tdog must be a number"),
    (ZONE, dict(scales={"tdog": None}), TypeError, "scales tdog must be a number"),
    (ZONE, dict(fixed=[1, 2]), TypeError, "fixed must be a mapping"),
    (ZONE, dict(counter=1.5), TypeError, "counter must be an integer"),
    (ZONE, dict(trace="yes"), TypeError, "trace must be True or False"),
    (ZONE, dict(free="tdog"), TypeError, "free must be a sequence"),
    # A set has no order: paired survey by survey it would pair counts at random.
    (zone(k={25, 30}), {}, TypeError, "k, the street-survey counts, must be a sequence"),
    (zone(m=frozenset({5, 7})), {}, TypeError, "m, the street-survey counts, must be a sequence"),
    (ZONE, dict(fixed={"tdog": 2**1024}), ValueError, "fixed tdog: 1797"),
    (ZONE, dict(level="0.9"), TypeError, "level must be a number"),
    # One seed range in every front end: 0 to 2^53, which R's and JavaScript's doubles hold.
    (ZONE, dict(seed=2**53 + 1), TypeError, r"seed must be a whole number from 0 to 2\*\*53"),
    (ZONE, dict(seed=2**64 - 1), TypeError, r"seed must be a whole number from 0 to 2\*\*53"),
]


@pytest.mark.parametrize("data, keywords, error, message", MALFORMED)
def test_malformed_arguments(data, keywords, error, message):
    with pytest.raises(error, match=message.replace("(", r"\(").replace(")", r"\)")):
        dogpop.fit(data, **keywords)


@pytest.mark.parametrize("values, error, message", [
    ({"tdog": 100.0}, ValueError, "values: lacks SDOG, CUM, CM, UOV, PSEEN"),
    ({**dict.fromkeys(("tdog", "sdog", "cum", "cm", "uov", "pseen"), 1.0), 7: 1.0},
     ValueError, "values: parameter number 7"),
    ({**dict.fromkeys(("tdog", "sdog", "cum", "cm", "uov", "pseen"), 1.0), 1: 1.0},
     ValueError, "values: names TDOG twice"),
    ({**dict.fromkeys(("tdog", "sdog", "cum", "cm", "uov"), 1.0), "pseen": None},
     TypeError, "values pseen must be a number"),
])
def test_bad_loglik_values(values, error, message):
    with pytest.raises(error, match=message):
        dogpop.loglik(WORKED_ZONE, values)


def test_checked_zone_refuses_what_fit_refuses():
    with pytest.raises(dogpop.InputError, match="m1: m1 = 25"):
        dogpop.checked_zone(zone(m=[25, 7]))
    assert dogpop.checked_zone(ZONE) == WORKED_ZONE


def test_numpy_booleans_are_flags():
    numpy = pytest.importorskip("numpy")
    quick = dogpop.fit(ZONE, intervals=numpy.bool_(False))
    assert quick.parameters["TDOG"].interval is None
    assert dogpop.fit(ZONE, intervals=numpy.bool_(True), trace=numpy.False_).parameters[
        "TDOG"].interval is not None
    with pytest.raises(TypeError, match="intervals must be"):
        dogpop.fit(ZONE, intervals=numpy.array([True, False]))
