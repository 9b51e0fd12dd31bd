"""Finding and loading the shared libraries: libdogpop (the five routines)
and libdogpop_analysis (the analysis layer over them)."""

import ctypes
import ctypes.util
import os
import struct
import sys
from pathlib import Path

ENVIRONMENT_VARIABLE = "DOGPOP_LIBRARY"
ANALYSIS_ENVIRONMENT_VARIABLE = "DOGPOP_ANALYSIS_LIBRARY"

if sys.platform == "win32":
    _FILE_NAMES = ("dogpop.dll", "libdogpop.dll")
    _ANALYSIS_FILE_NAMES = ("dogpop_analysis.dll", "libdogpop_analysis.dll")
elif sys.platform == "darwin":
    _FILE_NAMES = ("libdogpop.0.dylib", "libdogpop.dylib")
    _ANALYSIS_FILE_NAMES = ("libdogpop_analysis.0.dylib", "libdogpop_analysis.dylib")
else:
    # The installed package holds each library under its soname.
    _FILE_NAMES = ("libdogpop.so.0", "libdogpop.so")
    _ANALYSIS_FILE_NAMES = ("libdogpop_analysis.so.0", "libdogpop_analysis.so")

_HERE = Path(__file__).resolve().parent
# A package run from the source checkout (python/dogpop) finds the build's
# libraries in the checkout's build/ folder.
_CHECKOUT_BUILD = _HERE.parent.parent / "build"


def _candidates(variable, names, build_folder, system_name):
    """Where one library is looked for, in order.

    1. next to this package (the copy an installed package bundles);
    2. the file named by the environment variable;
    3. the build tree of the source checkout this package sits in;
    4. wherever the system's loader finds it.
    """
    for name in names:
        yield _HERE / name
    named = os.environ.get(variable)
    if named:
        yield Path(named)
    for name in names:
        yield build_folder / name
    found = ctypes.util.find_library(system_name)
    if found:
        yield Path(found)


def candidate_paths():
    """Where libdogpop is looked for, in order."""
    return _candidates(ENVIRONMENT_VARIABLE, _FILE_NAMES, _CHECKOUT_BUILD, "dogpop")


def analysis_candidate_paths():
    """Where libdogpop_analysis is looked for, in order."""
    return _candidates(ANALYSIS_ENVIRONMENT_VARIABLE, _ANALYSIS_FILE_NAMES,
                       _CHECKOUT_BUILD / "analysis", "dogpop_analysis")


def _open(path):
    # 32-bit Windows builds export every routine as __stdcall.
    if sys.platform == "win32" and struct.calcsize("P") == 4:
        return ctypes.WinDLL(str(path))
    return ctypes.CDLL(str(path))


def _load(paths, what, variable):
    tried = []
    for path in paths:
        if path.is_absolute() and not path.exists():
            tried.append(str(path))
            continue
        try:
            return _open(path)
        except OSError as error:
            tried.append(f"{path} ({error})")
    raise OSError(f"cannot find the {what} library; set {variable} to its path. Tried: "
                  + "; ".join(tried))


_loaded = {}


def load():
    """libdogpop, from the first candidate path that exists (loaded once)."""
    if "dogpop" not in _loaded:
        _loaded["dogpop"] = _load(candidate_paths(), "dogpop", ENVIRONMENT_VARIABLE)
    return _loaded["dogpop"]


def load_analysis():
    """libdogpop_analysis. libdogpop is loaded first, so that the analysis
    layer's fits go through the very library the raw layer calls."""
    load()
    if "analysis" not in _loaded:
        _loaded["analysis"] = _load(analysis_candidate_paths(), "dogpop analysis",
                                    ANALYSIS_ENVIRONMENT_VARIABLE)
    return _loaded["analysis"]
