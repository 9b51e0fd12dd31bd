# Fits, standard errors, profile intervals and derived quantities of one
# zone, all from the analysis layer: this file only names and arranges them.

.roles <- c("estimated", "fixed", "not identified", "per survey")
.bounds <- c(NA, "lower", "upper")

# How one zone would be fitted: each parameter's role, start, bounds and
# scale (natural units), with the user's settings applied.
# Given a survey design (a list of the design file's tables) in place of a
# zone, the plan of the surveys: dogpop_plan_surveys().
dogpop_plan <- function(zone, fixed = NULL, start = NULL, bounds = NULL, scales = NULL, ...) {
  if (is.list(zone) && !inherits(zone, "dogpop_zone") && "population" %in% names(zone)) {
    return(dogpop_plan_surveys(zone, ...))
  }
  c_zone <- .zone_counts(zone)
  s <- .settings(fixed, start, bounds, scales)
  plan <- .Call(C_dogpop_r_plan, c_zone$counts, c_zone$k, c_zone$m, s$given, s$values)
  if (!is.null(plan$problems)) .raise_problems(plan$problems)
  data.frame(role = .roles[plan$role + 1], start = plan$start, lower = plan$lower,
             upper = plan$upper, scale = plan$scale,
             why_not_identified = plan$why_not_identified,
             row.names = .names()$parameters, stringsAsFactors = FALSE)
}

# The starts, bounds and scales a fit uses when it is given none.
dogpop_default_settings <- function(zone) dogpop_plan(zone)

# The scale a fit gives a parameter that starts at `start` when no scale is
# set: read from the analysis layer's plan, whose policy it is, as SDOG's
# scale in a plan that starts SDOG there (SDOG alone takes every start from
# 0 up; a start below 0 is scaled as 0 is). One zone serves every start.
dogpop_default_scale <- function(start) {
  if (anyNA(start)) .refuse("start", "is NA")
  if (!is.numeric(start) || is.factor(start)) .refuse("start", "must be numeric")
  if (any(!is.finite(start))) .refuse("start", "must hold finite numbers")
  zone <- dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8, k = c(25, 30), m = c(5, 7))
  vapply(start, function(x) {
    at <- max(x, 0)
    # An upper bound at the start lets any positive start in.
    bounds <- if (at > 0) list(SDOG = c(NA, at)) else NULL
    plan <- tryCatch(dogpop_plan(zone, start = c(SDOG = at), bounds = bounds),
                     dogpop_refused = function(e) {
                       .refuse("start", sprintf("%s has no usable scale (%s)", format(x), conditionMessage(e)))
                     })
    plan["SDOG", "scale"]
  }, 0)
}

.interval_frame <- function(i) {
  data.frame(lower = i$lower, upper = i$upper, lower_at_bound = i$lower_at_bound & i$found,
             upper_at_bound = i$upper_at_bound & i$found,
             lower_mc_se = i$lower_mc_se, upper_mc_se = i$upper_mc_se,
             lower_end = i$lower_end, upper_end = i$upper_end, stringsAsFactors = FALSE)
}

# `free`, when given, names exactly the parameters not fixed: the analysis
# layer decides which of them it can estimate.
.check_free <- function(free, fixed) {
  if (is.null(free)) return(invisible())
  if (is.list(free)) {
    if (!all(vapply(free, function(key) (is.character(key) || is.numeric(key)) && length(key) == 1, TRUE))) {
      .refuse("free", "must name parameters, as in c(\"TDOG\", \"PSEEN\") or c(1, 6)")
    }
    free <- unlist(free)
  }
  if (!(is.character(free) || is.numeric(free) || is.factor(free))) {
    .refuse("free", "must name parameters, as in c(\"TDOG\", \"PSEEN\") or c(1, 6)")
  }
  parameters <- .names()$parameters
  chosen <- .parameter_numbers(free, "free")
  both <- intersect(chosen, which(fixed))
  if (length(both)) {
    .refuse("free", sprintf("%s cannot be both free and fixed", paste(parameters[both], collapse = ", ")))
  }
  unset <- setdiff(seq_along(parameters), c(chosen, which(fixed)))
  if (length(unset)) {
    .refuse("free", sprintf("%s neither free nor fixed: give a value in fixed",
                            paste(parameters[unset], collapse = ", ")))
  }
}

