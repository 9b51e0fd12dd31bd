#!/usr/bin/env python3
"""Scores one build's `dogpop fit --json` on the zone sets dogpop_fit_regimes
writes: per set, zones below the best of many starts, total-dogs ends that
break what SDOG >= 0 implies, ends reported as not found, how often the four
headline intervals hold the truth, CPU time and likelihood evaluations per
zone (the evaluations do not depend on what else the machine runs). With a
second label, also the share of zones whose maximum changed between builds.

    fit_regimes_report.py DOGPOP DIR LABEL [JOBS]
    fit_regimes_report.py --compare DIR LABEL_BEFORE LABEL_AFTER
"""
import csv
import glob
import json
import os
import resource
import subprocess
import sys

# A fit this far below the best of many starts stopped on a lower maximum.
BELOW_BEST = 1e-3
# An end this far (relative) inside the rule's value breaks the rule.
RULE_SLACK = 1e-4


def sets(directory):
    return sorted(p[:-4] for p in glob.glob(os.path.join(directory, "*.csv"))
                  if not p.endswith(".truth.csv"))


def run(dogpop, directory, label, jobs):
    rows = []
    for base in sets(directory):
        path, refused = base + ".csv", 0
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        done = subprocess.run([dogpop, "fit", "--json", "-j", str(jobs), path],
                              capture_output=True, text=True)
        if done.returncode == 2:
            # A build that refuses zones with no marked unconfined dog
            # refuses the whole file: score it on the other zones.
            path, refused = without_marked_unconfined_zero(base, label)
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            done = subprocess.run([dogpop, "fit", "--json", "-j", str(jobs), path],
                                  capture_output=True, text=True, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        with open(base + "." + label + ".json", "w") as f:
            f.write(done.stdout)
        row = score(base, json.loads(done.stdout)["zones"], cpu)
        row["refused"] = refused
        rows.append(row)
    print_table(rows)


def without_marked_unconfined_zero(base, label):
    lines = open(base + ".csv").read().splitlines(True)
    kept = [lines[0]] + [l for l in lines[1:] if l.split(",")[2] != "0"]
    path = base + "." + label + ".accepted.csv.txt"
    with open(path, "w") as f:
        f.writelines(kept)
    return path, len(lines) - len(kept)


def interval(q):
    return q.get("interval") if q else None


def holds(q, truth):
    i = interval(q)
    return None if i is None else i["lower"] <= truth <= i["upper"]


def score(base, zones, cpu):
    truth = {r["zone"]: r for r in csv.DictReader(open(base + ".truth.csv"))}
    s = dict(set=os.path.basename(base), zones=len(zones), cpu_ms=1000 * cpu / max(len(zones), 1),
             below=0, rule=0, unfound=0, evaluations=0, held={k: [0, 0] for k in ("TDOG", "SDOG", "total", "coverage")})
    for z in zones:
        t = truth[z["zone"]]
        best = float(t["best_loglik"])
        if z["converged"] and z["log_likelihood"] is not None and best == best:
            s["below"] += z["log_likelihood"] < best - BELOW_BEST
        s["unfound"] += sum(w["kind"] == "end not found" for w in z["warning_details"])
        s["evaluations"] += z["evaluations"]["fit"] + z["evaluations"]["intervals"]
        p, d = z["parameters"], z["derived"]
        ti, si, total = interval(p["TDOG"]), interval(p["SDOG"]), interval(d["total_dogs"])
        if ti and si and total:
            need = max(ti["upper"], si["upper"] + p["TDOG"]["bounds"][0])
            s["rule"] += total["upper"] < need * (1 - RULE_SLACK)
        tdog, sdog, marked = float(t["tdog"]), float(t["sdog"]), float(t["marked"])
        for key, q, value in (("TDOG", p["TDOG"], tdog), ("SDOG", p["SDOG"], sdog),
                              ("total", d["total_dogs"], tdog + sdog),
                              ("coverage", d["coverage_all_dogs"], 100 * marked / (tdog + sdog))):
            h = holds(q, value)
            if h is not None:
                s["held"][key][0] += h
                s["held"][key][1] += 1
    return s


def print_table(rows):
    print("%-24s %5s %7s %6s %5s %8s %6s %6s %6s %6s %9s %11s" % (
        "set", "zones", "refused", "below", "rule", "unfound", "TDOG", "SDOG", "total", "cover",
        "ms/zone", "evals/zone"))
    for s in rows:
        cov = ["%5.1f%%" % (100.0 * h / n) if n else "    - " for h, n in s["held"].values()]
        print("%-24s %5d %7d %6d %5d %8d %s %9.1f %11.0f" % (
            s["set"], s["zones"], s["refused"], s["below"], s["rule"], s["unfound"], " ".join(cov),
            s["cpu_ms"], s["evaluations"] / max(s["zones"], 1)))


def compare(directory, before, after):
    print("%-24s %5s %9s %9s" % ("set", "zones", "changed", "higher"))
    for base in sets(directory):
        a = {z["zone"]: z for z in json.load(open(base + "." + before + ".json"))["zones"]}
        b = {z["zone"]: z for z in json.load(open(base + "." + after + ".json"))["zones"]}
        changed = higher = 0
        for name, z in b.items():
            if name not in a:
                continue
            la, lb = a[name]["log_likelihood"], z["log_likelihood"]
            if la is None or lb is None:
                continue
            changed += abs(la - lb) > 1e-6 * (1 + abs(la))
            higher += lb > la + 1e-6 * (1 + abs(la))
        print("%-24s %5d %8.1f%% %8.1f%%" % (os.path.basename(base), len(b), 100.0 * changed / len(b),
                                              100.0 * higher / len(b)))


if __name__ == "__main__":
    if sys.argv[1] == "--compare":
        compare(*sys.argv[2:5])
    else:
        run(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 1)
