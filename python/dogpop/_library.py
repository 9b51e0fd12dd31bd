"""Finding and loading the dogpop shared library."""

import ctypes
import ctypes.util
import os
import struct
import sys
from pathlib import Path

ENVIRONMENT_VARIABLE = "DOGPOP_LIBRARY"

if sys.platform == "win32":
    _FILE_NAMES = ("dogpop.dll", "libdogpop.dll")
elif sys.platform == "darwin":
    _FILE_NAMES = ("libdogpop.dylib",)
else:
    _FILE_NAMES = ("libdogpop.so", "libdogpop.so.0")


def candidate_paths():
    """Where the library is looked for, in order.

    1. the file named by the DOGPOP_LIBRARY environment variable;
    2. next to this package (a copy installed beside the Python files);
    3. the build tree of the source checkout this package sits in
       (python/../build);
    4. wherever the system's loader finds "dogpop".
    """
    named = os.environ.get(ENVIRONMENT_VARIABLE)
    if named:
        yield Path(named)
        return
    here = Path(__file__).resolve().parent
    for folder in (here, here.parent, here.parent.parent / "build"):
        for name in _FILE_NAMES:
            yield folder / name
    found = ctypes.util.find_library("dogpop")
    if found:
        yield Path(found)


def _open(path):
    # 32-bit Windows builds export every routine as __stdcall.
    if sys.platform == "win32" and struct.calcsize("P") == 4:
        return ctypes.WinDLL(str(path))
    return ctypes.CDLL(str(path))


def load():
    """Loads the library from the first candidate path that exists."""
    tried = []
    for path in candidate_paths():
        if path.is_absolute() and not path.exists():
            tried.append(str(path))
            continue
        try:
            return _open(path)
        except OSError as error:
            tried.append(f"{path} ({error})")
    raise OSError(
        "cannot find the dogpop library; set "
        f"{ENVIRONMENT_VARIABLE} to its path. Tried: " + "; ".join(tried))