# Whether the library traces the fit's first evaluations. `counter` is the
# evaluation counter older scripts started themselves: when given, it decides
# as the counter did (the library traces an evaluation that leaves it below
# traced_below), whatever `trace` says.
.trace_shown <- function(trace, counter) {
  trace <- .flag(trace, "trace")
  if (is.null(counter)) return(trace)
  if (!is.numeric(counter) || is.factor(counter) || length(counter) != 1) {
    .refuse("counter", "must be one whole number")
  }
  if (is.na(counter)) .refuse("counter", "is NA")
  if (!is.finite(counter) || counter != floor(counter)) .refuse("counter", "must be one whole number")
  if (counter < .INT_MIN || counter > .INT_MAX) .refuse("counter", "is outside the 32-bit integer range")
  counter + 1 < .names()$traced_below
}

# A number for the level of the intervals; whether it is a usable level is the
# analysis layer's check.
.level <- function(level) {
  if (!is.numeric(level) || is.factor(level) || length(level) != 1) .refuse("level", "must be one number, as 0.95")
  as.double(level)
}

dogpop_fit <- function(zone, fixed = NULL, free = NULL, start = NULL, bounds = NULL, scales = NULL,
                       trace = FALSE, counter = NULL, intervals = TRUE,
                       coverage_target = NULL, seed = NULL, level = 0.95, curves = FALSE,
                       replicates = NULL, mark_retention = NULL, marked_sighting_ratio = NULL,
                       sensitivity = FALSE, model = NULL) {
  c_zone <- .zone_counts(zone)
  s <- .settings(fixed, start, bounds, scales)
  .check_free(free, s$given[, 1])
  shown <- .trace_shown(trace, counter)
  r <- .Call(C_dogpop_r_analyse, c_zone$counts, c_zone$k, c_zone$m, s$given, s$values,
             .interval_kind(intervals), .seed(seed), shown, .coverage_target(coverage_target),
             .level(level), .flag(curves, "curves"), .replicates(replicates),
             .correction(mark_retention, "mark_retention"),
             .correction(marked_sighting_ratio, "marked_sighting_ratio"),
             .flag(sensitivity, "sensitivity"), .model(model))
  if (!is.null(r$problems)) .raise_problems(r$problems)
  .fit_object(r, zone, curves,
              list(fixed = fixed, start = start, bounds = bounds, scales = scales,
                   intervals = if (isFALSE(intervals)) TRUE else intervals, seed = seed,
                   replicates = replicates,
                   coverage_target = coverage_target, mark_retention = mark_retention,
                   marked_sighting_ratio = marked_sighting_ratio, model = model))
}

# The fit of `zone` from the analysis layer's result `r`; `settings` are
# what confint() and plot() need to profile the zone again.
.fit_object <- function(r, zone, curves, settings) {
  names <- .names()
  p <- r$parameters
  role <- .roles[p$role + 1]
  parameters <- data.frame(role = role, unit = names$units,
                           estimate = ifelse(role == "not identified", NA_real_, p$value),
                           se = p$se, .interval_frame(p$interval),
                           on_bound = .bounds[p$on_bound + 1], bound_lower = p$lower_bound,
                           bound_upper = p$upper_bound, note = p$note,
                           row.names = names$parameters, stringsAsFactors = FALSE)
  d <- r$derived
  derived <- data.frame(estimate = d$value, .interval_frame(d$interval), note = d$note,
                        unit = names$derived_descriptions$unit,
                        label = names$derived_descriptions$label,
                        row.names = names$derived, stringsAsFactors = FALSE)
  covariance <- r$covariance
  if (!is.null(covariance)) dimnames(covariance) <- list(names$parameters, names$parameters)
  street <- as.data.frame(r$street)
  names(street) <- c("unmarked", "unmarked_expected", "unmarked_sd", "marked", "marked_expected",
                     "marked_sd")
  structure(list(
    estimates = setNames(parameters$estimate, names$parameters),
    parameters = parameters,
    derived = derived,
    covariance = covariance,
    converged = r$converged,
    status = r$status,
    ifail = r$ifail,
    fitted = r$fitted,
    log_likelihood = r$log_likelihood,
    aic = r$aic,
    model = r$model,
    aic_base = r$aic_base,
    aic_survey_detection = r$aic_survey_detection,
    estimated = r$estimated,
    evaluations = r$evaluations,
    interval_evaluations = r$interval_evaluations,
    intervals = c(NA_character_, "profile", "calibrated")[r$interval_kind + 1],
    # How to fix a parameter the data cannot tell, in this package's terms.
    warnings = c(sprintf("%s cannot be estimated (%s): fix it with fixed = c(%s = VALUE)",
                         names$parameters[role == "not identified"],
                         p$note[role == "not identified"],
                         names$parameters[role == "not identified"]),
                 r$warnings),
    street = street,
    coverage_target = r$coverage_target,
    coverage_against_target = r$coverage_against_target,
    plain_warnings = r$plain_warnings,
    level = r$level,
    profile_drop = r$profile_drop,
    goodness_of_fit = r$goodness_of_fit,
    goodness_of_fit_text = r$goodness_of_fit_text,
    # What reruns calibrated intervals' draws; NA for other kinds.
    seed = if (identical(r$interval_kind, 2L)) r$seed else NA_real_,
    replicates = if (identical(r$interval_kind, 2L)) r$replicates else NA_integer_,
    mark_retention = r$mark_retention,
    marked_sighting_ratio = r$marked_sighting_ratio,
    sensitivity = if (length(r$sensitivity$text)) as.data.frame(r$sensitivity, stringsAsFactors = FALSE) else NULL,
    total_dogs_at_least = r$total_dogs_at_least,
    coverage_all_dogs_at_most = r$coverage_all_dogs_at_most,
    curves = if (curves) lapply(r$curves, as.data.frame) else NULL,
    zone = zone,
    settings = settings),
    class = "dogpop_fit")
}

