"""Planning surveys before any data exist: the analysis layer's plan run
(dogpop_run_plan), the one behind `dogpop plan`. A design is a mapping of
the design file's tables (population, design, simulation, target, cost)
with the file's keys; the answer is the command's: the same designs,
numbers and recommendation. The design file itself is the command's to
read (its reader's rules are its own): tomllib.load() gives the mapping of
a file that follows plain TOML."""

import ctypes
import numbers
from collections.abc import Mapping
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

from dogpop import _analysis
from dogpop.batches import progress_bar
from dogpop.model import stopped_by_interrupt
from dogpop.settings import raise_problems
from dogpop.survey_file import _jobs

# The design file's tables and keys, as `dogpop plan` reads them.
_TABLES = {
    "population": ("TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN",
                   "dogs_per_compound"),
    "design": ("street_surveys", "compound_survey_percent"),
    "simulation": ("replicates", "seed", "roaming", "intervals"),
    "target": ("total_dogs_width_percent",),
    "cost": ("street_survey", "compound_survey_percent", "currency"),
}
_REQUIRED = {"population": ("TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN"),
             "design": ("street_surveys", "compound_survey_percent")}
_ROAMING = {"anew": _analysis.ROAMING_ANEW, "same": _analysis.ROAMING_SAME}
_INTERVALS = {"profile": _analysis.PROFILE_INTERVALS,
              "calibrated": _analysis.CALIBRATED_INTERVALS}
# The plan's quantities in the analysis layer's order, as the command's JSON names them.
QUANTITIES = ("TDOG", "SDOG", "total_dogs", "coverage_all_dogs")


def _number(value, what, whole=False):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{what} must be a number, not {value!r}")
    if whole and (not isinstance(value, numbers.Integral)):
        raise TypeError(f"{what} must be a whole number, not {value!r}")
    return int(value) if whole else float(value)


def _list(value, what, whole, most):
    if isinstance(value, (str, bytes, Mapping)) or not hasattr(value, "__iter__"):
        raise TypeError(f"{what} must be a list, as [1, 2, 3]")
    values = [_number(v, what, whole) for v in value]
    if not values or len(values) > most:
        raise ValueError(f"{what}: {len(values)} values; give 1 to {most}")
    return values


def _tables(design):
    """The design's tables, checked for their names."""
    if not isinstance(design, Mapping):
        raise TypeError("design must be a mapping of the design file's tables "
                        "(population, design, simulation, target, cost)")
    for table, keys in design.items():
        if table not in _TABLES:
            raise ValueError(f"design: unknown table {table!r} (the tables are "
                             + ", ".join(_TABLES) + ")")
        if not isinstance(keys, Mapping):
            raise TypeError(f"design {table} must be a table of keys")
        unknown = [k for k in keys if k not in _TABLES[table]]
        if unknown:
            raise ValueError(f"design {table}: unknown key(s) {', '.join(map(str, unknown))}")
    for table, keys in _REQUIRED.items():
        missing = [k for k in keys if k not in design.get(table, {})]
        if missing:
            raise ValueError(f"design {table}: lacks {', '.join(missing)}")
    return design


