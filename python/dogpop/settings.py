"""fit()'s keywords as the analysis layer's settings, and its problems as ValueError.

Only the form of each argument is checked here (TypeError for a value of
the wrong kind, ValueError for a parameter that does not exist or is named
twice); whether a value makes sense is the analysis layer's check.
"""

import ctypes
import numbers
from collections.abc import Mapping

from dogpop import _analysis
from dogpop.parameters import index, names

# The fit() keyword behind each of the analysis layer's settings.
_KEYWORD = {"fixed": "fixed", "start": "start", "lower": "bounds", "upper": "bounds",
            "scale": "scales"}


class InputError(ValueError):
    """Input the analysis layer refuses. `problems` lists (argument, field,
    message): the fit() argument or zone count at fault ("fixed tdog",
    "bounds cum lower", "m3"), the analysis layer's field ("TDOG fixed") and
    its message."""

    def __init__(self, problems, count=None):
        self.problems = list(problems)
        text = "; ".join(f"{argument}: {message}" for argument, _, message in self.problems)
        if count is not None and count > len(self.problems):
            text += f" (and {count - len(self.problems)} more)"
        super().__init__(text)


def argument_of(problem):
    """The Python argument a dogpop_problem is about."""
    field = _analysis.text(problem.field)
    if problem.subject != _analysis.SUBJECT_SETTINGS or problem.parameter < 0:
        return field
    what = field.rsplit(" ", 1)[-1]
    name = names()[problem.parameter].lower()
    keyword = _KEYWORD.get(what, what)
    return f"{keyword} {name} {what}" if keyword == "bounds" else f"{keyword} {name}"


def raise_problems(problems, prefix=""):
    """Raises InputError for a filled dogpop_problems."""
    kept = min(problems.count, _analysis.MAX_PROBLEMS)
    found = [(prefix + argument_of(p), _analysis.text(p.field), _analysis.text(p.message))
             for p in problems.problem[:kept]]
    raise InputError(found, problems.count)


def _real(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{what} must be a number, not {value!r}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"{what}: {value} is beyond the range of a double") from None


def is_flag(value):
    """True and False, ints, and numpy's boolean scalars (without importing numpy)."""
    if isinstance(value, (bool, numbers.Integral)):
        return True
    dtype = getattr(value, "dtype", None)
    return getattr(dtype, "kind", None) == "b" and getattr(value, "ndim", None) == 0


def _by_parameter(mapping, what):
    """{index: value} from a mapping keyed by names (any case) or numbers 1..6."""
    if mapping is None:
        return {}
    if not isinstance(mapping, Mapping):
        raise TypeError(f"{what} must be a mapping from parameter to value, not {mapping!r}")
    out = {}
    for key, value in mapping.items():
        p = index(key, what)
        if p in out:
            raise ValueError(f"{what}: names {names()[p]} twice")
        out[p] = value
    return out


def _pair(value, what):
    if isinstance(value, (str, bytes, Mapping)):
        raise TypeError(f"{what} must be a (lower, upper) pair, not {value!r}")
    try:
        pair = tuple(value)
    except TypeError:
        raise TypeError(f"{what} must be a (lower, upper) pair, not {value!r}") from None
    if len(pair) != 2:
        raise TypeError(f"{what} must be a (lower, upper) pair, not {value!r}")
    return pair


def _checked_free(free, fixed):
    """`free` names exactly the parameters that are not fixed, in any order:
    the analysis layer decides which parameters it fits."""
    if free is None:
        return
    if isinstance(free, (str, bytes, Mapping)):
        raise TypeError(f"free must be a sequence of parameters, not {free!r}")
    try:
        keys = tuple(free)
    except TypeError:
        raise TypeError(f"free must be a sequence of parameters, not {free!r}") from None
    chosen = []
    for key in keys:
        p = index(key, "free")
        if p in chosen:
            raise ValueError(f"free: names {names()[p]} twice")
        chosen.append(p)
    both = [names()[p] for p in chosen if p in fixed]
    if both:
        raise ValueError(f"free: {', '.join(both)} cannot be both free and fixed")
    unset = [names()[p] for p in range(_analysis.PARAMETER_COUNT)
             if p not in chosen and p not in fixed]
    if unset:
        raise ValueError(f"free: {', '.join(unset)} neither free nor fixed: give a value "
                         "in fixed")


