"""Peak memory of Python's and R's file fits against the number of zones:
the same simulated zones the command's memory benchmark fits (seed 11),
written as survey files of each size, each way of fitting run in a process
of its own, and its peak resident set beside the bare package's (imported,
nothing fitted). A way that holds only the zones in flight stays flat; one
that keeps every result grows by what a result takes in that language.

    PYTHONPATH=python R_LIBS=build/r/library /usr/bin/python3 \
        bench/package_fit_memory.py build/bench/dogpop_simulated_file [ZONES...]

(default ZONES: 1000 10000; profile intervals off, 4 jobs)."""
import os
import subprocess
import sys
import tempfile

SEED = 11  # the throughput and memory benchmarks' zones
JOBS = 4

PY = "import dogpop, sys\n"
WAYS = {
    "python bare": ["/usr/bin/python3", "-c", PY],
    "python iter_fit_file, dropped": ["/usr/bin/python3", "-c", PY +
        "n = sum(1 for r in dogpop.iter_fit_file(sys.argv[1], intervals=False, jobs=%d, "
        "progress=False))\n" % JOBS],
    "python long frame from iter_fit_file": ["/usr/bin/python3", "-c", PY +
        "import pandas\n"
        "f = pandas.DataFrame.from_records(row for r in dogpop.iter_fit_file(sys.argv[1], "
        "intervals=False, jobs=%d, progress=False) for row in r.to_records())\n" % JOBS],
    "python fit_file().to_dataframe()": ["/usr/bin/python3", "-c", PY +
        "f = dogpop.fit_file(sys.argv[1], intervals=False, jobs=%d, progress=False)"
        ".to_dataframe()\n" % JOBS],
    "R bare": ["Rscript", "-e", "suppressMessages(library(dogpop))"],
    "R dogpop_fit_file + as.data.frame": ["Rscript", "-e",
        "suppressMessages(library(dogpop)); p <- commandArgs(TRUE)[1]; "
        "d <- as.data.frame(dogpop_fit_file(p, intervals = FALSE, jobs = %d))" % JOBS],
}


def peak_mb(command, path):
    """The command's peak resident set in MB, run on `path`."""
    child = subprocess.Popen(command + [path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit(f"{' '.join(command[:2])} failed on {path}")
    return usage.ru_maxrss / 1000  # Linux reports KiB


def main():
    tool = sys.argv[1]
    sizes = [int(n) for n in sys.argv[2:]] or [1000, 10000]
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for n in sizes:
            files.append(os.path.join(folder, f"zones{n}.csv"))
            subprocess.run([tool, str(n), str(SEED), files[-1]], check=True)
        print(f"{'way':42}" + "".join(f"{n:>10} zones" for n in sizes) + "     ratio")
        for way, command in WAYS.items():
            peaks = [peak_mb(command, f) for f in files]
            print(f"{way:42}" + "".join(f"{p:13.1f} MB"[:16] for p in peaks) +
                  f"{peaks[-1] / peaks[0]:10.2f}")


if __name__ == "__main__":
    main()
