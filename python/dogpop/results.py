"""What fit() returns: the analysis layer's result, keyed as the dogpop
command's JSON report keys a zone."""

import math
from dataclasses import dataclass, field

from dogpop import _analysis, html_tables, tables
from dogpop.parameters import ParameterDict, derived_names, descriptions, names, units

# As the command's JSON report names them.
ROLE_NAMES = {_analysis.ESTIMATED: "estimated", _analysis.FIXED: "fixed",
              _analysis.NOT_IDENTIFIED: "not identified", _analysis.PER_SURVEY: "per survey"}
ON_BOUND_NAMES = {_analysis.INSIDE: None, _analysis.ON_LOWER: "lower",
                  _analysis.ON_UPPER: "upper"}


class Interval(tuple):
    """An interval at its FitResult's level (95% unless asked otherwise): the
    pair (lower, upper), with lower_at_bound / upper_at_bound true where that
    end is the bound (the interval is open there), and its kind: "profile"
    or "calibrated". A calibrated end's lower_mc_se / upper_mc_se is its
    Monte Carlo standard error, how far other random draws would move it
    (None for profile ends). lower_end / upper_end say what each end is:
    "found", "at bound", "not found" (the search gave up: the true end lies
    beyond) or "not searched"."""

    def __new__(cls, lower, upper, lower_at_bound=False, upper_at_bound=False, kind="profile",
                lower_mc_se=None, upper_mc_se=None, lower_end=None, upper_end=None):
        interval = super().__new__(cls, (lower, upper))
        interval.lower_end = lower_end or ("at bound" if lower_at_bound else "found")
        interval.upper_end = upper_end or ("at bound" if upper_at_bound else "found")
        interval.lower_at_bound = interval.lower_end == "at bound"
        interval.upper_at_bound = interval.upper_end == "at bound"
        interval.kind = kind
        interval.lower_mc_se = lower_mc_se
        interval.upper_mc_se = upper_mc_se
        return interval

    @property
    def lower(self):
        return self[0]

    @property
    def upper(self):
        return self[1]

    def __getnewargs__(self):
        # Pickled whole (to a process or a cluster's worker and back).
        return (self[0], self[1], self.lower_at_bound, self.upper_at_bound, self.kind,
                self.lower_mc_se, self.upper_mc_se, self.lower_end, self.upper_end)

    def as_dict(self):
        return {"kind": self.kind, "lower": self[0], "upper": self[1],
                "lower_at_bound": self.lower_at_bound,
                "upper_at_bound": self.upper_at_bound,
                "lower_end": self.lower_end, "upper_end": self.upper_end,
                "lower_mc_se": self.lower_mc_se, "upper_mc_se": self.upper_mc_se}

    def __repr__(self):
        return f"Interval({self[0]!r}, {self[1]!r})"


def _interval(c, kind):
    if not c.found:
        return None
    def mc_se(se):
        return None if math.isnan(se) else se
    return Interval(c.lower, c.upper, bool(c.lower_at_bound), bool(c.upper_at_bound), kind,
                    mc_se(c.lower_mc_se), mc_se(c.upper_mc_se),
                    end_state_name(c.lower_end), end_state_name(c.upper_end))


def end_state_name(state):
    """enum dogpop_end_state as the reports name it: "found", "at bound", ..."""
    return _analysis.text(_analysis.library().dogpop_end_state_name(state))


@dataclass(frozen=True)
class ParameterEstimate:
    """One parameter's line of the report, natural units."""
    unit: str                # "dogs" or "percent"
    role: str                # "estimated", "fixed", "not identified" or "per survey"
    estimate: float          # None when not identified
    se: float                # standard error from the observed information, or None
    interval: Interval       # at the result's level, or None
    on_bound: str            # "lower", "upper" or None
    bounds: tuple            # (lower, upper) the fit kept it in
    note: str


