"""dogpop from Python: dog-population estimates by maximum likelihood.

Two layers over the shared libraries:

- this module: ZoneData, fit(), fit_file(), loglik() and plan(), with
  parameters in natural units (dogs, percent), through the analysis layer
  (libdogpop_analysis): its checks (a refused input raises ValueError naming
  the argument), its starts, bounds and scales, and its fits, standard
  errors, profile intervals and derived quantities, the same as the dogpop
  command's;
- dogpop.raw: LOGMULTI, LOGBIN, LOGLIK, FUNCT1 and N_E04JYF of libdogpop
  with their exact argument lists, every argument by address, for hosts
  that fill the blocks themselves.

The libraries are found next to this package (an installed package bundles
them), through the DOGPOP_LIBRARY and DOGPOP_ANALYSIS_LIBRARY environment
variables, in the source checkout's build/ folder, or by the system loader.
"""

import re
from pathlib import Path

from dogpop.model import (ParameterPlan, checked_zone, default_settings, fit, loglik, plan,
                          status_text)
from dogpop.parameters import Description, ParameterDict, derived_names, descriptions, parameter_name
from dogpop.results import (DerivedEstimate, FitResult, FitResults, GoodnessOfFit, Interval,
                            ParameterEstimate)
from dogpop.settings import InputError
from dogpop.survey_file import SurveyFileError, fit_file, iter_fit_file, read_survey_file
from dogpop.survey_plan import DesignSummary, QuantitySummary, SurveyPlan, plan_surveys
from dogpop.zone import ZoneData

__all__ = ["DesignSummary", "QuantitySummary", "SurveyPlan", "plan_surveys",
           "DerivedEstimate", "Description", "FitResult", "FitResults", "GoodnessOfFit", "InputError", "Interval",
           "ParameterDict", "ParameterEstimate", "ParameterPlan", "SurveyFileError", "ZoneData",
           "checked_zone", "default_settings", "derived_names", "descriptions", "fit", "fit_file",
           "iter_fit_file",
           "loglik", "parameter_name", "plan", "read_survey_file", "status_text", "example_path",
           "PARAMETERS", "STATUS_MESSAGES"]

# The minimiser's documented statuses (IFAIL 0..4).
_DOCUMENTED_STATUSES = range(5)

_HERE = Path(__file__).resolve().parent
# A package run from the source checkout (python/dogpop) reads the checkout's
# version and example; an installed one carries both.
_CHECKOUT = _HERE.parent.parent


def _version():
    project = _CHECKOUT / "CMakeLists.txt"
    if (_CHECKOUT / "python" / "dogpop").resolve() == _HERE and project.exists():
        found = re.search(r"project\(dogpop\s+VERSION\s+([0-9.]+)", project.read_text("utf-8"))
        if found:
            return found.group(1)
    from importlib import metadata
    try:
        return metadata.version("dogpop")
    except metadata.PackageNotFoundError:  # a copy of the folder, installed by no one
        return "unknown"


__version__ = _version()


def example_path():
    """The example survey file (six made-up zones) as a pathlib.Path: what
    the README's examples read, from any folder."""
    bundled = _HERE / "examples" / "survey_zones.csv"
    return bundled if bundled.exists() else _CHECKOUT / "examples" / "survey_zones.csv"


def __getattr__(name):
    # Asked of the analysis layer when first used, so that importing the
    # package loads no library.
    from dogpop import parameters
    if name == "PARAMETERS":
        return parameters.names()
    if name == "STATUS_MESSAGES":
        return {ifail: status_text(ifail) for ifail in _DOCUMENTED_STATUSES}
    raise AttributeError(f"module 'dogpop' has no attribute {name!r}")
