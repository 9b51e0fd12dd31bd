"""The Pythonic layer: zone data, parameters in natural units, fit() and loglik().

Everything is checked before the library is called, and a bad input raises
ValueError (TypeError for a value of the wrong kind), so that no input can
reach one of the library's fatal errors, which would end the interpreter.
"""

import ctypes
import math
import numbers
from collections.abc import Mapping, Sequence
from dataclasses import dataclass, field, fields

from dogpop import raw

# Model parameters in the library's order: number p is PARAMETERS[p - 1].
PARAMETERS = ("tdog", "sdog", "cum", "cm", "uov", "pseen")
# Parameters 3..6 are percentages; LOGLIK takes them as proportions.
PERCENT = frozenset(("cum", "cm", "uov", "pseen"))
MAX_FREE = 6
# The minimiser stops after 400 evaluations per free variable.
EVALUATIONS_PER_FREE_PARAMETER = 400
# A counter that starts here or above writes no evaluation trace.
QUIET_COUNTER = 19

STATUS_MESSAGES = {
    0: "converged",
    1: "invalid arguments: nothing evaluated",
    2: "evaluation budget spent: the best point so far",
    3: "very probably a minimum, but rounding kept the final test from being met",
    4: "the objective was not finite at the start",
}
_BOUND_STATES = {0: "free", 1: "lower", 2: "upper", 3: "fixed"}


@dataclass(frozen=True)
class ZoneData:
    """A zone's field data, all counts of dogs.

    marked_confined, marked_unconfined: marked dogs known to be confined or not.
    smc ... sumucv, sumucuv: the compound survey's six categories (marked or
    unmarked, confined or unconfined, and for unconfined dogs out on the
    street (v) or not (uv)).
    k, m: unmarked and marked dogs counted in each street survey (at most 5,
    the same number of each).
    """
    marked_confined: int
    marked_unconfined: int
    smc: int
    smucv: int
    smucuv: int
    sumc: int
    sumucv: int
    sumucuv: int
    k: Sequence = ()
    m: Sequence = ()

    @property
    def marked(self):
        return self.marked_confined + self.marked_unconfined

    @property
    def compound_counts(self):
        return (self.smc, self.smucv, self.smucuv, self.sumc, self.sumucv, self.sumucuv)


_COUNT_FIELDS = tuple(f.name for f in fields(ZoneData) if f.name not in ("k", "m"))


@dataclass(frozen=True)
class FitResult:
    """The outcome of fit(); estimates in natural units (dogs, percent)."""
    estimates: dict          # all six parameters, fitted or held
    free: tuple              # the fitted parameters, in the order of xc
    status: int              # the minimiser's IFAIL
    minimum: float           # the negative log-likelihood at the estimates
    evaluations: int         # objective evaluations the fit made
    xc: tuple                # the fitted point in scaled units
    bound_state: dict = field(default_factory=dict)  # free parameter -> free/lower/upper/fixed

    @property
    def loglik(self):
        return -self.minimum

    @property
    def converged(self):
        return self.status == 0

    @property
    def message(self):
        return STATUS_MESSAGES.get(self.status, f"status {self.status}")


def parameter_name(key):
    """The parameter named by `key`: a name (any case) or its number 1..6."""
    if isinstance(key, str):
        name = key.lower()
        if name in PARAMETERS:
            return name
    elif isinstance(key, numbers.Integral) and not isinstance(key, bool):
        if 1 <= key <= len(PARAMETERS):
            return PARAMETERS[key - 1]
        raise ValueError(f"parameter number {key} is outside 1..{len(PARAMETERS)}")
    raise ValueError(f"unknown parameter {key!r}: use one of {', '.join(PARAMETERS)} "
                     f"or a number 1..{len(PARAMETERS)}")


def _values(value, what):
    """The values of any iterable but a string or a mapping (lists, tuples, arrays)."""
    if isinstance(value, (str, bytes, Mapping)):
        raise TypeError(f"{what} must be a sequence of values, not {value!r}")
    try:
        return tuple(value)
    except TypeError:
        raise TypeError(f"{what} must be a sequence of values, not {value!r}") from None


