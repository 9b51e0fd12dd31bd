"""Zones per second of dogpop.fit_file on a dask.distributed LocalCluster of
one worker and of N, on the same survey file, in one run: the ratio is the
figure (at least 3 on 4 workers); the results of every run are held to a
local run's, bit for bit. Beside the wall-clock figures, the zones per
second of CPU each worker spent, and the CPU the caller spent sending and
receiving: on a machine whose cores other work shares, these say what the
workers would do with cores of their own.

    PYTHONPATH=python /usr/bin/python3 bench/dask_throughput.py FILE [--workers 4]

FILE: e.g. build-bench/bench/dogpop_simulated_file 2000 11 zones.csv.
"""
import argparse
import resource
import time

import distributed

import dogpop


def cpu_seconds():
    used = resource.getrusage(resource.RUSAGE_SELF)
    return used.ru_utime + used.ru_stime


def timed(path, workers, batch_size):
    """Wall seconds, the workers' CPU seconds, the caller's CPU seconds, results."""
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        client.run(lambda: __import__("dogpop").fit)  # each worker has imported the package
        before = sum(client.run(cpu_seconds).values())
        caller = cpu_seconds()
        start = time.perf_counter()
        results = dogpop.fit_file(path, executor=client, batch_size=batch_size, progress=False)
        wall = time.perf_counter() - start
        caller = cpu_seconds() - caller
        return wall, sum(client.run(cpu_seconds).values()) - before, caller, results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--batch-size", type=int, default=None)
    args = parser.parse_args()
    local = dogpop.fit_file(args.file, jobs=1, progress=False)
    zones = len(local)
    seconds = {}
    for workers in (1, args.workers):
        seconds[workers], worker_cpu, caller_cpu, results = timed(args.file, workers,
                                                                  args.batch_size)
        same = list(results) == list(local) and all(
            results[z].as_dict() == local[z].as_dict() for z in local)
        print(f"{workers} worker(s): {seconds[workers]:.2f} s, {zones / seconds[workers]:.1f} "
              f"zones/s, {zones / seconds[workers] / workers:.1f} zones/s per worker; "
              f"{zones / worker_cpu:.1f} zones per worker CPU second, caller "
              f"{caller_cpu:.2f} CPU s; identical to a local run: {same}")
    print(f"throughput ratio {args.workers} workers / 1 worker: "
          f"{seconds[1] / seconds[args.workers]:.2f}")


if __name__ == "__main__":
    main()
