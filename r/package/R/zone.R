# One zone's field data: marking records, the compound survey and up to five
# street surveys. Refused, with the argument named, when the counts are no
# counts or contradict each other.
dogpop_zone <- function(marked_confined, marked_unconfined, smc, smucv, smucuv, sumc, sumucv,
                        sumucuv, k = integer(0), m = integer(0)) {
  given <- list(marked_confined = marked_confined, marked_unconfined = marked_unconfined,
                smc = smc, smucv = smucv, smucuv = smucuv, sumc = sumc, sumucv = sumucv,
                sumucuv = sumucuv)
  zone <- Map(.counts, given, names(given))
  zone$k <- .counts(k, "k", one = FALSE)
  zone$m <- .counts(m, "m", one = FALSE)
  if (length(zone$k) != length(zone$m)) {
    .refuse("m", sprintf("%d street counts of marked dogs but %d of unmarked ones (k): give both counts of every street survey",
                         length(zone$m), length(zone$k)))
  }
  zone <- structure(zone, class = "dogpop_zone")
  c_zone <- .zone_counts(zone)
  problems <- .Call(C_dogpop_r_check_zone, c_zone$counts, c_zone$k, c_zone$m)
  if (problems$count > 0) .raise_problems(problems)
  zone
}

print.dogpop_zone <- function(x, ...) {
  cat(sprintf("dogpop zone: %g marked (%g confined, %g unconfined); compound survey smc %g smucv %g smucuv %g sumc %g sumucv %g sumucuv %g; %d street survey(s)\n",
              x$marked_confined + x$marked_unconfined, x$marked_confined, x$marked_unconfined,
              x$smc, x$smucv, x$smucuv, x$sumc, x$sumucv, x$sumucuv, length(x$k)))
  if (length(x$k)) {
    cat(sprintf("  street survey %d: %g unmarked, %g marked\n", seq_along(x$k), x$k, x$m), sep = "")
  }
  invisible(x)
}

# The log-likelihood of a zone's counts at the values of all six parameters
# (natural units: dogs, percent).
dogpop_loglik <- function(zone, values) {
  c_zone <- .zone_counts(zone)
  s <- .per_parameter(values, "values")
  parameters <- .names()$parameters
  missing <- setdiff(seq_along(parameters), s$numbers)
  if (length(missing)) .refuse("values", sprintf("lacks %s", paste(parameters[missing], collapse = ", ")))
  v <- numeric(length(parameters))
  v[s$numbers] <- s$values
  .Call(C_dogpop_r_log_likelihood, c_zone$counts, c_zone$k, c_zone$m, v)
}
