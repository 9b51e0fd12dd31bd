"""fit(), loglik() and the plan of a fit, through the analysis layer.

The analysis layer checks every input and owns the policy of starts,
bounds and scales, the fit, standard errors, profile intervals and derived
quantities; this module converts arguments and results. A refused input
raises ValueError (an InputError naming the argument); a value of the wrong
kind raises TypeError. No input reaches one of the library's fatal errors.
"""

import contextlib
import ctypes
import numbers
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

from dogpop import _analysis
from dogpop.parameters import ParameterDict, index, names
from dogpop.results import ROLE_NAMES, fit_result
from dogpop.settings import c_settings, raise_problems
from dogpop import zone as _zone
from dogpop.zone import c_zone


def checked_zone(zone):
    """`zone` (a ZoneData or a mapping of its fields) as a ZoneData, once
    the analysis layer has found its counts consistent."""
    zone = _zone.zone_data(zone)
    _check(c_zone(zone), c_settings())
    return zone


def _check(zone, settings, prefix=""):
    problems = _analysis.Problems()
    if _analysis.library().dogpop_check(ctypes.byref(zone), ctypes.byref(settings),
                                        ctypes.byref(problems)):
        raise_problems(problems, prefix)


def fit(zone_data, fixed=None, *, free=None, start=None, bounds=None, scales=None,
        trace=False, counter=None, intervals=True,
        coverage_target=None, seed=None, level=0.95, replicates=None, mark_retention=None,
        marked_sighting_ratio=None, sensitivity=False, model=None):
    """Analyses one zone: the fit by maximum likelihood, standard errors,
    profile intervals and the derived quantities, as `dogpop fit` does.

    zone_data  a ZoneData or a mapping of its fields
    fixed      {parameter: value}: parameters held at a value (natural units:
               dogs, or percent for cum, cm, uov, pseen). Parameters are
               named in any case (tdog, sdog, cum, cm, uov, pseen) or
               numbered 1..6.
    free       optional: the parameters not held; it must name exactly those
               not in fixed (in any order). The analysis layer fits them,
               except any the data say nothing about, which it holds at
               their start and reports as not identified.
    start      {parameter: value} starting values
    bounds     {parameter: (lower, upper)} narrowing the range the data
               allow; either end may be None
    scales     {parameter: factor}: the minimiser works on value * factor
               (by default 1 / start)
    trace      True to let the library write its evaluation trace (the fit's
               first 19 evaluations) on standard output
    counter    kept for older callers, who started the library's evaluation
               counter themselves: when given, a counter below 19 shows the
               trace and 19 or more hides it, whatever `trace` says
    intervals  "profile" (or True, the default): 95% profile-likelihood
               intervals; "calibrated": the likelihood-ratio test inverted
               with a parametric bootstrap, which holds its level in small
               zones and where PSEEN's estimate is on its bound, at some
               tens of times the cost; False to skip the intervals
               (estimates and standard errors only)
    seed       the calibrated intervals' random draws, a whole number from
               0 to 2**53 as in every front end (default: the command's
               default seed): the same seed, the same intervals
    replicates the calibrated intervals' drawn zones behind each cut-off
               (default 59, 19 to 9999): more make each end's Monte Carlo
               error (interval.lower_mc_se, upper_mc_se) smaller
    coverage_target
               the coverage of all dogs the campaign aims at, in percent
               (None: the analysis layer's default, 70): result.coverage_against_target says whether
               the zone is "below target", "above target" or "cannot tell"
    level      of the profile intervals, 0.5 to 0.9999 (0.95: 95% intervals,
               as `dogpop fit --level` takes it)
    mark_retention
               known correction: the percent of marked dogs still recognised
               as marked on the street surveys (None: 100; 50 to 100), as
               `dogpop fit --mark-retention`
    marked_sighting_ratio
               known correction: a marked dog's chance of being counted on
               the street over an unmarked one's (None: 1; 0.1 to 10)
    sensitivity
               True fits the zone again at mark retention 100, 90 and 80 %
               with ratio 1, 1.2 and 1.5 each: result.sensitivity, as
               `dogpop fit --sensitivity` (about nine times the time)
    model      "base" (one chance of seeing a dog for every street survey),
               "survey-detection" (each survey its own, for surveys whose
               hour, weather or team differed) or "auto" (both fitted, the
               zone keeps survey-detection where a test rejects equal
               chances at 5%); None: the analysis layer's default, "auto". As
               `dogpop fit --model`; result.model names the one kept and
               result.aic_by_model the AIC of each fitted. Profile intervals
               only for survey-detection and auto.

    Returns a FitResult; result.as_dict() is the zone's object of
    `dogpop fit --json`.
    """
    zone = _zone.zone_data(zone_data)
    keywords = dict(fixed=fixed, free=free, start=start, bounds=bounds, scales=scales,
                    trace=trace, counter=counter, intervals=intervals,
                    coverage_target=coverage_target, seed=seed, level=level,
                    replicates=replicates, mark_retention=mark_retention,
                    marked_sighting_ratio=marked_sighting_ratio, sensitivity=sensitivity,
                    model=model)
    settings = c_settings(**keywords)
    # On a worker thread: Python takes Ctrl-C only between its own steps,
    # never inside the library's call.
    with ThreadPoolExecutor(max_workers=1) as pool, stopped_by_interrupt(settings):
        return pool.submit(_analyse, zone, settings, refit=(zone, keywords)).result()