def _finite(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{what} must be a number, not {value!r}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{what} = {value} is not finite")
    return value


def _by_parameter(mapping, what):
    """A {name: value} dict from a mapping keyed by names or numbers."""
    if mapping is None:
        return {}
    if not isinstance(mapping, Mapping):
        raise TypeError(f"{what} must be a mapping from parameter to value")
    out = {}
    for key, value in mapping.items():
        name = parameter_name(key)
        if name in out:
            raise ValueError(f"{what} names {name} twice")
        out[name] = value
    return out


def _count(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{what} must be a whole number of dogs, not {value!r}")
    value = int(value)
    if value < 0:
        raise ValueError(f"{what} = {value} is negative")
    if value > raw.INT_MAX:
        raise ValueError(f"{what} = {value} is outside the 32-bit integer range")
    return value


def checked_zone(zone):
    """`zone` (a ZoneData or a mapping of its fields) checked and normalised."""
    if isinstance(zone, Mapping):
        unknown = set(zone) - {f.name for f in fields(ZoneData)}
        if unknown:
            raise ValueError(f"unknown zone data field(s): {', '.join(sorted(map(str, unknown)))}")
        missing = [name for name in _COUNT_FIELDS if name not in zone]
        if missing:
            raise ValueError(f"zone data lacks {', '.join(missing)}")
        zone = ZoneData(**zone)
    elif not isinstance(zone, ZoneData):
        raise TypeError("zone data must be a ZoneData or a mapping of its fields")

    counts = {name: _count(getattr(zone, name), name) for name in _COUNT_FIELDS}
    surveys = {}
    for name in ("k", "m"):
        value = _values(getattr(zone, name), f"{name}, the street-survey counts,")
        surveys[name] = tuple(_count(v, f"{name}[{i}]") for i, v in enumerate(value))
    if len(surveys["k"]) != len(surveys["m"]):
        raise ValueError(f"k has {len(surveys['k'])} street surveys but m has "
                         f"{len(surveys['m'])}: give both counts for every survey")
    if len(surveys["k"]) > raw.STREET_SURVEYS:
        raise ValueError(f"{len(surveys['k'])} street surveys: at most "
                         f"{raw.STREET_SURVEYS} are allowed")
    # The library adds these up in 32-bit integers.
    if counts["marked_confined"] + counts["marked_unconfined"] > raw.INT_MAX:
        raise ValueError("marked_confined + marked_unconfined exceeds the 32-bit integer range")
    if sum(counts[name] for name in _COUNT_FIELDS[2:]) > raw.INT_MAX:
        raise ValueError("the compound survey's counts add up to more than the "
                         "32-bit integer range")
    return ZoneData(**counts, **surveys)


def _share(part, whole):
    return 100.0 * part / whole if whole > 0 else 50.0


def default_settings(zone):
    """Start, bounds and scale for each parameter when fit() is not given them.

    Shares start at the share seen in the data and stay within 1..99 percent
    (at 0 or 100 a compound cell's probability vanishes and its count stops
    counting against the fit). TDOG starts at Petersen's estimate from the
    compound survey and keeps at least one unmarked dog; SDOG starts where
    the street counts' mean puts it. Scales: default_scale(start).
    """
    zone = checked_zone(zone)
    marked = zone.marked
    survey_marked = zone.smc + zone.smucv + zone.smucuv
    survey_unmarked = zone.sumc + zone.sumucv + zone.sumucuv
    survey_unconfined = zone.smucv + zone.smucuv + zone.sumucv + zone.sumucuv

    def clamp_share(value):
        return min(max(value, 1.0), 99.0)

    cum = clamp_share(_share(zone.sumc, survey_unmarked))
    cm = clamp_share(_share(zone.marked_confined, marked))
    uov = clamp_share(_share(zone.smucv + zone.sumucv, survey_unconfined))
    pseen = 50.0

    if survey_marked > 0:
        tdog = marked * (survey_marked + survey_unmarked) / survey_marked
    else:
        tdog = 2.0 * marked
    tdog = max(tdog, marked + 1.0)

    mean_k = sum(zone.k) / len(zone.k) if zone.k else 0.0
    compound_seen = (uov / 100) * (tdog - marked) * (1 - cum / 100)
    sdog = max(mean_k / (pseen / 100) - compound_seen, 1.0)

    ranges = {
        "tdog": (tdog, (marked + 1.0, 10.0 * tdog)),
        "sdog": (sdog, (0.0, 10.0 * max(sdog, tdog))),
        "cum": (cum, (1.0, 99.0)),
        "cm": (cm, (1.0, 99.0)),
        "uov": (uov, (1.0, 99.0)),
        "pseen": (pseen, (1.0, 99.0)),
    }
    return {name: (begin, bounds, default_scale(begin))
            for name, (begin, bounds) in ranges.items()}


def default_scale(start):
    """The power of two nearest 1/start (1 for starts below 1): the minimiser
    starts near 1, and scaling by a power of two adds no rounding."""
    return 2.0 ** -round(math.log2(max(abs(start), 1.0)))


def _free_parameters(free, fixed):
    if free is None:
        names = [name for name in PARAMETERS if name not in fixed]
    else:
        free = _values(free, "free")
        if len(free) > MAX_FREE:
            raise ValueError(f"{len(free)} free parameters: at most {MAX_FREE} can be fitted")
        names = []
        for key in free:
            name = parameter_name(key)
            if name in names:
                raise ValueError(f"free names {name} twice")
            names.append(name)
        both = [name for name in names if name in fixed]
        if both:
            raise ValueError(f"{', '.join(both)} cannot be both free and fixed")
        unset = [name for name in PARAMETERS if name not in names and name not in fixed]
        if unset:
            raise ValueError(f"{', '.join(unset)} neither free nor fixed: give a value in fixed")
    if not names:
        raise ValueError("nothing to fit: every parameter is fixed (use loglik() instead)")
    return names


def _only_free(settings, names, what):
    extra = [name for name in settings if name not in names]
    if extra:
        raise ValueError(f"{what} given for {', '.join(extra)}, which is not free")


def fit(zone_data, fixed=None, *, free=None, start=None, bounds=None, scales=None,
        trace=False, counter=None):
    """Fits the model to one zone's data by maximum likelihood.

    zone_data  a ZoneData or a mapping of its fields
    fixed      {parameter: value}: parameters held at a value (natural units:
               dogs, or percent for cum, cm, uov, pseen); every other
               parameter is fitted. Parameters are named (tdog, sdog, cum,
               cm, uov, pseen) or numbered 1..6.
    free       optional: the fitted parameters in the order the minimiser
               sees them; then every other parameter must be in fixed
    start      {parameter: value} starting values, natural units
    bounds     {parameter: (lower, upper)}, natural units
    scales     {parameter: factor}: the minimiser works on value * factor
    trace      True to let the library write its evaluation trace (the first
               19 evaluations) on standard output
    counter    the evaluation counter's starting value (IUSER(100)); by
               default 0 with trace, 19 (past the traced evaluations) without

    Free parameters without a start, bounds or scale take those of
    default_settings(). Returns a FitResult.
    """
    zone = checked_zone(zone_data)
    fixed = {name: _finite(value, f"fixed {name}")
             for name, value in _by_parameter(fixed, "fixed").items()}
    names = _free_parameters(free, fixed)
    start = _by_parameter(start, "start")
    bounds = _by_parameter(bounds, "bounds")
    scales = _by_parameter(scales, "scales")
    for settings, what in ((start, "start"), (bounds, "bounds"), (scales, "scales")):
        _only_free(settings, names, what)

    defaults = default_settings(zone)
    settings = {}
    for name in names:
        default_start, (low, high), _ = defaults[name]
        if name in bounds:
            pair = _values(bounds[name], f"bounds for {name}")
            if len(pair) != 2:
                raise TypeError(f"bounds for {name} must be a (lower, upper) pair")
            low = _finite(pair[0], f"lower bound of {name}")
            high = _finite(pair[1], f"upper bound of {name}")
            if low > high:
                raise ValueError(f"bounds for {name}: lower {low} is above upper {high}")
            begin = min(max(default_start, low), high)
        else:
            begin = default_start
        if name in start:
            begin = _finite(start[name], f"start of {name}")
            if name in bounds and not low <= begin <= high:
                raise ValueError(f"start of {name} = {begin} is outside its bounds "
                                 f"({low}, {high})")
            low, high = min(low, begin), max(high, begin)
        if name in scales:
            scale = _finite(scales[name], f"scale of {name}")
            if scale <= 0.0:
                raise ValueError(f"scale of {name} = {scale} must be positive")
        else:
            scale = default_scale(begin)
        for value, what in ((begin, "start"), (low, "lower bound"), (high, "upper bound")):
            if not math.isfinite(value * scale):
                raise ValueError(f"{what} of {name} times its scale is not finite")
        settings[name] = (begin, low, high, scale)

    n = len(names)
    if counter is None:
        counter = 0 if trace else QUIET_COUNTER
    counter = raw.checked_int(counter, "counter")
    if counter > raw.INT_MAX - EVALUATIONS_PER_FREE_PARAMETER * n:
        raise ValueError(f"counter = {counter} would overflow during a fit of {n} "
                         f"parameter(s): start it at most at "
                         f"{raw.INT_MAX - EVALUATIONS_PER_FREE_PARAMETER * n}")

    iuser, user = _blocks(zone, names, fixed, settings, counter)
    xc = raw.doubles(raw.SCALED_VARIABLES, [settings[p][0] * settings[p][3] for p in names])
    bl = raw.doubles(raw.SCALED_VARIABLES, [settings[p][1] * settings[p][3] for p in names])
    bu = raw.doubles(raw.SCALED_VARIABLES, [settings[p][2] * settings[p][3] for p in names])
    f, ifail = ctypes.c_double(), ctypes.c_int(1)  # 1: the status comes back quietly
    iw = raw.ints(raw.INTEGER_WORKSPACE)
    w = raw.doubles(raw.REAL_WORKSPACE)
    raw.N_E04JYF(n, 0, bl, bu, xc, f, iw, raw.INTEGER_WORKSPACE, w, raw.REAL_WORKSPACE,
                 iuser, user, ifail)

    estimates = {name: fixed.get(name) for name in PARAMETERS}
    for i, name in enumerate(names):
        estimates[name] = xc[i] / settings[name][3]
    return FitResult(
        estimates=estimates,
        free=tuple(names),
        status=ifail.value,
        minimum=f.value,
        evaluations=iuser[raw.BLOCK_SIZE - 1] - counter,
        xc=tuple(xc[:n]),
        bound_state={name: _BOUND_STATES.get(iw[i], str(iw[i])) for i, name in enumerate(names)},
    )


def _blocks(zone, names, fixed, settings, counter):
    """IUSER and USER as the library reads them."""
    order = [PARAMETERS.index(name) + 1 for name in names]
    order += [p for p in range(1, len(PARAMETERS) + 1) if p not in order]
    street = list(zone.k) + list(zone.m)
    iuser = raw.ints(raw.BLOCK_SIZE, order + [0, zone.marked_confined, zone.marked_unconfined,
                                              *zone.compound_counts, len(zone.k), *street])
    iuser[raw.BLOCK_SIZE - 1] = counter
    user = raw.doubles(raw.BLOCK_SIZE)
    for p, name in enumerate(PARAMETERS):
        if name in settings:
            begin, low, high, scale = settings[name]
            # The two slots the library ignores keep the bounds.
            user[4 * p: 4 * p + 4] = [begin, scale, low, high]
        else:
            user[4 * p: 4 * p + 4] = [fixed[name], 1.0, 0.0, 0.0]
    return iuser, user


def loglik(zone_data, values):
    """The log-likelihood of a zone's data at the given parameter values.

    values: {parameter: value} for all six parameters, natural units (dogs,
    or percent for cum, cm, uov, pseen). Values outside the model's domain
    give infinity or NaN, as the library computes them.
    """
    zone = checked_zone(zone_data)
    values = _by_parameter(values, "values")
    missing = [name for name in PARAMETERS if name not in values]
    if missing:
        raise ValueError(f"values lacks {', '.join(missing)}")
    model = {}
    for name in PARAMETERS:
        value = values[name]
        if isinstance(value, bool) or not isinstance(value, numbers.Real):
            raise TypeError(f"value of {name} must be a number, not {value!r}")
        model[name] = float(value) / 100.0 if name in PERCENT else float(value)
    return raw.LOGLIK(model["tdog"], model["sdog"], model["cum"], model["cm"], model["pseen"],
                      len(zone.k), zone.k, zone.m, zone.marked_confined,
                      zone.marked_unconfined, *zone.compound_counts, model["uov"])