@dataclass(frozen=True)
class DerivedEstimate:
    """A quantity derived from the parameters, with its profile interval."""
    estimate: float          # None when it depends on what the data cannot tell
    interval: Interval       # None when nothing it depends on was estimated
    note: str
    unit: str = ""           # "dogs", "percent", or "" for a plain ratio
    label: str = ""          # what it is, in words


@dataclass(frozen=True)
class GoodnessOfFit:
    """Whether the street counts spread from survey to survey as the fitted
    model allows: the statistic, its chi-square degrees of freedom, the
    p-value and the test's name. A p-value below 0.05 says detection probably
    changed between surveys."""
    statistic: float
    df: int
    p_value: float
    method: str

    def as_dict(self):
        return {"statistic": self.statistic, "df": self.df, "p_value": self.p_value,
                "method": self.method}


@dataclass(frozen=True, repr=False)
class FitResult:
    """One zone's analysis; parameters are keyed "TDOG" .. "PSEEN" (found in
    any case) in natural units (dogs, percent). repr() is a one-line
    summary, summary() the command's table, to_records() and
    to_dataframe() the numbers as rows."""
    zone: str                # the zone's name, when it has one
    line: int                # the zone's line in its survey file, or None
    converged: bool
    status: str              # in plain words
    ifail: int               # the minimiser's status
    fitted: bool             # something was estimated
    log_likelihood: float    # None when nothing could be fitted
    aic: float
    estimated_parameters: int
    evaluations: int         # of the fit itself
    interval_evaluations: int  # of the profiles' search for the interval ends, and the calibration
    curve_evaluations: int   # of the profiles' further points, for curves
    interval_kind: str       # "profile", "calibrated", or None without intervals
    parameters: ParameterDict  # name -> ParameterEstimate
    derived: dict            # "total_dogs" .. -> DerivedEstimate
    warnings: tuple
    covariance: ParameterDict  # name -> name -> covariance, or None
    coverage_target: float   # percent of all dogs the zone was judged against
    coverage_against_target: str  # "below target", "above target" or "cannot tell"
    plain_warnings: tuple    # the warnings in plain words, as every front end words them
    level: float             # of the intervals: 0.95 for 95% intervals
    goodness_of_fit: GoodnessOfFit  # of the street counts; None where it cannot be tested
    goodness_of_fit_text: str  # the check in a plain sentence, tested or not
    seed: int                # calibrated intervals: the seed of their draws, else None
    replicates: int          # calibrated intervals: drawn zones behind each cut-off, else None
    # Where no marked dog was counted on the street (or none is unconfined):
    # a one-sided bound of total dogs from the street counts, and the
    # coverage of all dogs it allows at most; None elsewhere.
    total_dogs_at_least: float
    coverage_all_dogs_at_most: float
    mark_retention: float    # the known corrections the zone was fitted with: percent,
    marked_sighting_ratio: float  # and the ratio (100 and 1: none)
    # fit(..., sensitivity=True): for each pair of corrections, a dict as the
    # command's JSON gives it, with "text" in words; () otherwise.
    sensitivity: tuple
    # What each warning of the analysis is about, as data: dicts of kind,
    # parameter, derived, end and value, as the command's JSON gives them.
    warning_details: tuple = ()
    # The settings the survey file gave this zone alone, in words ("CUM fixed
    # at 30, mark retention 90%"); None for none.
    own_settings: str = None
    # The model the zone was fitted with ("base" or "survey-detection"), the
    # AIC of each model fitted (None for one not fitted) and, in the
    # survey-detection model, each street survey's own chance of seeing a
    # dog as dicts of estimate and on_bound; else None.
    model: str = "base"
    model_text: str = ""  # the model and both AICs in words, as the command's table says them
    aic_base: float = None
    aic_survey_detection: float = None
    survey_pseen_percent: tuple = None
    # (zone, fit()'s keywords) it was fitted with, for conf_int at another level
    refit: tuple = field(default=None, compare=False)

    def __repr__(self):
        def shown(name, unit, decimals):
            q = self.parameters[name] if name in self.parameters else self.derived[name]
            if q.estimate is None:
                return f"{name} unknown"
            text = f"{name} {q.estimate:.{decimals}f}{unit}"
            if q.interval is not None:
                text += f" ({q.interval.lower:.{decimals}f}..{q.interval.upper:.{decimals}f})"
            return text
        zone = "" if self.zone is None else f" {self.zone!r}"
        return (f"<FitResult{zone}: {self.status}; {shown('TDOG', ' dogs', 1)}, "
                f"{shown('total_dogs', ' dogs', 1)}, {shown('coverage_all_dogs', ' %', 2)}; "
                f"{tables.level_percent(self.level)} intervals>")

    def summary(self):
        """The zone's block of the table `dogpop fit` prints."""
        return tables.table(self)

    def _repr_html_(self):
        return html_tables.fit_html(self)

    # The names statsmodels users reach for first: over the estimated
    # parameters, as pandas Series and DataFrame when pandas is installed.
    @property
    def params(self):
        """The estimated parameters' estimates."""
        return _series({n: self.parameters[n].estimate for n in self.free}, "params")

    @property
    def bse(self):
        """The estimated parameters' standard errors (None or NaN where
        there is none: a parameter on its bound)."""
        return _series({n: self.parameters[n].se for n in self.free}, "bse")

    def conf_int(self, alpha=None):
        """The estimated parameters' intervals, (lower, upper) rows, at level
        1 - alpha: the fit's own level by default; another level fits the
        zone again with the same settings."""
        result = self
        if alpha is not None:
            level = 1 - alpha
            if level != self.level:
                if self.refit is None:
                    raise ValueError("alpha: this result keeps no settings to fit the zone "
                                     "again at another level")
                zone, settings = self.refit
                from dogpop.model import fit
                result = fit(zone, **{**settings, "level": level})
        rows = {n: tuple(result.parameters[n].interval or (None, None)) for n in result.free}
        try:
            import pandas
        except ImportError:
            return ParameterDict(rows)
        return pandas.DataFrame.from_dict(rows, orient="index", columns=[0, 1], dtype=float)

    def to_records(self):
        """One dict per parameter and derived quantity: zone, line, quantity,
        kind, unit, role, estimate, se, lower, upper, lower_at_bound,
        upper_at_bound, level."""
        return tables.records(self)

    def to_dataframe(self, shape="long"):
        """to_records() as a pandas DataFrame ("long"), or one row ("wide")."""
        return tables.dataframe([self], shape)

    @property
    def estimates(self):
        return ParameterDict((n, p.estimate) for n, p in self.parameters.items())

    @property
    def standard_errors(self):
        return ParameterDict((n, p.se) for n, p in self.parameters.items())

    @property
    def intervals(self):
        return ParameterDict((n, p.interval) for n, p in self.parameters.items())

    @property
    def roles(self):
        return ParameterDict((n, p.role) for n, p in self.parameters.items())

    @property
    def on_bound(self):
        return ParameterDict((n, p.on_bound) for n, p in self.parameters.items())

    @property
    def notes(self):
        return ParameterDict((n, p.note) for n, p in self.parameters.items())

    @property
    def free(self):
        """The estimated parameters."""
        return tuple(n for n, p in self.parameters.items() if p.role == "estimated")

    @property
    def loglik(self):
        return self.log_likelihood

    @property
    def minimum(self):
        """The negative log-likelihood, the minimiser's objective."""
        return None if self.log_likelihood is None else -self.log_likelihood

    @property
    def message(self):
        return self.status

    def as_dict(self):
        """The zone's object of `dogpop fit --json`."""
        def interval(i):
            return None if i is None else i.as_dict()
        out = {}
        if self.zone is not None:
            out["zone"] = self.zone
        if self.line is not None:
            out["line"] = self.line
        out.update({
            "converged": self.converged, "status": self.status, "ifail": self.ifail,
            "log_likelihood": self.log_likelihood, "aic": self.aic,
            "model": self.model, "aic_base": self.aic_base,
            "aic_survey_detection": self.aic_survey_detection,
            "survey_pseen_percent": (None if self.survey_pseen_percent is None
                                     else [dict(s) for s in self.survey_pseen_percent]),
            "estimated_parameters": self.estimated_parameters,
            "evaluations": {"fit": self.evaluations, "intervals": self.interval_evaluations,
                            "curves": self.curve_evaluations},
            "parameters": {n: {"unit": p.unit, "role": p.role, "estimate": p.estimate,
                               "se": p.se, "interval": interval(p.interval),
                               "on_bound": p.on_bound, "bounds": list(p.bounds),
                               "note": p.note}
                           for n, p in self.parameters.items()},
            "derived": {n: {"estimate": d.estimate, "interval": interval(d.interval),
                            "note": d.note}
                        for n, d in self.derived.items()},
            "coverage_against_target": self.coverage_against_target,
            "goodness_of_fit": (None if self.goodness_of_fit is None
                                else self.goodness_of_fit.as_dict()),
            "mark_retention_percent": self.mark_retention,
            "marked_sighting_ratio": self.marked_sighting_ratio,
            "own_settings": self.own_settings,
            "sensitivity": ([{k: v for k, v in row.items() if k != "text"} for row in self.sensitivity]
                            if self.sensitivity else None),
            "total_dogs_at_least": self.total_dogs_at_least,
            "coverage_all_dogs_at_most": self.coverage_all_dogs_at_most,
            "warnings": list(self.warnings),
            "warning_details": [dict(w) for w in self.warning_details],
            "plain_warnings": list(self.plain_warnings),
        })
        return out


