"""FitResult and fit_file()'s results as people and data frames read them:
the dogpop command's table, records of one quantity each, pandas frames."""

import math

from dogpop.parameters import descriptions, result_columns

# A unit as the command's table writes it after a value or a name.
_UNIT_AFTER_VALUE = {"dogs": "dogs", "percent": "%", "": ""}

# Coverage against the target to a tenth of a point, as the command says it.
_POINT_DECIMALS = 1


def hidden(code):
    """Controls, and the characters that draw nothing yet change what is
    shown around them (bidirectional controls, separators, zero-width ones):
    the analysis layer's dogpop_is_hidden_character, which a test holds
    this copy to."""
    return (code < 0x20 or code == 0x7F or 0x80 <= code < 0xA0
            or code in (0x061C, 0x180E, 0xFEFF) or 0x200B <= code <= 0x200F
            or 0x2028 <= code <= 0x202E or 0x2060 <= code <= 0x2064
            or 0x2066 <= code <= 0x206F or 0xFFF9 <= code <= 0xFFFB)


def shown(text):
    """`text` with control and invisible format characters escaped as the
    command shows them, so a name cannot forge or turn a line of the table."""
    out = []
    for c in text:
        code = ord(c)
        if hidden(code):
            out.append(f"\\x{code:02x}" if code < 0x80 else f"\\u{code:04x}")
        else:
            out.append(c)
    return "".join(out)


def _pad(text, width, right=True):
    return text.rjust(width) if right else text.ljust(width)


def _fixed(value, decimals):
    return f"{0.0 if abs(value) < 0.5e-9 else value:.{decimals}f}"


def _plain(value, decimals):
    return f"{value:.{decimals}f}"


def _interval_text(interval, decimals):
    return f"{interval.lower:.{decimals}f} .. {interval.upper:.{decimals}f}"


def _label_with_unit(description):
    unit = _UNIT_AFTER_VALUE[description.unit]
    return description.label + ("" if unit in ("", "dogs") else f" ({unit})")


def _open_ends(interval):
    """What an interval's ends are, in the command's words; "" when both were found."""
    if interval.lower_end == interval.upper_end == "at bound":
        return "both ends are bounds"
    words = {"at bound": "end is the bound", "not found": "end not found",
             "not searched": "end not searched"}
    return "; ".join(f"{side} {words[state]}"
                     for side, state in (("lower", interval.lower_end), ("upper", interval.upper_end))
                     if state in words)


def level_percent(level):
    """0.95 -> "95%", as the reports name a level."""
    return f"{100 * level:.4g}%"


def verdict_text(result):
    """The zone against the coverage target in one sentence, as the command
    says it."""
    target = f"{_fixed(result.coverage_target, 0)}% target"
    coverage = result.derived["coverage_all_dogs"]
    if not result.converged:
        return f"cannot tell against the {target}: the fit did not converge"
    if coverage.estimate is None and result.total_dogs_at_least is not None:
        bound = (f"coverage at most {_fixed(result.coverage_all_dogs_at_most, _POINT_DECIMALS)}%, "
                 f"total dogs at least {_fixed(result.total_dogs_at_least, 0)}")
        if result.coverage_against_target == "below target":
            return f"below the {target}: {bound}"
        return f"cannot tell against the {target}: {bound}"
    if coverage.estimate is None:
        return f"cannot tell against the {target}: coverage {coverage.note}"
    gap = result.coverage_target - coverage.estimate
    points = f"{_fixed(abs(gap), _POINT_DECIMALS)} percentage points"
    if result.coverage_against_target == "below target":
        out = f"below the {target} by {points}"
    elif result.coverage_against_target == "above target":
        out = f"above the {target} by {points}"
    else:
        out = (f"cannot tell against the {target}: "
               + ("the interval reaches it" if coverage.interval is not None else "no interval")
               + f"; the estimate is {points}" + (" below" if gap > 0 else " above"))
    out += f" (coverage {_fixed(coverage.estimate, _POINT_DECIMALS)}%"
    if coverage.interval is not None:
        out += (f", {level_percent(result.level)} interval "
                f"{_fixed(coverage.interval.lower, _POINT_DECIMALS)} to "
                f"{_fixed(coverage.interval.upper, _POINT_DECIMALS)}%")
    out += ")"
    more = result.derived.get("dogs_to_vaccinate")
    if more is not None and more.estimate is not None and more.estimate > 0:
        out += f"; about {_fixed(more.estimate, 0)} more dogs to vaccinate"
        if more.interval is not None:
            out += f" ({_fixed(more.interval.lower, 0)} to {_fixed(more.interval.upper, 0)})"
    return out


