"""Zones fitted in batches on an executor of the caller's: a process pool,
a dask.distributed Client, anything with concurrent.futures' submit(). A
batch travels as (line, ZoneData) pairs and fit()'s keywords, and comes back
as FitResults pickled whole; each zone is fitted alone with the same
settings, so where it ran changes no bit of its numbers."""

import contextlib
import queue
import sys

# Zones a batch holds unless the caller says: enough that sending it costs
# little beside its fits (a zone takes milliseconds), few enough that a
# campaign's batches spread over every worker and a lost one costs little.
ZONES_PER_BATCH = 25
# A batch whose worker was lost (killed, out of memory, its machine gone) is
# sent again this many times before the run gives up.
BATCH_RETRIES = 3
# How often the wait for a batch wakes, so that Ctrl-C is taken at once.
_WAKE_SECONDS = 0.2


def fit_batch(batch, settings):
    """[FitResult] of [(line, ZoneData, the zone's own settings)], each with
    fit()'s `settings` and its own in their place: what a worker runs."""
    from dogpop.model import _analyse
    from dogpop.settings import c_settings
    from dogpop.survey_file import _with_own
    c = c_settings(**settings)
    out = []
    for line, zone, own in batch:
        mine = _with_own(settings, own)
        out.append(_analyse(zone, c if not own else c_settings(**mine), line=line,
                            refit=(zone, mine)))
    return out


def _batch_size(batch_size):
    if batch_size is None:
        return ZONES_PER_BATCH
    if isinstance(batch_size, bool) or not isinstance(batch_size, int):
        raise TypeError(f"batch_size must be a whole number of zones, not {batch_size!r}")
    if batch_size < 1:
        raise ValueError(f"batch_size: {batch_size} is not a positive number of zones")
    return batch_size


def _refused(error):
    """Whether an error is the fit's own answer (the same wherever it ran)
    rather than the loss of the worker that ran it."""
    from dogpop.settings import InputError
    return isinstance(error, (InputError, TypeError, MemoryError, KeyboardInterrupt))


def fit_on(executor, zones, settings, batch_size, bar):
    """The FitResults of `zones` ([(line, ZoneData, own settings)]) in their order, fitted
    on `executor` in batches; a batch that fails for another reason than its
    zones is sent again."""
    size = _batch_size(batch_size)
    batches = [zones[i:i + size] for i in range(0, len(zones), size)]
    results = [None] * len(batches)
    tries = [0] * len(batches)
    # Told of each future as it ends through its own callback, which every
    # kind of future has (concurrent.futures.wait knows only its own).
    ended = queue.Queue()
    pending = {}

    def send(b):
        future = executor.submit(fit_batch, batches[b], settings)
        pending[future] = b
        future.add_done_callback(ended.put)

    try:
        for b in range(len(batches)):
            send(b)
        while pending:
            try:
                future = ended.get(timeout=_WAKE_SECONDS)
            except queue.Empty:
                continue
            b = pending.pop(future)
            try:
                results[b] = future.result()
            except Exception as error:  # noqa: BLE001 - told apart just below
                if _refused(error) or tries[b] >= BATCH_RETRIES:
                    raise
                tries[b] += 1
                send(b)
                continue
            bar.update(len(batches[b]))
    finally:
        for future in pending:
            future.cancel()
    return [result for batch in results for result in batch]


class _NoBar:
    def update(self, n):
        pass


def _shown(progress):
    if progress is None:
        return sys.stderr is not None and sys.stderr.isatty()
    if not isinstance(progress, bool):
        raise TypeError(f"progress must be True, False or None, not {progress!r}")
    return progress


@contextlib.contextmanager
def progress_bar(total, progress):
    """tqdm's bar of `total` zones on standard error: shown when `progress`
    is True, or None and standard error a terminal; never when False."""
    if not _shown(progress) or not total:
        yield _NoBar()
        return
    try:
        from tqdm import tqdm
    except ImportError:
        if progress:
            raise ImportError("progress=True needs tqdm (Debian: python3-tqdm)") from None
        yield _NoBar()
        return

    class Bar(tqdm):
        monitor_interval = 0  # no monitor thread left behind the run

    with Bar(total=total, unit="zone", file=sys.stderr, leave=False) as bar:
        yield bar