.estimated <- function(object) rownames(object$parameters)[object$parameters$role == "estimated"]

coef.dogpop_fit <- function(object, ...) object$estimates[.estimated(object)]

# Over the estimated parameters; NA for one on its bound, where the observed
# information says nothing of its spread.
vcov.dogpop_fit <- function(object, ...) {
  which <- .estimated(object)
  out <- matrix(NA_real_, length(which), length(which), dimnames = list(which, which))
  if (!is.null(object$covariance)) {
    inside <- which[is.na(object$parameters[which, "on_bound"])]
    out[inside, inside] <- object$covariance[inside, inside]
  }
  out
}

# The intervals (of the kind the fit asked for) of the estimated parameters (parm may
# also name derived quantities: "total_dogs", ...), at `level`: the fit's
# own by default, or the zone profiled again at another.
confint.dogpop_fit <- function(object, parm, level = object$level, ...) {
  level <- .level(level)
  if (!identical(level, object$level)) {
    s <- object$settings
    object <- dogpop_fit(object$zone, fixed = s$fixed, start = s$start, bounds = s$bounds,
                         scales = s$scales, intervals = s$intervals, seed = s$seed,
                         coverage_target = s$coverage_target, level = level,
                         mark_retention = s$mark_retention,
                         marked_sighting_ratio = s$marked_sighting_ratio)
  }
  table <- rbind(object$parameters[.estimated(object), c("lower", "upper")],
                 object$derived[, c("lower", "upper")])
  parm <- if (missing(parm)) .estimated(object) else .interval_names(parm, object, rownames(table))
  out <- as.matrix(table[parm, , drop = FALSE])
  tails <- c((1 - level) / 2, (1 + level) / 2)
  dimnames(out) <- list(parm, paste(format(100 * tails, trim = TRUE, scientific = FALSE, digits = 3), "%"))
  out
}

# `parm` of confint() as names of rows that have an interval: numbers count
# the estimated parameters, names may be any case or a derived quantity.
# Anything else is refused with the names that would do.
.interval_names <- function(parm, object, known) {
  estimated <- .estimated(object)
  choices <- sprintf("the estimated parameters %s (or 1 to %d), or %s",
                     paste(estimated, collapse = ", "), length(estimated),
                     paste(rownames(object$derived), collapse = ", "))
  if (!length(parm) || anyNA(parm) || is.factor(parm) ||
      !(is.numeric(parm) || is.character(parm))) {
    .refuse("parm", sprintf("must name %s", choices))
  }
  if (is.numeric(parm)) {
    bad <- parm[parm != floor(parm) | parm < 1 | parm > length(estimated)]
    if (length(bad)) {
      .refuse("parm", sprintf("no estimated parameter %s: use %s", paste(format(bad), collapse = ", "),
                              choices))
    }
    return(estimated[parm])
  }
  by_name <- .Call(C_dogpop_r_parameter_by_name, parm)
  parm <- ifelse(is.na(by_name), parm, .names()$parameters[by_name])
  if (any(!parm %in% known)) {
    .refuse("parm", sprintf("no interval for %s: use %s", paste(setdiff(parm, known), collapse = ", "),
                            choices))
  }
  parm
}