def table(result):
    """One zone's block of the table `dogpop fit` prints."""
    header = "Zone"
    if result.zone is not None:
        header += f' "{shown(result.zone)}"'
    if result.line is not None:
        header += f" (line {result.line})"
    out = [f"{header}: {result.status}"]
    if result.fitted:
        out.append(f"  log-likelihood {result.log_likelihood:.4f}   AIC {result.aic:.2f}   "
                   f"{result.estimated_parameters} estimated   {result.evaluations} evaluations "
                   f"({result.interval_evaluations} more for intervals)")
    else:
        out.append(f"  log-likelihood {result.log_likelihood or 0.0:.4f}")
    if result.model_text:
        out.append(f"  {result.model_text}")
    level = level_percent(result.level)
    described = descriptions()
    out += ["", f"  parameter    estimate  std. error    {level} profile interval"]
    for name, p in result.parameters.items():
        line = "  " + _pad(f"{name} {_UNIT_AFTER_VALUE[p.unit]}", 11, right=False)
        decimals = described[name].decimals
        if p.role == "not identified":
            out.append(line + _pad("-", 10) + "  not identified: " + p.note)
            continue
        line += _pad(_plain(p.estimate, decimals), 10)
        if p.role == "fixed":
            out.append(line + "  fixed")
            continue
        line += _pad("-" if p.se is None else _plain(p.se, decimals), 12)
        if p.interval is not None:
            line += "  " + _pad(_interval_text(p.interval, decimals), 22)
        flags = (f"on {p.on_bound} bound" if p.on_bound
                 else _open_ends(p.interval) if p.interval is not None else "")
        out.append(line + ("  " + flags if flags else ""))
    out += ["", f"  derived                          estimate    {level} profile interval"]
    for name, d in result.derived.items():
        line = "  " + _pad(_label_with_unit(described[name]), 30, right=False)
        decimals = described[name].decimals
        if d.estimate is None:
            out.append(line + _pad("-", 10) + "  " + d.note)
            continue
        line += _pad(_plain(d.estimate, decimals), 10)
        if d.interval is not None:
            line += "  " + _pad(_interval_text(d.interval, decimals), 22)
            ends = _open_ends(d.interval)
            if ends:
                line += "  " + ends
        out.append(line)
    out += ["", f"  coverage: {verdict_text(result)}"]
    g = result.goodness_of_fit
    figures = "" if g is None else f"D = {g.statistic:.2f} on {g.df} df ({g.method}); "
    out.append(f"  fit of the street counts: {figures}{result.goodness_of_fit_text}")
    if result.mark_retention != 100 or result.marked_sighting_ratio != 1:
        out.append(f"  known corrections: mark retention {result.mark_retention:g}%, "
                   f"marked sighting ratio {result.marked_sighting_ratio:g}")
    if result.sensitivity:
        out.append("  sensitivity to known corrections:")
        out += [f"    {row['text']}" for row in result.sensitivity]
    out += [f"  warning: {w}" for w in result.warnings]
    return "\n".join(out) + "\n"


def parameter_flag(p):
    """A parameter's flag as the command's CSV report gives it: its role when
    not estimated, its bound when on one, else where its interval is open."""
    if p.role != "estimated":
        return p.role
    if p.on_bound:
        return f"on {p.on_bound} bound"
    return _open_ends(p.interval) if p.interval is not None else ""


def derived_flag(d):
    """A derived quantity's flag as the CSV gives it: why it has no estimate,
    else where its interval is open."""
    if d.estimate is None:
        return d.note
    return _open_ends(d.interval) if d.interval is not None else ""


def records(result):
    """One dict per parameter and derived quantity of one zone."""
    out = []
    for name, p in result.parameters.items():
        out.append(_record(result, name, "parameter", p.unit, p.role, p.estimate, p.se,
                           p.interval, p.on_bound, parameter_flag(p)))
    for name, d in result.derived.items():
        out.append(_record(result, name, "derived", d.unit, "derived", d.estimate, None,
                           d.interval, None, derived_flag(d)))
    return out


