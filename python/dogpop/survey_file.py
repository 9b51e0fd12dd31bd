"""Survey files: one zone a row, read by the analysis layer's reader, the
one the dogpop command, the R package and the browser page read them with.

A header row names `zone`, the eight counts and optionally k1,m1 .. k5,m5
(names in any case); `,` or `;` between fields, quoted fields, a UTF-8
byte-order mark, LF, CRLF or CR line ends; a file that is not UTF-8 is read
as Windows-1252 (with a warning); rows with every field empty are skipped;
a row of totals (its zone named TOTAL, Sum, All... or its counts the other
rows' sums) is left out with a warning unless keep_total_rows=True.
Every count is a plain decimal whole number and every zone is checked as
the analysis layer checks a zone. Optional columns fix_TDOG .. fix_PSEEN,
mark_retention and marked_sighting_ratio give one zone settings of its own,
which fit_file() puts in place of its keywords' for that zone. A file gives its zones or every problem
found in it, each with its line and its column as a spreadsheet letters it.
"""

import contextlib
import ctypes
import os
import queue
import threading
import warnings
from dataclasses import replace

from dogpop import _analysis
from dogpop.batches import fit_on, progress_bar
from dogpop.model import _check, stopped_by_interrupt
from dogpop.results import FitResults, fit_result
from dogpop.parameters import index
from dogpop.settings import InputError, argument_of, c_settings, raise_problems
from dogpop.zone import COUNT_FIELDS, ZoneData, c_zone


class SurveyFileError(ValueError):
    """A survey file that cannot be read or fitted: `problems` lists (line,
    column, message); line and column are 0 when the file could not be read
    at all; column counts spreadsheet columns (1 is A), 0 for a whole line.
    str() gives one "PATH: line 7, column F `m2`: message" line per problem."""

    def __init__(self, path, problems, texts=None):
        self.path = str(path)
        self.problems = list(problems)
        if texts is None:
            texts = [f"{self.path}: line {line}: {message}"
                     for line, column, message in self.problems]
        super().__init__("\n".join(texts))


def _zone(z):
    c = z.counts
    return ZoneData(**{name: getattr(c, name) for name in COUNT_FIELDS},
                    k=tuple(c.k[:c.surveys]), m=tuple(c.m[:c.surveys]),
                    name=_analysis.sized_text(z.name, z.name_size))


def _own_settings(own):
    """fit()'s keywords for a zone's own settings from the file: {} for none."""
    out = {}
    fixed = {_analysis.library().dogpop_parameter_name(p).decode(): own.fixed[p]
             for p in range(_analysis.PARAMETER_COUNT) if own.has_fixed[p]}
    if fixed:
        out["fixed"] = fixed
    if own.has_mark_retention:
        out["mark_retention"] = own.mark_retention
    if own.has_marked_sighting_ratio:
        out["marked_sighting_ratio"] = own.marked_sighting_ratio
    return out


def _with_own(settings, own):
    """fit()'s keywords for one zone: the zone's own values win over the run's
    (its fixed CUM over the run's fixed or free CUM), as the command takes them."""
    if not own:
        return settings
    out = dict(settings)
    held = {index(p, "fixed") for p in own.get("fixed", {})}
    if held:
        out["fixed"] = {**{p: v for p, v in (settings.get("fixed") or {}).items()
                           if index(p, "fixed") not in held}, **own["fixed"]}
        if settings.get("free") is not None:
            out["free"] = [p for p in settings["free"] if index(p, "free") not in held]
    for key in ("mark_retention", "marked_sighting_ratio"):
        if key in own:
            out[key] = own[key]
    return out


def read_survey_file(path, *, keep_total_rows=False):
    """[(line, ZoneData)] of the file's zones, in its order. `path` is a file
    name (str, bytes or os.PathLike). SurveyFileError lists every problem."""
    return [(line, zone) for line, zone, _, _ in _read_zones(path, keep_total_rows)]