# The counts the likelihood is made of: the two marking records, the six of
# the compound survey and two per street survey. BIC() takes them as the
# number of observations.
nobs.dogpop_fit <- function(object, ...) 8 + 2 * nrow(object$street)

logLik.dogpop_fit <- function(object, ...) {
  structure(object$log_likelihood, df = object$estimated, nobs = nobs(object), class = "logLik")
}

# Whether the street counts spread from survey to survey as the model allows:
# list(statistic, df, p_value, method), or NULL where it cannot be tested.
gof <- function(fit) {
  if (!inherits(fit, "dogpop_fit")) .refuse("fit", "gof() takes a fit from dogpop_fit()")
  fit$goodness_of_fit
}

# The street counts the fitted model expects: one row per street survey.
fitted.dogpop_fit <- function(object, ...) {
  s <- object$street
  matrix(c(s$unmarked_expected, s$marked_expected), ncol = 2,
         dimnames = list(paste("survey", seq_len(nrow(s))), c("unmarked", "marked")))
}

# The profile log-likelihood of TDOG, SDOG or total dogs, with the level's
# limit and the interval's ends; a fit made without curves is profiled again.
plot.dogpop_fit <- function(x, which = c("TDOG", "SDOG", "total_dogs"), ...) {
  which <- match.arg(which)
  if (is.null(x$curves)) {
    s <- x$settings
    x <- dogpop_fit(x$zone, fixed = s$fixed, start = s$start, bounds = s$bounds,
                    scales = s$scales, intervals = s$intervals, seed = s$seed,
                    coverage_target = s$coverage_target, level = x$level, curves = TRUE,
                    mark_retention = s$mark_retention,
                    marked_sighting_ratio = s$marked_sighting_ratio)
  }
  points <- x$curves[[which]]
  if (!nrow(points)) .refuse("which", sprintf("%s has no profile curve: it was not estimated", which))
  kept <- is.finite(points$drop)
  in_rows <- if (which == "total_dogs") x$derived[which, ] else x$parameters[which, ]
  level <- sprintf("%s%%", format(100 * x$level, digits = 4))
  graphics::plot(points$value[kept], -points$drop[kept], type = "l",
                 xlab = paste(which, "(dogs)"), ylab = "log-likelihood below maximum",
                 main = sprintf("Profile log-likelihood of %s", which), ...)
  graphics::abline(h = -x$profile_drop, lty = 2)
  graphics::abline(v = c(in_rows$lower, in_rows$upper), lty = 3, col = "firebrick")
  graphics::points(in_rows$estimate, 0, pch = 18)
  graphics::legend("bottom", bty = "n", lty = c(2, 3), col = c("black", "firebrick"),
                   legend = c(sprintf("%s limit (%.2f below)", level, x$profile_drop),
                              sprintf("%s interval ends", level)))
  invisible(x)
}

AIC.dogpop_fit <- function(object, ..., k = 2) {
  fits <- list(object, ...)
  aic <- vapply(fits, function(f) -2 * f$log_likelihood + k * f$estimated, 0)
  if (length(fits) == 1) return(aic)
  call <- match.call(expand.dots = TRUE)
  data.frame(df = vapply(fits, function(f) f$estimated, 0), AIC = aic,
             row.names = vapply(as.list(call)[-1][seq_along(fits)], deparse, ""))
}

# What an interval's ends are, in the command's words, from each end's state.
.interval_flag <- function(lower_end, upper_end) {
  words <- c("at bound" = "end is the bound", "not found" = "end not found",
             "not searched" = "end not searched")
  side <- function(name, state) ifelse(state %in% names(words), paste(name, words[state]), "")
  lower <- side("lower", lower_end)
  upper <- side("upper", upper_end)
  ifelse(lower_end == "at bound" & upper_end == "at bound", "both ends are bounds",
         ifelse(lower != "" & upper != "", paste(lower, upper, sep = "; "), paste0(lower, upper)))
}

