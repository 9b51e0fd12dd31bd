"""dogpop from Python: dog-population estimates by maximum likelihood.

Two layers over the shared library libdogpop:

- dogpop.raw: LOGMULTI, LOGBIN, LOGLIK, FUNCT1 and N_E04JYF with their exact
  argument lists, every argument by address, for hosts that fill the blocks
  themselves;
- this module: ZoneData, fit() and loglik(), with parameters in natural units
  (dogs, percent) and every input checked first (ValueError), so no input
  reaches one of the library's fatal errors.

The library is found through the DOGPOP_LIBRARY environment variable, next to
this package, in the source checkout's build/ folder, or by the system loader.
"""

from dogpop.model import (PARAMETERS, STATUS_MESSAGES, FitResult, ZoneData, checked_zone,
                          default_settings, fit, loglik, parameter_name)

__all__ = ["PARAMETERS", "STATUS_MESSAGES", "FitResult", "ZoneData", "checked_zone",
           "default_settings", "fit", "loglik", "parameter_name"]