@contextlib.contextmanager
def _opened(path, flags):
    """The reader's handle of a file read without problems (its notes given
    as warnings), released on leaving; SurveyFileError lists every problem."""
    path = os.fspath(path)  # TypeError for a descriptor or anything else
    name = os.fsencode(path)
    # The C string would end at a NUL and name another file, as open() knows.
    if b"\0" in name:
        raise ValueError("embedded null byte")
    lib = _analysis.library()
    handle = lib.dogpop_read_survey_file_with(name, flags)
    if not handle:
        raise MemoryError(f"no memory to read {path!r}")
    try:
        for note in _analysis.text(lib.dogpop_survey_notes(handle)).splitlines():
            warnings.warn(note, stacklevel=5)
        problems, texts = [], []
        for i in range(lib.dogpop_survey_problem_count(handle)):
            p = _analysis.FileProblem()
            lib.dogpop_survey_problem_at(handle, i, ctypes.byref(p))
            problems.append((p.line, p.column, _analysis.sized_text(p.message, p.message_size)))
            texts.append(_analysis.sized_text(p.text, p.text_size))
        if problems:
            raise SurveyFileError(os.fsdecode(path), problems, texts)
        yield handle
    finally:
        lib.dogpop_survey_file_free(handle)


def _zone_at(handle, index):
    """(line, ZoneData, fit()'s keywords of the zone's own settings, those in
    words or None) of zone `index`."""
    lib = _analysis.library()
    z = _analysis.SurveyZone()
    lib.dogpop_survey_zone_at(handle, index, ctypes.byref(z))
    words = ctypes.create_string_buffer(_analysis.TEXT_SIZE)
    lib.dogpop_zone_settings_text(ctypes.byref(z.own), words)
    return z.line, _zone(z), _own_settings(z.own), _analysis.text(words.value) or None


def _flags(keep_total_rows, on_demand=False):
    return ((_analysis.SURVEY_KEEP_TOTAL_ROWS if keep_total_rows else 0) |
            (_analysis.SURVEY_ZONES_ON_DEMAND if on_demand else 0))


def _read_zones(path, keep_total_rows=False):
    """[(line, ZoneData, fit()'s keywords of the zone's own settings, those in
    words or None)]."""
    with _opened(path, _flags(keep_total_rows)) as handle:
        lib = _analysis.library()
        return [_zone_at(handle, i) for i in range(lib.dogpop_survey_zone_count(handle))]


def _jobs(jobs):
    """Threads for fit_file: None means one per core, as the command takes."""
    if jobs is None:
        return os.cpu_count() or 1
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError(f"jobs must be a whole number or None, not {jobs!r}")
    if jobs < 1:
        raise ValueError(f"jobs: {jobs} is not a positive number of threads")
    return jobs


# Results finished and not yet taken by iter_fit_file's caller: the run waits
# while this many wait, so a slow loop holds no more of them.
_WAITING = 16

# What the run's thread hands over last.
_END = object()


def iter_fit_file(path, *, jobs=None, progress=None, keep_total_rows=False, **settings):
    """fit_file()'s results one at a time, in the file's order, as the
    analysis layer's fit run finishes them: a generator of FitResult. The
    file is checked first and read again zone by zone, and only the zones in
    flight are held, so a frame of a hundred thousand zones is built without
    every result held as well (pandas.DataFrame.from_records(row for r in
    iter_fit_file(path) for row in r.to_records())). Every zone is checked
    before any is fitted: a refused zone raises SurveyFileError before the
    first result. Leaving the loop early stops the run. `jobs`, `progress`
    and the keywords are fit_file()'s."""
    # The keywords are refused at the call, the file when the loop starts.
    jobs = _jobs(jobs)
    c = c_settings(**settings)
    os.fspath(path)
    return _fit_run(path, keep_total_rows, c, settings, jobs, progress)


def _fit_run(path, keep_total_rows, c, settings, jobs, progress):
    with _opened(path, _flags(keep_total_rows, on_demand=True)) as handle:
        yield from _run(handle, os.fsdecode(os.fspath(path)), c, settings, jobs, progress)