.parameter_flag <- function(parameters) {
  flag <- ifelse(parameters$role != "estimated", parameters$role,
                 ifelse(is.na(parameters$on_bound), "", paste("on", parameters$on_bound, "bound")))
  ifelse(flag == "", .interval_flag(parameters$lower_end, parameters$upper_end), flag)
}

# `row`'s columns in the order of the results table (the analysis layer's
# list, which the command's CSV follows), but those `left` to the caller; a
# column this package gives no value for is an error, not a gap.
.in_result_columns <- function(row, left = character(0)) {
  columns <- setdiff(.Call(C_dogpop_r_result_columns), left)
  missing <- setdiff(columns, names(row))
  if (length(missing)) {
    stop(sprintf("dogpop: this package gives no value for the results table's column(s) %s: install matching versions",
                 paste(missing, collapse = ", ")), call. = FALSE)
  }
  row[columns]
}

.derived_flag <- function(derived) {
  ifelse(is.na(derived$estimate), derived$note,
         .interval_flag(derived$lower_end, derived$upper_end))
}

summary.dogpop_fit <- function(object, ...) {
  p <- object$parameters
  parameters <- data.frame(unit = p$unit, estimate = p$estimate, se = p$se, lower = p$lower,
                           upper = p$upper, flag = .parameter_flag(p), row.names = rownames(p),
                           stringsAsFactors = FALSE)
  d <- object$derived
  derived <- data.frame(unit = d$unit, label = d$label, estimate = d$estimate, lower = d$lower,
                        upper = d$upper,
                        flag = .derived_flag(d),
                        row.names = rownames(d), stringsAsFactors = FALSE)
  structure(list(status = object$status, converged = object$converged, level = object$level, intervals = object$intervals,
                 coverage_target = object$coverage_target,
                 coverage_against_target = object$coverage_against_target,
                 log_likelihood = object$log_likelihood, aic = object$aic,
                 estimated = object$estimated, evaluations = object$evaluations,
                 interval_evaluations = object$interval_evaluations, parameters = parameters,
                 derived = derived, notes = p$note[nzchar(p$note)], warnings = object$warnings,
                 goodness_of_fit = object$goodness_of_fit,
                 goodness_of_fit_text = object$goodness_of_fit_text,
                 total_dogs_at_least = object$total_dogs_at_least,
                 coverage_all_dogs_at_most = object$coverage_all_dogs_at_most),
            class = "summary.dogpop_fit")
}

print.summary.dogpop_fit <- function(x, digits = 5, ...) {
  number <- function(v) ifelse(is.na(v), "", formatC(v, digits = digits, format = "fg", flag = "#"))
  interval <- function(lower, upper) ifelse(is.na(lower), "", paste(number(lower), "..", number(upper)))
  heading <- sprintf("%s%% %s interval", format(100 * x$level, digits = 4),
                     if (identical(x$intervals, "calibrated")) "calibrated" else "profile")
  cat(sprintf("dogpop fit: %s\nlog-likelihood %s   AIC %s   %d estimated   %d evaluations (%d more for intervals)\n\n",
              x$status, format(x$log_likelihood, digits = digits + 1), format(x$aic, digits = digits + 1),
              x$estimated, x$evaluations, x$interval_evaluations))
  p <- x$parameters
  cat(sprintf("  %-14s %10s %11s  %-22s %s\n",
              c("parameter", paste(rownames(p), ifelse(p$unit == "percent", "%", p$unit))),
              c("estimate", number(p$estimate)), c("std. error", number(p$se)),
              c(heading, interval(p$lower, p$upper)), c("", p$flag)), sep = "")
  cat("\n")
  d <- x$derived
  # As the command's table names them: "coverage of all dogs (%)".
  shown <- ifelse(d$unit %in% c("", "dogs"), d$label,
                  sprintf("%s (%s)", d$label, ifelse(d$unit == "percent", "%", d$unit)))
  cat(sprintf("  %-30s %10s  %-22s %s\n", c("derived", shown), c("estimate", number(d$estimate)),
              c(heading, interval(d$lower, d$upper)), c("", d$flag)), sep = "")
  cat(sprintf("\n  coverage: %s against the %s%% target\n", x$coverage_against_target,
              format(x$coverage_target)))
  if (!is.na(x$total_dogs_at_least)) {
    cat(sprintf("  total dogs at least %.0f, coverage of all dogs at most %.1f%%\n",
                x$total_dogs_at_least, x$coverage_all_dogs_at_most))
  }
  g <- x$goodness_of_fit
  cat("  fit of the street counts: ",
      if (is.null(g)) "" else sprintf("D = %.2f on %d df (%s); ", g$statistic, g$df, g$method),
      x$goodness_of_fit_text, "\n", sep = "")
  for (warning in x$warnings) cat("  warning: ", warning, "\n", sep = "")
  invisible(x)
}