def _series(values, name):
    try:
        import pandas
    except ImportError:
        return ParameterDict(values)
    return pandas.Series(values, name=name, dtype=float)


END_NAMES = {0: None, 1: "lower", 2: "upper"}  # enum dogpop_end


def _warning_detail(w):
    library = _analysis.library()
    kind = library.dogpop_warning_kind_name(w.kind)
    return {"kind": None if kind is None else kind.decode("utf-8"),
            "parameter": None if w.parameter < 0 else names()[w.parameter],
            "derived": None if w.derived < 0 else derived_names()[w.derived],
            "end": END_NAMES.get(w.end), "value": w.value}


def _sensitivity_row(row, kind):
    def derived(d):
        interval = _interval(d.interval, "profile")
        return {"estimate": d.value if d.has_value else None,
                "interval": None if interval is None else interval.as_dict()}
    return {"mark_retention_percent": row.mark_retention,
            "marked_sighting_ratio": row.marked_sighting_ratio,
            "converged": bool(row.converged), "total_dogs": derived(row.total_dogs),
            "coverage_all_dogs": derived(row.coverage_all_dogs),
            "coverage_against_target": _analysis.text(
                _analysis.library().dogpop_verdict_text(row.coverage_verdict)),
            "text": _analysis.text(row.text)}