def _run(handle, path, c, settings, jobs, progress):
    """The fit run over an open file on a thread of its own, its results
    handed over through a queue of at most _WAITING."""
    lib = _analysis.library()
    waiting = queue.Queue(maxsize=_WAITING)
    ended = threading.Event()  # the caller left the loop
    refused = []

    def hand(item):
        while not ended.is_set():
            try:
                waiting.put(item, timeout=0.1)
                return 0
            except queue.Full:
                pass
        return 1

    def each(_context, index, result, problems):
        if ended.is_set():
            return 1
        try:
            line, zone, own, words = _zone_at(handle, index)
            if problems:
                found = problems.contents
                refused.extend((line, 0, f"{argument_of(p)}: {_analysis.text(p.message)}")
                               for p in found.problem[:min(found.count, _analysis.MAX_PROBLEMS)])
                return 0
            mine = _with_own(settings, own)
            item = fit_result(result.contents, zone=zone.name, line=line, refit=(zone, mine))
            if words:
                item = replace(item, own_settings=words)
        except BaseException as error:  # noqa: B036 - raised again on the caller's side
            item = error
        return hand(item)

    function = _analysis.ZONE_FUNCTION(each)
    options = _analysis.RunOptions(jobs=jobs)
    run_problems = _analysis.Problems()
    status = []

    def run():
        try:
            status.append(lib.dogpop_fit_survey_file(handle, ctypes.byref(c), ctypes.byref(options),
                                                     function, None, ctypes.byref(run_problems)))
        finally:
            hand(_END)

    thread = threading.Thread(target=run, name="dogpop fit run", daemon=True)
    with progress_bar(lib.dogpop_survey_zone_count(handle), progress) as bar, \
            stopped_by_interrupt(c):
        options.stop = c.stop  # no zone starts once the flag is set
        thread.start()
        try:
            while (item := waiting.get()) is not _END:
                if isinstance(item, BaseException):
                    raise item
                bar.update(1)
                yield item
        finally:
            if thread.is_alive():
                ended.set()
                c.stop[0] = 1  # the fits in flight give up: no one takes them
            thread.join()
    if status and status[0] == _analysis.RUN_REFUSED:
        if refused:
            raise SurveyFileError(path, refused)
        raise_problems(run_problems)
    if run_problems.count:  # the file changed under the run
        raise SurveyFileError(path, [(0, 0, _analysis.text(run_problems.problem[0].message))])


def fit_file(path, *, jobs=None, progress=None, executor=None, batch_size=None,
             keep_total_rows=False, **settings):
    """Analyses every zone of a survey file with fit()'s keywords (the same
    settings for every zone). Every zone is checked before any is fitted;
    a refused one raises SurveyFileError (a ValueError) naming the file, the
    line and the field. `jobs` zones are fitted at once, on threads (the
    analysis layer is re-entrant); None, the default, uses every core.

    executor   any concurrent.futures-style executor (a ProcessPoolExecutor,
               a dask.distributed Client, ...): the zones go to it in batches
               of `batch_size` zones and come back in the file's order; a
               batch whose worker was lost is sent again. Each zone is fitted
               alone with the same settings, so the numbers are those of a
               local run, to the bit (seeded calibrated intervals included).
    progress   a progress bar (tqdm) on standard error: None, the default,
               shows it when standard error is a terminal; False never.

    Returns FitResults: {zone name: FitResult}, in the file's order, with
    summary(), to_records() and to_dataframe() of all zones. iter_fit_file()
    gives the same results one at a time."""
    if executor is None:
        return FitResults((r.zone, r) for r in
                          iter_fit_file(path, jobs=jobs, progress=progress,
                                        keep_total_rows=keep_total_rows, **settings))
    read = _read_zones(path, keep_total_rows)
    zones = [(line, zone, own) for line, zone, own, _ in read]
    problems = []
    for line, zone, own in zones:
        try:
            _check(c_zone(zone), c_settings(**_with_own(settings, own)))
        except InputError as error:
            problems += [(line, 0, f"{argument}: {message}")
                         for argument, _, message in error.problems]
    if problems:
        raise SurveyFileError(os.fsdecode(os.fspath(path)), problems)

    with progress_bar(len(zones), progress) as bar:
        results = fit_on(executor, zones, settings, batch_size, bar)
    results = [replace(result, own_settings=words) if words else result
               for result, (_, _, _, words) in zip(results, read)]
    return FitResults((result.zone, result) for result in results)
