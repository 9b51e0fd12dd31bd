"""What a notebook shows for a FitResult and for FitResults: HTML tables of
the numbers the command's table gives, every text escaped."""

from html import escape

from dogpop import tables
from dogpop.parameters import descriptions

# A notebook shows the first zones of a large set; the rest are a frame away.
SHOWN_ZONES = 60


def _number(value, decimals):
    return "" if value is None else escape(tables._plain(value, decimals))


def _interval(interval, decimals):
    if interval is None:
        return ""
    return f"{_number(interval.lower, decimals)} &ndash; {_number(interval.upper, decimals)}"


def _rows(cells):
    return "".join("<tr>" + "".join(f"<td>{c}</td>" for c in row) + "</tr>" for row in cells)


def _table(heads, cells):
    head = "".join(f"<th>{escape(h)}</th>" for h in heads)
    return f"<table><thead><tr>{head}</tr></thead><tbody>{_rows(cells)}</tbody></table>"


def fit_html(result):
    described = descriptions()
    level = tables.level_percent(result.level)
    kind = result.interval_kind or "profile"
    name = "" if result.zone is None else f"<b>{escape(result.zone)}</b>: "
    out = [f"<div><p>{name}{escape(result.status)}; {escape(tables.verdict_text(result))}</p>"]
    parameters = [(escape(n), escape(p.unit), _number(p.estimate, described[n].decimals),
                   _number(p.se, described[n].decimals),
                   _interval(p.interval, described[n].decimals), escape(tables.parameter_flag(p)))
                  for n, p in result.parameters.items()]
    out.append(_table(["parameter", "unit", "estimate", "std. error", f"{level} {kind} interval",
                       ""], parameters))
    derived = [(escape(described[n].label), escape(d.unit),
                _number(d.estimate, described[n].decimals),
                _interval(d.interval, described[n].decimals), escape(tables.derived_flag(d)))
               for n, d in result.derived.items()]
    out.append(_table(["derived", "unit", "estimate", f"{level} {kind} interval", ""], derived))
    out += [f"<p>warning: {escape(w)}</p>" for w in result.warnings]
    return "".join(out) + "</div>"


def fits_html(results):
    fits = list(results.values())
    verdicts = [r.coverage_against_target for r in fits]
    counts = ", ".join(f"{verdicts.count(v)} {v}"
                       for v in ("below target", "above target", "cannot tell"))
    out = [f"<div><p>{len(fits)} zones, {sum(r.converged for r in fits)} converged; "
           f"{escape(counts)}</p>"]
    rows = []
    for r in fits[:SHOWN_ZONES]:
        total, coverage = r.derived["total_dogs"], r.derived["coverage_all_dogs"]
        more = r.derived.get("dogs_to_vaccinate")
        rows.append((escape(tables.shown(r.zone or "")), escape(r.status),
                     _number(total.estimate, 1), _interval(total.interval, 1),
                     _number(coverage.estimate, 2), _interval(coverage.interval, 2),
                     escape(r.coverage_against_target),
                     "" if more is None else _number(more.estimate, 0)))
    out.append(_table(["zone", "status", "total dogs", "interval", "coverage of all dogs (%)",
                       "interval", "against target", "dogs still to vaccinate"], rows))
    if len(fits) > SHOWN_ZONES:
        out.append(f"<p>and {len(fits) - SHOWN_ZONES} more zones: to_dataframe('wide') has "
                   "every one</p>")
    return "".join(out) + "</div>"