def c_design(design):
    """The analysis layer's dogpop_plan_design of a design mapping."""
    tables = _tables(design)
    out = _analysis.PlanDesign()
    _analysis.library().dogpop_default_plan_design(ctypes.byref(out))
    population = tables["population"]
    p = out.population
    p.tdog = _number(population["TDOG"], "population TDOG", whole=True)
    p.sdog = _number(population["SDOG"], "population SDOG", whole=True)
    for key, field in (("marked_percent", "marked_percent"), ("CUM", "cum"), ("CM", "cm"),
                       ("UOV", "uov"), ("PSEEN", "pseen")):
        setattr(p, field, _number(population[key], f"population {key}"))
    if "dogs_per_compound" in population:
        out.has_dogs_per_compound = 1
        out.dogs_per_compound = _number(population["dogs_per_compound"],
                                        "population dogs_per_compound")
    candidates = tables["design"]
    surveys = _list(candidates["street_surveys"], "design street_surveys", True,
                    _analysis.MAX_SURVEYS)
    shares = _list(candidates["compound_survey_percent"], "design compound_survey_percent",
                   False, _analysis.MAX_PLAN_SHARES)
    out.street_survey_count = len(surveys)
    for i, s in enumerate(surveys):
        out.street_surveys[i] = s
    out.compound_share_count = len(shares)
    for i, s in enumerate(shares):
        out.compound_survey_percent[i] = s
    simulation = tables.get("simulation", {})
    if "replicates" in simulation:
        out.replicates = _number(simulation["replicates"], "simulation replicates", whole=True)
    if "seed" in simulation:
        seed = _number(simulation["seed"], "simulation seed", whole=True)
        if not 0 <= seed < 2**64:
            raise ValueError(f"simulation seed: {seed} is not a seed of 0 or more")
        out.seed = seed
    for key, kinds in (("roaming", _ROAMING), ("intervals", _INTERVALS)):
        if key in simulation:
            if simulation[key] not in kinds:
                raise ValueError(f"simulation {key}: {simulation[key]!r} is not one of "
                                 + ", ".join(map(repr, kinds)))
            setattr(out, key, kinds[simulation[key]])
    target = tables.get("target", {})
    if "total_dogs_width_percent" in target:
        out.has_target_width = 1
        out.target_width_percent = _number(target["total_dogs_width_percent"],
                                           "target total_dogs_width_percent")
    cost = tables.get("cost", {})
    if "street_survey" in cost or "compound_survey_percent" in cost:
        out.has_costs = 1
        out.street_survey_cost = _number(cost.get("street_survey", 0), "cost street_survey")
        out.compound_survey_percent_cost = _number(cost.get("compound_survey_percent", 0),
                                                   "cost compound_survey_percent")
    return out, cost.get("currency")


def _flagged(has, value):
    return value if has else None


@dataclass(frozen=True)
class QuantitySummary:
    """One quantity over a design's replicates (None where it has no value)."""
    truth: float
    usable_percent: float
    median_estimate: float
    bias_percent: float
    median_width_percent: float
    median_width_low_percent: float
    median_width_high_percent: float
    coverage_percent: float
    coverage_se_percent: float


@dataclass(frozen=True)
class DesignSummary:
    """One candidate design: how its simulated fits came out."""
    label: str               # "3 street surveys, compound survey of 20%"
    street_surveys: int
    compound_survey_percent: float
    replicates: int
    usable: int              # replicates whose fit gave total dogs' interval
    not_identified: int      # replicates whose fit could not tell a parameter
    not_converged: int
    cost: float
    compounds_to_visit: float
    meets_target: bool
    borderline: bool
    settle: str              # whether these replicates settle the verdict, in words
    coverage_flag: str
    usable_flag: str
    quantities: dict         # "TDOG", "SDOG", "total_dogs", "coverage_all_dogs" -> QuantitySummary


def _quantity(q):
    width = q.has_width_range
    return QuantitySummary(
        truth=q.truth, usable_percent=q.usable_percent,
        median_estimate=_flagged(q.has_estimate, q.median_estimate),
        bias_percent=_flagged(q.has_bias, q.bias_percent),
        median_width_percent=_flagged(q.has_width, q.median_width_percent),
        median_width_low_percent=_flagged(width, q.median_width_low_percent),
        median_width_high_percent=_flagged(width, q.median_width_high_percent),
        coverage_percent=_flagged(q.has_coverage, q.coverage_percent),
        coverage_se_percent=_flagged(q.has_coverage, q.coverage_se_percent))


def _design(d):
    text = _analysis.text
    return DesignSummary(
        label=text(d.label), street_surveys=d.street_surveys,
        compound_survey_percent=d.compound_survey_percent, replicates=d.replicates,
        usable=d.usable, not_identified=d.not_identified, not_converged=d.not_converged,
        cost=_flagged(d.has_cost, d.cost),
        compounds_to_visit=_flagged(d.has_compounds_to_visit, d.compounds_to_visit),
        meets_target=bool(d.meets_target), borderline=bool(d.borderline),
        settle=text(d.settle),
        coverage_flag=text(d.coverage_flag), usable_flag=text(d.usable_flag),
        quantities={name: _quantity(d.quantity[i]) for i, name in enumerate(QUANTITIES)})


