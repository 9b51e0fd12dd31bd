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

# A zone's data given as a list of dogpop_zone()'s fields (as scripts built
# them before dogpop_zone() existed), checked as the analysis layer checks a
# zone's counts alone. Returns the zone, as dogpop_zone() builds it.
dogpop_check_zone <- function(zone) {
  if (!is.list(zone)) .refuse("zone", "must be a list of counts (see dogpop_zone())")
  fields <- c(.zone_fields, "k", "m")
  given <- names(zone)
  if (is.null(given) || any(is.na(given) | !nzchar(given))) .refuse("zone", "every field needs a name")
  unknown <- setdiff(given, fields)
  if (length(unknown)) {
    .refuse("zone", sprintf("unknown field(s) %s: the fields are %s", paste(unknown, collapse = ", "),
                            paste(fields, collapse = ", ")))
  }
  twice <- unique(given[duplicated(given)])
  if (length(twice)) .refuse(twice[1], sprintf("%s is given twice", twice[1]))
  missing <- setdiff(.zone_fields, given)
  if (length(missing)) .refuse(missing[1], sprintf("%s is not given", paste(missing, collapse = ", ")))
  counts <- unclass(zone)[.zone_fields]
  out <- Map(.counts, counts, names(counts))
  out$k <- .counts(zone[["k"]], "k", one = FALSE)
  out$m <- .counts(zone[["m"]], "m", one = FALSE)
  if (length(out$k) != length(out$m)) {
    .refuse("m", sprintf("%d street counts of marked dogs but %d of unmarked ones (k): give both counts of every street survey",
                         length(out$m), length(out$k)))
  }
  out <- structure(out, class = "dogpop_zone")
  c_zone <- .zone_counts(out)
  problems <- .Call(C_dogpop_r_zone_problems, c_zone$counts, c_zone$k, c_zone$m)
  if (problems$count > 0) .raise_problems(problems)
  out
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
