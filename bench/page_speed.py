#!/usr/bin/python3
"""Fitting speed of dogpop.html in headless Chromium (or, with --browser,
Firefox or WebKit) against the dogpop
command on the same machine and files, with intervals: the README's example
and a file of simulated zones, the page with one worker and with four
against `dogpop fit --json --jobs 1` and `--jobs 4`. Prints the time per
zone and the ratios (goals: one worker at most 2 times the command's single
job; four workers faster than the command's single job). Run by hand:

  bench/page_speed.py --page build/web/dogpop.html --dogpop build/cli/dogpop \\
      --simulated-file build/bench/dogpop_simulated_file --zones 400
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
root = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(root / "web" / "tests"))
from page_in_browser import open_page  # noqa: E402

REPEATS = 3  # best of, for both sides, taken in turn so both see the same load
RUN_SECONDS = 3600  # one fit of the whole file in the page


def command_seconds(dogpop, path, jobs):
    t0 = time.monotonic()
    subprocess.run([dogpop, "fit", str(path), "--json", "--jobs", str(jobs)],
                   stdout=subprocess.DEVNULL, check=False, timeout=3600)
    return time.monotonic() - t0


def page_seconds(page, text, jobs):
    return page.js(f"(async () => {{ const t0 = performance.now();"
                   f" await window.dogpop.fit({json.dumps(text)}, {{jobs: {jobs}}});"
                   f" return (performance.now() - t0) / 1000; }})()", wait=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--dogpop", required=True)
    parser.add_argument("--simulated-file", required=True, help="bench's dogpop_simulated_file")
    parser.add_argument("--example", default=str(pathlib.Path(__file__).resolve().parents[1] /
                                                 "examples" / "survey_zones.csv"))
    parser.add_argument("--zones", type=int, default=400)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--simulated-only", action="store_true", help="leave out the README example")
    parser.add_argument("--browser", choices=("chromium", "firefox", "webkit"), default="chromium")
    args = parser.parse_args()
    work = pathlib.Path(tempfile.mkdtemp(prefix="dogpop_page_speed_"))
    simulated = work / "simulated.csv"
    subprocess.run([args.simulated_file, str(args.zones), str(args.seed), str(simulated)], check=True)
    files = [("README example", pathlib.Path(args.example)), (f"{args.zones} simulated zones", simulated)]
    if args.simulated_only:
        files = files[1:]

    browser, missing = open_page(args.browser, work, work, pathlib.Path(args.page).resolve().as_uri(),
                                 script_seconds=RUN_SECONDS)
    if missing:
        print(missing)
        return 1
    try:
        # Workers started and the module compiled before anything is timed.
        page_seconds(browser, files[0][1].read_text(), 4)
        for name, path in files:
            zones = sum(1 for _ in path.open()) - 1
            text = path.read_text()
            native, page = {1: float("inf"), 4: float("inf")}, {1: float("inf"), 4: float("inf")}
            for _ in range(REPEATS):
                for j in (1, 4):
                    native[j] = min(native[j], command_seconds(args.dogpop, path, j))
                    page[j] = min(page[j], page_seconds(browser, text, j))
            print(f"{name} ({zones} zones), ms per zone, best of {REPEATS}:")
            for j in (1, 4):
                print(f"  command --jobs {j}: {1000 * native[j] / zones:8.2f}   "
                      f"page, {j} worker{'s' if j > 1 else ''}: {1000 * page[j] / zones:8.2f}   "
                      f"page / command = {page[j] / native[j]:.2f}")
            print(f"  RATIO page 1 worker / command --jobs 1 = {page[1] / native[1]:.2f} (goal <= 2)")
            print(f"  RATIO page 4 workers / command --jobs 1 = {page[4] / native[1]:.2f} (goal < 1)")
    finally:
        browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