class SurveyPlan:
    """What `dogpop plan` answers: every design's summary, in the report's
    order, and the design to use."""

    def __init__(self, designs, recommended, closest, settled, precision_warnings, currency):
        self.designs = designs
        self.recommended = recommended    # the DesignSummary to use, or None
        self.closest = closest            # with none meeting the target: the closest miss
        self.settled = settled            # a borderline recommendation's sure alternative
        self.precision_warnings = precision_warnings
        self.currency = currency

    def __repr__(self):
        answer = self.recommended or self.closest
        said = ("recommended: " + answer.label if self.recommended is not None
                else "none meets the target; closest: " + answer.label if answer is not None
                else "no design to recommend")
        return f"<SurveyPlan: {len(self.designs)} designs; {said}>"

    def to_records(self):
        """One dict per design and quantity."""
        rows = []
        for d in self.designs:
            for name, q in d.quantities.items():
                rows.append({"design": d.label, "street_surveys": d.street_surveys,
                             "compound_survey_percent": d.compound_survey_percent,
                             "cost": d.cost, "compounds_to_visit": d.compounds_to_visit,
                             "meets_target": d.meets_target, "borderline": d.borderline,
                             "recommended": d is self.recommended, "quantity": name,
                             **q.__dict__})
        return rows

    def to_dataframe(self):
        """to_records() as a pandas DataFrame."""
        try:
            import pandas
        except ImportError:
            raise ImportError("to_dataframe() needs pandas (Debian: python3-pandas); "
                              "to_records() gives the same rows without it") from None
        return pandas.DataFrame.from_records(self.to_records())


_PROGRESS = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_size_t)


def plan_surveys(design, *, jobs=None, progress=None):
    """Simulates every candidate design of `design` (a mapping of the design
    file's tables: population, design, simulation, target, cost, with the
    file's keys) and fits each simulated zone, as `dogpop plan` does: the same
    designs, numbers and recommendation. `jobs` fits at once (None: every
    core); a tqdm progress bar on a terminal unless progress=False."""
    c, currency = c_design(design)
    lib = _analysis.library()
    problems = _analysis.Problems()
    if lib.dogpop_check_plan_design(ctypes.byref(c), ctypes.byref(problems)):
        raise_problems(problems, "design ")
    options = _analysis.RunOptions()
    options.jobs = _jobs(jobs)
    total = (c.street_survey_count * c.compound_share_count * c.replicates)
    with progress_bar(total, progress) as bar:
        # Called from the run's threads; tqdm's update takes its own lock.
        seen = [0]

        def report(_, done, _total):
            if done > seen[0]:
                bar.update(done - seen[0])
                seen[0] = done

        callback = _PROGRESS(report)
        options.progress = ctypes.cast(callback, ctypes.c_void_p)
        # On a worker thread, so that Ctrl-C stops the run within moments.
        with ThreadPoolExecutor(max_workers=1) as pool, stopped_by_interrupt(options):
            run = pool.submit(lib.dogpop_run_plan, ctypes.byref(c), ctypes.byref(options),
                              ctypes.byref(problems)).result()
    if not run:
        raise MemoryError("no memory for the plan")
    try:
        summary = _analysis.PlanSummary()
        lib.dogpop_plan_run_summary(run, ctypes.byref(summary))
        designs = []
        for i in range(summary.design_count):
            d = _analysis.DesignSummary()
            lib.dogpop_plan_run_design(run, i, ctypes.byref(d))
            designs.append(_design(d))
    finally:
        lib.dogpop_plan_run_free(run)

    def pick(index):
        return designs[index] if index >= 0 else None
    warnings = tuple(_analysis.text(summary.warning[i])
                     for i in range(min(summary.warning_count, _analysis.MAX_PLAN_WARNINGS)))
    return SurveyPlan(designs, pick(summary.recommended), pick(summary.closest),
                      pick(summary.settled), warnings, currency)


def is_design(value):
    """Whether plan() was given a survey design rather than a zone."""
    return isinstance(value, Mapping) and "population" in value