def trace_shown(trace, counter):
    """Whether the library's trace is shown: `counter`, when given, decides
    as the library's evaluation counter did (below 19 the trace shows)."""
    if not is_flag(trace):
        raise TypeError(f"trace must be True or False, not {trace!r}")
    if counter is None:
        return bool(trace)
    if isinstance(counter, bool) or not isinstance(counter, numbers.Integral):
        raise TypeError(f"counter must be an integer, not {counter!r}")
    # The library traces a call that leaves the counter below traced_below, so
    # a counter starting one short of it or higher shows no trace.
    return int(counter) < _analysis.block_layout().traced_below - 1


def _interval_kind(intervals):
    """True or "profile", "calibrated", or False for none."""
    if intervals == "profile":
        return _analysis.PROFILE_INTERVALS
    if intervals == "calibrated":
        return _analysis.CALIBRATED_INTERVALS
    if is_flag(intervals):
        return _analysis.PROFILE_INTERVALS if intervals else _analysis.NO_INTERVALS
    raise TypeError(f'intervals must be "profile", "calibrated", True or False, not {intervals!r}')


def c_settings(fixed=None, free=None, start=None, bounds=None, scales=None, trace=False,
               counter=None, intervals=True, coverage_target=None, seed=None, level=None,
               replicates=None, mark_retention=None, marked_sighting_ratio=None,
               sensitivity=False, model=None):
    """The analysis layer's settings from fit()'s keywords."""
    out = _analysis.Settings()
    _analysis.library().dogpop_default_settings(ctypes.byref(out))
    fixed = _by_parameter(fixed, "fixed")
    _checked_free(free, fixed)
    for p, value in fixed.items():
        s = out.parameter[p]
        s.has_fixed, s.fixed = 1, _real(value, f"fixed {names()[p].lower()}")
    for p, value in _by_parameter(start, "start").items():
        s = out.parameter[p]
        s.has_start, s.start = 1, _real(value, f"start {names()[p].lower()}")
    for p, value in _by_parameter(scales, "scales").items():
        s = out.parameter[p]
        s.has_scale, s.scale = 1, _real(value, f"scales {names()[p].lower()}")
    for p, value in _by_parameter(bounds, "bounds").items():
        what = f"bounds {names()[p].lower()}"
        lower, upper = _pair(value, what)
        s = out.parameter[p]
        # None leaves that side to the analysis layer.
        if lower is not None:
            s.has_lower, s.lower = 1, _real(lower, f"{what} lower")
        if upper is not None:
            s.has_upper, s.upper = 1, _real(upper, f"{what} upper")
    out.intervals = _interval_kind(intervals)
    if seed is not None:
        if isinstance(seed, bool) or not isinstance(seed, numbers.Integral) or not (
                0 <= seed <= _analysis.MAX_SEED):
            raise TypeError(f"seed must be a whole number from 0 to 2**53, not {seed!r}")
        out.seed = int(seed)
    if replicates is not None:  # the analysis layer checks the range
        if isinstance(replicates, bool) or not isinstance(replicates, numbers.Integral):
            raise TypeError(f"replicates must be a whole number, not {replicates!r}")
        out.replicates = int(replicates)
    out.trace = 1 if trace_shown(trace, counter) else 0
    if coverage_target is not None:  # None: the analysis layer's default
        out.coverage_target = _real(coverage_target, "coverage_target")
    if level is not None:
        out.level = _real(level, "level")
    # None: the model's own (100 %, 1); the analysis layer checks the ranges.
    if mark_retention is not None:
        out.mark_retention = _real(mark_retention, "mark_retention")
    if marked_sighting_ratio is not None:
        out.marked_sighting_ratio = _real(marked_sighting_ratio, "marked_sighting_ratio")
    if not isinstance(sensitivity, bool):
        raise TypeError(f"sensitivity must be True or False, not {sensitivity!r}")
    out.sensitivity = 1 if sensitivity else 0
    if model is not None:  # None: the analysis layer's default
        if not isinstance(model, str):
            raise TypeError(f'model must be "base", "survey-detection" or "auto", not {model!r}')
        chosen = _analysis.library().dogpop_model_by_name(model.encode())
        if chosen < 0:
            raise ValueError(f'model must be "base", "survey-detection" or "auto", not {model!r}')
        out.model = chosen
    return out
