# broom's verbs through package generics: tidy() a row per quantity,
# glance() a row per fit, augment() a row per street survey with what the
# model expects there. A set of fits gives the same with the zone first.

# Every parameter and derived quantity of a fit, at the fit's level, with
# the flag the command's CSV report gives it.
tidy.dogpop_fit <- function(x, ...) {
  p <- x$parameters
  d <- x$derived
  data.frame(term = c(rownames(p), rownames(d)),
             kind = rep(c("parameter", "derived"), c(nrow(p), nrow(d))),
             unit = c(p$unit, d$unit), role = c(p$role, rep("derived", nrow(d))),
             estimate = c(p$estimate, d$estimate), std.error = c(p$se, rep(NA_real_, nrow(d))),
             conf.low = c(p$lower, d$lower), conf.high = c(p$upper, d$upper),
             conf.level = x$level, flag = c(.parameter_flag(p), .derived_flag(d)),
             row.names = NULL, stringsAsFactors = FALSE)
}

# The fit as one row: its status, likelihood and the zone against the
# coverage target, with the dogs still to vaccinate.
glance.dogpop_fit <- function(x, ...) {
  d <- x$derived
  data.frame(converged = x$converged, status = x$status, logLik = x$log_likelihood,
             AIC = if (x$fitted) x$aic else NA_real_,
             BIC = if (x$fitted) stats::BIC(x) else NA_real_, df = x$estimated, nobs = nobs(x),
             intervals = x$intervals, conf.level = x$level,
             total_dogs = d["total_dogs", "estimate"],
             coverage_all_dogs = d["coverage_all_dogs", "estimate"],
             coverage_target = x$coverage_target,
             coverage_against_target = x$coverage_against_target,
             dogs_to_vaccinate = d["dogs_to_vaccinate", "estimate"],
             stringsAsFactors = FALSE)
}

# The street surveys' counts beside the counts the fitted model expects and
# their standard deviations.
augment.dogpop_fit <- function(x, ...) {
  s <- x$street
  data.frame(survey = seq_len(nrow(s)), unmarked = s$unmarked, marked = s$marked,
             .fitted_unmarked = s$unmarked_expected, .fitted_marked = s$marked_expected,
             .sd_unmarked = s$unmarked_sd, .sd_marked = s$marked_sd)
}

.by_zone <- function(x, verb) {
  lines <- .fits_lines(x)
  rows <- lapply(seq_along(x), function(i) {
    out <- verb(x[[i]])
    if (!nrow(out)) return(NULL)
    cbind(data.frame(zone = names(x)[i], line = lines[[i]], stringsAsFactors = FALSE), out)
  })
  out <- do.call(rbind, rows)
  rownames(out) <- NULL
  out
}

tidy.dogpop_fits <- function(x, ...) .by_zone(x, tidy.dogpop_fit)
glance.dogpop_fits <- function(x, ...) .by_zone(x, glance.dogpop_fit)
augment.dogpop_fits <- function(x, ...) .by_zone(x, augment.dogpop_fit)
