"""Survey files: one zone a row, the columns of the dogpop command's files.

The reader is strict: a header row naming `zone`, the eight counts and
optionally k1,m1 .. k5,m5 (names in any case, `,` or `;` between fields,
a UTF-8 byte-order mark allowed); every other cell a whole number; the
surveys filled in numbered from 1 without gaps. Whether the counts agree
with each other is the analysis layer's check.
"""

import csv
import io
import re
from concurrent.futures import ThreadPoolExecutor

from dogpop import _analysis
from dogpop.model import _analyse, _check
from dogpop.settings import InputError, c_settings
from dogpop.zone import COUNT_FIELDS, INT_MAX, ZoneData, c_zone

_SURVEY_COLUMNS = tuple(f"{letter}{s}" for s in range(1, _analysis.MAX_SURVEYS + 1)
                        for letter in "km")
_WHOLE_NUMBER = re.compile(r"[+-]?[0-9]+")


class SurveyFileError(ValueError):
    """A survey file that cannot be read: `problems` lists (line, message)."""

    def __init__(self, path, problems):
        self.path = str(path)
        self.problems = list(problems)
        super().__init__("\n".join(f"{self.path}:{line}: {message}"
                                   for line, message in self.problems))


def _delimiter(first_line):
    return ";" if first_line.count(";") > first_line.count(",") else ","


def _header(row):
    """{column name: field index} of the header row, or the problems found."""
    columns, problems = {}, []
    for i, raw in enumerate(row):
        name = raw.strip().lower()
        if name in columns:
            problems.append(f'column "{name}" appears twice')
        elif name not in ("zone",) + COUNT_FIELDS + _SURVEY_COLUMNS:
            problems.append(f'unknown column "{raw.strip()}"')
        columns[name] = i
    for name in ("zone",) + COUNT_FIELDS:
        if name not in columns:
            problems.append(f'missing column "{name}"')
    for s in range(1, _analysis.MAX_SURVEYS + 1):
        if (f"k{s}" in columns) != (f"m{s}" in columns):
            problems.append(f'column "k{s}" or "m{s}" without the other')
    return columns, problems


def _count(text, name, problems):
    text = text.strip()
    if not _WHOLE_NUMBER.fullmatch(text):
        problems.append(f'{name} is "{text}", not a whole number' if text else f"{name} is empty")
        return None
    value = int(text)
    if abs(value) > INT_MAX:
        problems.append(f"{name} is {text}, too large for a count (at most {INT_MAX})")
        return None
    return value


def _zone(row, columns, problems):
    def cell(name):
        i = columns.get(name)
        return row[i] if i is not None and i < len(row) else ""

    if len(row) > len(columns) and any(f.strip() for f in row[len(columns):]):
        problems.append(f"value beyond the last column (the header names {len(columns)})")
    name = cell("zone").strip()
    if not name:
        problems.append("zone name is empty")
    counts = {field: _count(cell(field), field, problems) for field in COUNT_FIELDS}
    k, m = [], []
    for s in range(1, _analysis.MAX_SURVEYS + 1):
        ks, ms = cell(f"k{s}").strip(), cell(f"m{s}").strip()
        if not ks and not ms:
            continue
        if len(k) != s - 1:
            problems.append(f"survey {s} is filled in but survey {len(k) + 1} is empty: "
                            "number the surveys from 1 without gaps")
        if not ks or not ms:
            problems.append(f"k{s} without m{s}" if ks else f"m{s} without k{s}")
        k.append(_count(ks, f"k{s}", problems) if ks else None)
        m.append(_count(ms, f"m{s}", problems) if ms else None)
    if problems:
        return None
    return ZoneData(**counts, k=tuple(k), m=tuple(m), name=name)


def read_survey_file(path):
    """[(line, ZoneData)] of the file's zones, in its order. SurveyFileError
    lists every problem of the file's form."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        text = f.read()
    rows = csv.reader(io.StringIO(text, newline=""),
                      delimiter=_delimiter(text.split("\n", 1)[0]), strict=True)
    problems, zones, seen = [], [], {}
    try:
        header = next(rows, None)
        if header is None:
            raise SurveyFileError(path, [(1, "the file is empty: expected a header row")])
        columns, found = _header(header)
        problems += [(1, message) for message in found]
        header_ok = not found
        line = rows.line_num
        for row in rows:
            first, line = line + 1, rows.line_num
            if not any(field.strip() for field in row):
                continue
            found = []
            zone = _zone(row, columns, found) if header_ok else None
            problems += [(first, message) for message in found]
            if zone is None:
                continue
            if zone.name in seen:
                problems.append((first, f'duplicate zone "{zone.name}" (first on line '
                                        f'{seen[zone.name]})'))
                continue
            seen[zone.name] = first
            zones.append((first, zone))
    except csv.Error as error:
        problems.append((rows.line_num, str(error)))
    if not problems and not zones:
        problems.append((2, "no zones: the file has a header row but no data rows"))
    if problems:
        raise SurveyFileError(path, problems)
    return zones


def fit_file(path, *, jobs=1, **settings):
    """Analyses every zone of a survey file with fit()'s keywords (the same
    settings for every zone). Every zone is checked before any is fitted;
    a refused one raises ValueError naming the file, the line and the field.
    `jobs` zones are fitted at once, on threads (the library and the
    analysis layer are re-entrant). Returns {zone name: FitResult}, in the
    file's order."""
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError(f"jobs must be a whole number, not {jobs!r}")
    if jobs < 1:
        raise ValueError(f"jobs: {jobs} is not a positive number of threads")
    zones = read_survey_file(path)
    c = c_settings(**settings)
    problems = []
    for line, zone in zones:
        try:
            _check(c_zone(zone), c)
        except InputError as error:
            problems += [(line, f"{argument}: {message}")
                         for argument, _, message in error.problems]
    if problems:
        raise SurveyFileError(path, problems)

    def analyse(item):
        line, zone = item
        return _analyse(zone, c, line=line)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(analyse, zones))
    return {result.zone: result for result in results}