@contextlib.contextmanager
def stopped_by_interrupt(settings):
    """Points settings.stop at a flag that a KeyboardInterrupt (Ctrl-C) in
    the body sets before it goes on: fits on other threads with these
    settings then give up within moments (their calibrated intervals not
    found). Enter it inside the pool whose threads run the fits, so that the
    pool's wait for them comes after the flag is set."""
    flag = ctypes.c_int(0)
    settings.stop = ctypes.pointer(flag)  # the settings keep the flag alive
    try:
        yield
    except KeyboardInterrupt:
        flag.value = 1
        raise


def _analyse(zone, settings, line=None, prefix="", refit=None):
    c_result = _analysis.Result()
    problems = _analysis.Problems()
    sys.stdout.flush()  # the trace goes to the same standard output
    if _analysis.library().dogpop_analyse_zone(ctypes.byref(c_zone(zone)),
                                               ctypes.byref(settings),
                                               ctypes.byref(c_result), ctypes.byref(problems)):
        raise_problems(problems, prefix)
    return fit_result(c_result, zone=zone.name, line=line, refit=refit)


@dataclass(frozen=True)
class ParameterPlan:
    """How the analysis layer will treat one parameter, natural units."""
    role: str                # "estimated", "fixed" or "not identified"
    start: float
    lower: float
    upper: float
    scale: float
    why_not_identified: str


def plan(zone, fixed=None, *, start=None, bounds=None, scales=None, jobs=None, progress=None):
    """The analysis layer's plan for a zone: each parameter's role, start,
    bounds and scale, given fit()'s settings. ParameterDict of ParameterPlan.

    Given a survey design in place of a zone (a design file's path, or a
    mapping of its tables: population, design, ...), the plan of the
    surveys as `dogpop plan` gives it: dogpop.plan_surveys(design, jobs=,
    progress=), a SurveyPlan."""
    from dogpop import survey_plan
    if survey_plan.is_design(zone):
        return survey_plan.plan_surveys(zone, jobs=jobs, progress=progress)
    zone = _zone.zone_data(zone)
    settings = c_settings(fixed, None, start, bounds, scales)
    out = _analysis.Plan()
    problems = _analysis.Problems()
    if _analysis.library().dogpop_plan_zone(ctypes.byref(c_zone(zone)), ctypes.byref(settings),
                                            ctypes.byref(out), ctypes.byref(problems)):
        raise_problems(problems)
    return ParameterDict(
        (name, ParameterPlan(ROLE_NAMES[p.role], p.start, p.lower, p.upper, p.scale,
                             _analysis.text(p.why_not_identified)))
        for name, p in zip(names(), out.parameter))


def default_settings(zone):
    """{parameter: (start, (lower, upper), scale)} that fit() uses for a
    parameter given no start, bounds or scale: the analysis layer's policy."""
    return ParameterDict((name, (p.start, (p.lower, p.upper), p.scale))
                         for name, p in plan(zone).items())


def loglik(zone, values):
    """The log-likelihood of a zone's data at the given parameter values.

    values: {parameter: value} for all six parameters, natural units (dogs,
    or percent for cum, cm, uov, pseen). Values outside the model's domain
    (tdog above 0, sdog 0 or more, shares 0 to 100) and counts the analysis
    layer refuses give NaN; values the counts rule out give -infinity.
    """
    zone = _zone.zone_data(zone)
    if not isinstance(values, dict) and not hasattr(values, "items"):
        raise TypeError(f"values must be a mapping from parameter to value, not {values!r}")
    given = {}
    for key, value in values.items():
        p = index(key, "values")
        if p in given:
            raise ValueError(f"values: names {names()[p]} twice")
        if isinstance(value, bool) or not isinstance(value, numbers.Real):
            raise TypeError(f"values {names()[p].lower()} must be a number, not {value!r}")
        given[p] = float(value)
    missing = [names()[p] for p in range(_analysis.PARAMETER_COUNT) if p not in given]
    if missing:
        raise ValueError(f"values: lacks {', '.join(missing)}")
    array = (ctypes.c_double * _analysis.PARAMETER_COUNT)(
        *(given[p] for p in range(_analysis.PARAMETER_COUNT)))
    return _analysis.library().dogpop_log_likelihood(ctypes.byref(c_zone(zone)), array)


def status_text(ifail):
    """The minimiser's status in plain words, as every front end words it."""
    return _analysis.text(_analysis.library().dogpop_status_text(int(ifail)))