print.dogpop_fit <- function(x, ...) {
  print(summary(x), ...)
  invisible(x)
}

# One row: the columns of the dogpop command's --csv report (zone and line
# aside), with NA where it leaves a cell empty.
as.data.frame.dogpop_fit <- function(x, row.names = NULL, optional = FALSE, ...) {
  p <- x$parameters
  d <- x$derived
  row <- list(converged = x$converged, status = x$status, log_likelihood = x$log_likelihood,
              aic = if (x$fitted) x$aic else NA_real_, estimated = x$estimated,
              evaluations = x$evaluations, interval_evaluations = x$interval_evaluations,
              intervals = x$intervals)
  flags <- .parameter_flag(p)
  derived_flags <- .derived_flag(d)
  for (i in seq_len(nrow(p))) {
    n <- rownames(p)[i]
    row[[n]] <- p$estimate[i]
    row[[paste0(n, "_se")]] <- p$se[i]
    row[[paste0(n, "_lower")]] <- p$lower[i]
    row[[paste0(n, "_upper")]] <- p$upper[i]
    row[[paste0(n, "_flag")]] <- flags[i]
  }
  for (i in seq_len(nrow(d))) {
    n <- rownames(d)[i]
    row[[n]] <- d$estimate[i]
    row[[paste0(n, "_lower")]] <- d$lower[i]
    row[[paste0(n, "_upper")]] <- d$upper[i]
    row[[paste0(n, "_flag")]] <- derived_flags[i]
  }
  row$coverage_target_percent <- x$coverage_target
  row$coverage_against_target <- x$coverage_against_target
  g <- x$goodness_of_fit
  row$gof_statistic <- if (is.null(g)) NA_real_ else g$statistic
  row$gof_df <- if (is.null(g)) NA_integer_ else g$df
  row$gof_p_value <- if (is.null(g)) NA_real_ else g$p_value
  row$mark_retention <- x$mark_retention
  row$marked_sighting_ratio <- x$marked_sighting_ratio
  row$sensitivity <- if (is.null(x$sensitivity)) NA_character_ else paste(x$sensitivity$text, collapse = "; ")
  row$total_dogs_at_least <- x$total_dogs_at_least
  row$coverage_all_dogs_at_most <- x$coverage_all_dogs_at_most
  row$seed <- x$seed
  row$replicates <- x$replicates
  row$model <- x$model
  row$aic_base <- x$aic_base
  row$aic_survey_detection <- x$aic_survey_detection
  row$warnings <- paste(x$plain_warnings, collapse = " | ")
  # A calibrated end's Monte Carlo error; NA for profile ends, as the CSV's empty cell.
  finite <- function(v) ifelse(is.finite(v), v, NA_real_)
  for (i in seq_len(nrow(p))) {
    row[[paste0(rownames(p)[i], "_lower_mc_se")]] <- finite(p$lower_mc_se[i])
    row[[paste0(rownames(p)[i], "_upper_mc_se")]] <- finite(p$upper_mc_se[i])
  }
  for (i in seq_len(nrow(d))) {
    row[[paste0(rownames(d)[i], "_lower_mc_se")]] <- finite(d$lower_mc_se[i])
    row[[paste0(rownames(d)[i], "_upper_mc_se")]] <- finite(d$upper_mc_se[i])
  }
  for (q in list(p, d)) {
    for (i in seq_len(nrow(q))) {
      row[[paste0(rownames(q)[i], "_lower_end")]] <- q$lower_end[i]
      row[[paste0(rownames(q)[i], "_upper_end")]] <- q$upper_end[i]
    }
  }
  as.data.frame(.in_result_columns(row, c("zone", "line")), row.names = row.names,
                optional = optional, stringsAsFactors = FALSE)
}
