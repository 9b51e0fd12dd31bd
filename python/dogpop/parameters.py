"""The model's parameters as the analysis layer names them, and dicts keyed by them."""

import functools
import numbers
from collections import namedtuple

from dogpop import _analysis


@functools.lru_cache(maxsize=None)
def names():
    """("TDOG", "SDOG", "CUM", "CM", "UOV", "PSEEN"): the library's order."""
    lib = _analysis.library()
    return tuple(_analysis.text(lib.dogpop_parameter_name(p))
                 for p in range(_analysis.PARAMETER_COUNT))


# How every report shows a quantity: what it is in words, its unit ("dogs",
# "percent", or "" for a plain ratio) and the decimals shown.
Description = namedtuple("Description", "label unit decimals")


def _description(c):
    q = c.contents
    return Description(_analysis.text(q.label), _analysis.text(q.unit), q.decimals)


@functools.lru_cache(maxsize=None)
def result_columns():
    """The columns of the results table in their order, as the command's CSV
    report heads them: the wide frame's columns."""
    lib = _analysis.library()
    return tuple(_analysis.text(lib.dogpop_result_column_name(c))
                 for c in range(lib.dogpop_result_column_count()))


@functools.lru_cache(maxsize=None)
def descriptions():
    """{name: Description} of the parameters and the derived quantities, as
    the analysis layer describes them for every front end (a shared dict:
    do not change it)."""
    lib = _analysis.library()
    out = {name: _description(lib.dogpop_parameter_quantity(p)) for p, name in enumerate(names())}
    out.update((name, _description(lib.dogpop_derived_quantity(d)))
               for d, name in enumerate(derived_names()))
    return out


@functools.lru_cache(maxsize=None)
def units():
    """{name: "dogs" or "percent"} (a shared dict: do not change it)."""
    return {name: descriptions()[name].unit for name in names()}


@functools.lru_cache(maxsize=None)
def derived_names():
    """("total_dogs", "street_dogs_per_compound_dog", "coverage_all_dogs",
    "coverage_compound_dogs")."""
    lib = _analysis.library()
    return tuple(_analysis.text(lib.dogpop_derived_name(d))
                 for d in range(_analysis.DERIVED_COUNT))


def index(key, what="parameter"):
    """The parameter's number from 0: `key` is a name in any case ("tdog",
    "TDOG") or the library's number 1..6. ValueError names `what`."""
    if isinstance(key, str):
        found = _analysis.library().dogpop_parameter_by_name(key.encode("utf-8"))
        if found >= 0:
            return found
    elif isinstance(key, numbers.Integral) and not isinstance(key, bool):
        if 1 <= key <= _analysis.PARAMETER_COUNT:
            return int(key) - 1
        raise ValueError(f"{what}: parameter number {key} is outside "
                         f"1..{_analysis.PARAMETER_COUNT}")
    raise ValueError(f"{what}: unknown parameter {key!r}: use one of "
                     f"{', '.join(names())} (any case) or a number 1..{_analysis.PARAMETER_COUNT}")


def parameter_name(key):
    """The analysis layer's name of the parameter `key` (a name in any case or 1..6)."""
    return names()[index(key)]


class ParameterDict(dict):
    """A dict keyed by the parameters' names ("TDOG" ...) that also finds a
    parameter by its name in any case: d["tdog"] is d["TDOG"]."""

    @staticmethod
    def _key(key):
        return key.upper() if isinstance(key, str) else key

    def __getitem__(self, key):
        return super().__getitem__(self._key(key))

    def __contains__(self, key):
        return super().__contains__(self._key(key))

    def get(self, key, default=None):
        return super().get(self._key(key), default)