def fit_result(c, zone=None, line=None, refit=None):
    """A FitResult from a filled dogpop_result."""
    text = _analysis.text
    kind = _analysis.INTERVAL_KINDS.get(c.interval_kind)
    g = c.goodness_of_fit
    parameters = ParameterDict()
    unit = units()
    for p, name in enumerate(names()):
        r = c.parameter[p]
        parameters[name] = ParameterEstimate(
            unit=unit[name], role=ROLE_NAMES[r.role],
            estimate=None if r.role == _analysis.NOT_IDENTIFIED else r.value,
            se=r.se if r.has_se else None, interval=_interval(r.interval, kind),
            on_bound=ON_BOUND_NAMES[r.on_bound], bounds=(r.lower_bound, r.upper_bound),
            note=text(r.note))
    derived = {name: DerivedEstimate(estimate=c.derived[d].value if c.derived[d].has_value
                                     else None,
                                     interval=_interval(c.derived[d].interval, kind),
                                     note=text(c.derived[d].note),
                                     unit=descriptions()[name].unit,
                                     label=descriptions()[name].label)
               for d, name in enumerate(derived_names())}
    covariance = None
    if c.has_covariance:
        covariance = ParameterDict(
            (a, ParameterDict((b, c.covariance[i][j]) for j, b in enumerate(names())))
            for i, a in enumerate(names()))
    # How to fix a parameter the data cannot tell, in this package's terms.
    unknown = tuple(f"{name} cannot be estimated ({p.note}): fix it with "
                    f"fixed={{'{name.lower()}': VALUE}}"
                    for name, p in parameters.items() if p.role == "not identified")
    warnings = unknown + tuple(text(c.warning[i]) for i in range(min(c.warning_count,
                                                                     _analysis.MAX_WARNINGS)))
    return FitResult(
        zone=zone, line=line, converged=bool(c.converged), status=text(c.status),
        ifail=c.ifail, fitted=bool(c.fitted),
        log_likelihood=c.log_likelihood if c.fitted or c.estimated == 0 else None,
        aic=c.aic, estimated_parameters=c.estimated, evaluations=c.evaluations,
        interval_evaluations=c.interval_evaluations, curve_evaluations=c.curve_evaluations,
        interval_kind=kind, parameters=parameters,
        derived=derived, warnings=warnings, covariance=covariance,
        coverage_target=c.coverage_target,
        coverage_against_target=text(_analysis.library().dogpop_verdict_text(c.coverage_verdict)),
        plain_warnings=tuple(text(c.plain_warning[i])
                             for i in range(min(c.plain_warning_count, _analysis.MAX_WARNINGS))),
        level=c.level,
        goodness_of_fit=(GoodnessOfFit(statistic=g.statistic, df=g.df, p_value=g.p_value,
                                       method=text(g.method)) if g.tested else None),
        goodness_of_fit_text=text(g.text),
        seed=c.seed if kind == "calibrated" else None,
        replicates=c.replicates if kind == "calibrated" else None,
        total_dogs_at_least=c.total_dogs_at_least if c.has_street_bound else None,
        coverage_all_dogs_at_most=c.coverage_all_dogs_at_most if c.has_street_bound else None,
        mark_retention=c.mark_retention, marked_sighting_ratio=c.marked_sighting_ratio,
        warning_details=tuple(_warning_detail(c.warning_detail[i])
                              for i in range(min(c.warning_count, _analysis.MAX_WARNINGS))),
        sensitivity=tuple(_sensitivity_row(c.sensitivity[i], kind)
                          for i in range(min(c.sensitivity_count, _analysis.SENSITIVITY_ROWS))),
        model=text(_analysis.library().dogpop_model_name(c.model)), model_text=text(c.model_text),
        aic_base=c.aic_base if c.has_aic_base else None,
        aic_survey_detection=c.aic_survey_detection if c.has_aic_survey_detection else None,
        survey_pseen_percent=(tuple(
            {"estimate": s.pseen,
             "on_bound": {_analysis.ON_LOWER: "lower", _analysis.ON_UPPER: "upper"}.get(
                 s.pseen_on_bound)}
            for s in c.street[:min(c.street_count, _analysis.MAX_SURVEYS)])
            if c.model == _analysis.MODEL_SURVEY_DETECTION else None),
        refit=refit)


class FitResults(dict):
    """fit_file()'s results: {zone name: FitResult} in the file's order, with
    the same summaries of all zones."""

    def __repr__(self):
        converged = sum(r.converged for r in self.values())
        return f"<FitResults: {len(self)} zones, {converged} converged>"

    def summary(self):
        """The table `dogpop fit FILE` prints."""
        return "\n".join(r.summary() for r in self.values())

    def _repr_html_(self):
        return html_tables.fits_html(self)

    def to_records(self):
        """Every zone's records (FitResult.to_records), zone after zone."""
        return [row for r in self.values() for row in r.to_records()]

    def to_dataframe(self, shape="long"):
        """A pandas DataFrame: "long", one row per zone and quantity; "wide",
        one row per zone, as the command's CSV report."""
        return tables.dataframe(list(self.values()), shape)