def _record(result, quantity, kind, unit, role, estimate, se, interval, on_bound, flag):
    return {"zone": result.zone, "line": result.line, "quantity": quantity, "kind": kind,
            "unit": unit, "role": role, "estimate": estimate, "se": se,
            "lower": None if interval is None else interval.lower,
            "upper": None if interval is None else interval.upper,
            "lower_at_bound": None if interval is None else interval.lower_at_bound,
            "upper_at_bound": None if interval is None else interval.upper_at_bound,
            "on_bound": on_bound, "flag": flag, "level": result.level,
            "coverage_against_target": result.coverage_against_target}


def _lower(interval):
    return None if interval is None else interval.lower


def _upper(interval):
    return None if interval is None else interval.upper


def _mc_errors(name, interval):
    """The Monte Carlo errors of a calibrated interval's ends (None for
    profile ends and where an end has none)."""
    def finite(se):
        return se if se is not None and math.isfinite(se) else None
    return {f"{name}_lower_mc_se": None if interval is None else finite(interval.lower_mc_se),
            f"{name}_upper_mc_se": None if interval is None else finite(interval.upper_mc_se)}


def _end_states(name, interval):
    """What each end of an interval is; "not searched" without an interval."""
    return {f"{name}_lower_end": "not searched" if interval is None else interval.lower_end,
            f"{name}_upper_end": "not searched" if interval is None else interval.upper_end}


def wide_record(result):
    """One dict for a zone: the results table's columns, named and ordered as
    the analysis layer lists them for the command's CSV report (numbers as
    numbers, None where the CSV leaves a cell empty)."""
    values = {"zone": result.zone, "line": result.line, "converged": result.converged,
              "status": result.status, "log_likelihood": result.log_likelihood,
              "aic": result.aic if result.fitted else None,
              "estimated": result.estimated_parameters, "evaluations": result.evaluations,
              "interval_evaluations": result.interval_evaluations,
              "intervals": result.interval_kind,
              "coverage_target_percent": result.coverage_target,
              "coverage_against_target": result.coverage_against_target,
              "total_dogs_at_least": result.total_dogs_at_least,
              "coverage_all_dogs_at_most": result.coverage_all_dogs_at_most,
              "mark_retention": result.mark_retention,
              "marked_sighting_ratio": result.marked_sighting_ratio,
              "sensitivity": "; ".join(row["text"] for row in result.sensitivity) or None}
    values.update({"model": result.model, "aic_base": result.aic_base,
                   "aic_survey_detection": result.aic_survey_detection})
    values.update({"seed": result.seed, "replicates": result.replicates,
                   "warnings": " | ".join(result.plain_warnings)})
    gof = result.goodness_of_fit
    values.update({"gof_statistic": None if gof is None else gof.statistic,
                   "gof_df": None if gof is None else gof.df,
                   "gof_p_value": None if gof is None else gof.p_value})
    for name, p in result.parameters.items():
        values.update({name: p.estimate, f"{name}_se": p.se, f"{name}_lower": _lower(p.interval),
                       f"{name}_upper": _upper(p.interval), f"{name}_flag": parameter_flag(p)})
        values.update(_mc_errors(name, p.interval))
        values.update(_end_states(name, p.interval))
    for name, d in result.derived.items():
        values.update({name: d.estimate, f"{name}_lower": _lower(d.interval),
                       f"{name}_upper": _upper(d.interval), f"{name}_flag": derived_flag(d)})
        values.update(_mc_errors(name, d.interval))
        values.update(_end_states(name, d.interval))
    missing = [c for c in result_columns() if c not in values]
    if missing:
        raise RuntimeError("this package gives no value for the results table's column(s) "
                           + ", ".join(missing) + ": install matching versions")
    return {c: values[c] for c in result_columns()}


def dataframe(results, shape):
    """A pandas DataFrame of FitResults: "long", one row per zone and
    quantity, or "wide", one row per zone."""
    if shape not in ("long", "wide"):
        raise ValueError(f"shape: {shape!r} is neither 'long' nor 'wide'")
    try:
        import pandas
    except ImportError:
        raise ImportError("to_dataframe() needs pandas (Debian: python3-pandas); "
                          "to_records() gives the same rows without it") from None
    if shape == "long":
        rows = [r for result in results for r in records(result)]
    else:
        rows = [wide_record(result) for result in results]
    return pandas.DataFrame.from_records(rows)
