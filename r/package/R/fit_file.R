# Survey files, read by the analysis layer's reader: the one the dogpop
# command, the Python package and the browser page read them with. One row
# per zone, columns zone, marked_confined, marked_unconfined, smc, smucv,
# smucuv, sumc, sumucv, sumucuv and k1, m1 .. k5, m5, whose filled pairs are
# the street surveys.

# Every problem of a file at once, each "PATH:LINE:COLUMN: message"; the
# condition keeps them as a data frame too.
.refuse_file <- function(path, problems) {
  stop(structure(class = c("dogpop_file_problems", "dogpop_refused", "error", "condition"),
                 list(message = paste(problems$text, collapse = "\n"), call = NULL,
                      argument = "path",
                      problems = data.frame(line = problems$line, column = problems$column,
                                            message = problems$message,
                                            stringsAsFactors = FALSE))))
}

# The zones of a survey file, by name, each from dogpop_zone(); the line each
# was read from is the attribute "line".
dogpop_read_file <- function(path, keep_total_rows = FALSE) {
  if (!is.character(path) || length(path) != 1 || is.na(path)) .refuse("path", "must be one file name")
  path <- path.expand(path)
  if (!is.logical(keep_total_rows) || length(keep_total_rows) != 1 || is.na(keep_total_rows)) {
    .refuse("keep_total_rows", "must be TRUE or FALSE")
  }
  read <- .Call(C_dogpop_r_read_survey_file, path, keep_total_rows)
  for (note in strsplit(read$note, "\n", fixed = TRUE)[[1]]) warning(note, call. = FALSE)
  if (length(read$problems$line)) .refuse_file(path, read$problems)
  z <- read$zones
  zones <- lapply(seq_along(z$name), function(i) .zone_of(z, i))
  names(zones) <- z$name
  attr(zones, "line") <- setNames(z$line, z$name)
  zones
}

# Zone i of the reader's columns, with its own settings.
.zone_of <- function(z, i) {
  s <- seq_len(z$surveys[i])
  counts <- as.list(setNames(z$counts[i, ], .zone_fields))
  zone <- do.call(dogpop_zone, c(counts, list(k = z$k[i, s], m = z$m[i, s])))
  .own_settings(zone, z, i)
}

# Fits every zone of a survey file: a list of fits (class dogpop_fits) in
# the file's order, named by zone. `jobs` zones are fitted at once on the
# analysis layer's threads; `cl`, a cluster of package parallel, runs
# batches of zones on its nodes instead. Each zone is fitted
# alone with the same settings, so the numbers do not depend on where or in
# what order: the same as jobs = 1, to the bit.
dogpop_fit_file <- function(path, fixed = NULL, start = NULL, bounds = NULL, scales = NULL,
                            intervals = TRUE, coverage_target = NULL, seed = NULL, level = 0.95,
                            jobs = 1, cl = NULL, progress = interactive(), replicates = NULL,
                            mark_retention = NULL, marked_sighting_ratio = NULL,
                            keep_total_rows = FALSE, model = NULL) {
  settings <- list(fixed = fixed, start = start, bounds = bounds, scales = scales,
                   intervals = intervals, coverage_target = coverage_target, seed = seed,
                   level = level, replicates = replicates, mark_retention = mark_retention,
                   marked_sighting_ratio = marked_sighting_ratio, model = model)
  progress <- .flag(progress, "progress")
  if (is.null(cl)) return(.fit_file_run(path, settings, .jobs(jobs), progress, keep_total_rows))
  zones <- dogpop_read_file(path, keep_total_rows)
  lines <- attr(zones, "line")
  path <- path.expand(path)
  fits <- .fit_zones(unname(zones), settings, cl, progress)
  for (i in seq_along(fits)) {
    if (inherits(fits[[i]], "dogpop_refused")) {
      .refuse(sprintf("%s: line %d: zone %s", path, lines[[i]], dQuote(names(zones)[i], FALSE)),
              conditionMessage(fits[[i]]))
    }
  }
  names(fits) <- names(zones)
  structure(fits, class = "dogpop_fits", path = path, line = lines)
}

# The same on `jobs` threads of the analysis layer's fit run: the file is
# checked, then read again zone by zone, each fit made as its zone is done,
# so no zone is held twice and no process copies the session.
.fit_file_run <- function(path, settings, jobs, progress, keep_total_rows) {
  if (!is.character(path) || length(path) != 1 || is.na(path)) .refuse("path", "must be one file name")
  path <- path.expand(path)
  if (!is.logical(keep_total_rows) || length(keep_total_rows) != 1 || is.na(keep_total_rows)) {
    .refuse("keep_total_rows", "must be TRUE or FALSE")
  }
  s <- .settings(settings$fixed, settings$start, settings$bounds, settings$scales)
  kind <- .interval_kind(settings$intervals)
  args <- list(s$given, s$values, kind, .seed(settings$seed),
               .coverage_target(settings$coverage_target), .level(settings$level),
               .replicates(settings$replicates),
               .correction(settings$mark_retention, "mark_retention"),
               .correction(settings$marked_sighting_ratio, "marked_sighting_ratio"),
               .model(settings$model))
  read <- .Call(C_dogpop_r_open_survey_file, path, keep_total_rows)
  for (note in strsplit(read$note, "\n", fixed = TRUE)[[1]]) warning(note, call. = FALSE)
  if (length(read$problems$line)) .refuse_file(path, read$problems)
  n <- read$count
  fits <- vector("list", n)
  fit_names <- character(n)
  lines <- numeric(n)
  first_refused <- NULL
  bar <- if (progress && n) utils::txtProgressBar(max = n, style = 3, file = stderr())
  if (!is.null(bar)) on.exit(close(bar), add = TRUE)
  failure <- NULL
  each <- function(index, z, r) tryCatch({
    i <- index + 1
    zone <- .zone_of(z, 1)
    if (!is.null(r$problems)) {
      if (is.null(first_refused)) {
        why <- tryCatch(.raise_problems(r$problems), dogpop_refused = function(e) e)
        first_refused <<- list(where = sprintf("%s: line %d: zone %s", path, z$line[1],
                                               dQuote(z$name[1], FALSE)),
                               why = conditionMessage(why))
      }
      return(invisible())
    }
    own <- .with_own(settings, attr(zone, "own_settings"))
    fit <- .fit_object(r, zone, FALSE,
                       list(fixed = own$fixed, start = own$start, bounds = own$bounds,
                            scales = own$scales,
                            intervals = if (isFALSE(own$intervals)) TRUE else own$intervals,
                            seed = own$seed, replicates = own$replicates,
                            coverage_target = own$coverage_target,
                            mark_retention = own$mark_retention,
                            marked_sighting_ratio = own$marked_sighting_ratio,
                            model = own$model))
    fit$own_settings <- attr(zone, "own_settings_text")
    fits[[i]] <<- fit
    fit_names[i] <<- z$name[1]
    lines[i] <<- z$line[1]
    if (!is.null(bar)) utils::setTxtProgressBar(bar, i)
    invisible()
  }, error = function(e) {
    failure <<- e
    stop(e)
  })
  run <- do.call(.Call, c(list(C_dogpop_r_fit_survey_file, read$handle), args,
                          list(jobs, each)))
  if (!is.null(failure)) stop(failure)
  if (!is.null(first_refused)) .refuse(first_refused$where, first_refused$why)
  if (length(run$problems$message)) {
    if (run$status == 1L) .raise_problems(run$problems)
    .refuse("path", run$problems$message[1])
  }
  names(fits) <- fit_names
  structure(fits, class = "dogpop_fits", path = path, line = setNames(lines, fit_names))
}

.jobs <- function(jobs) {
  if (!is.numeric(jobs) || length(jobs) != 1 || is.na(jobs) || jobs != floor(jobs) || jobs < 1) {
    .refuse("jobs", "must be one whole number of processes, 1 or more")
  }
  as.integer(jobs)
}

# The settings the file's optional columns (fix_CUM, mark_retention, ...) give
# zone i, as dogpop_fit's arguments in the attribute "own_settings" with
# their words in "own_settings_text"; a zone without any is left as it is.
.own_settings <- function(zone, z, i) {
  fixed <- z$own_fixed[i, ]
  names(fixed) <- .names()$parameters
  own <- list()
  if (any(!is.na(fixed))) own$fixed <- as.list(fixed[!is.na(fixed)])
  if (!is.na(z$own_mark_retention[i])) own$mark_retention <- z$own_mark_retention[i]
  if (!is.na(z$own_marked_sighting_ratio[i])) {
    own$marked_sighting_ratio <- z$own_marked_sighting_ratio[i]
  }
  if (!length(own)) return(zone)
  attr(zone, "own_settings") <- own
  attr(zone, "own_settings_text") <- z$own_settings[i]
  zone
}

# The run's settings for one zone: its own values win over the run's (its
# fixed CUM over the run's fixed or free CUM), as the command takes them.
.with_own <- function(settings, own) {
  if (is.null(own)) return(settings)
  if (length(own$fixed)) {
    run <- settings$fixed
    if (length(run)) run <- run[!toupper(names(run)) %in% toupper(names(own$fixed))]
    settings$fixed <- c(as.list(run), own$fixed)
  }
  for (key in c("mark_retention", "marked_sighting_ratio")) {
    if (!is.null(own[[key]])) settings[[key]] <- own[[key]]
  }
  settings
}

# A fit of each zone of a batch, or the refusal of the zone (raised by the
# caller, which knows the file and line). Run where the batch is sent.
.fit_batch <- function(zones, settings) {
  lapply(zones, function(zone) {
    fit <- tryCatch(do.call(dogpop_fit, c(list(zone), .with_own(settings, attr(zone, "own_settings")))),
                    dogpop_refused = function(e) e)
    if (!inherits(fit, "dogpop_refused")) fit$own_settings <- attr(zone, "own_settings_text")
    fit
  })
}

# Batches small enough that the nodes finish together and a progress bar
# moves, large enough that sending one costs little beside its fits.
.BATCHES_PER_WORKER <- 4

.batches <- function(n, workers) {
  if (!n) return(list())
  size <- max(1, ceiling(n / (workers * .BATCHES_PER_WORKER)))
  split(seq_len(n), ceiling(seq_len(n) / size))
}

# The zones' fits in batches on the nodes of cluster `cl`.
.fit_zones <- function(zones, settings, cl, progress) {
  if (!inherits(cl, "cluster")) .refuse("cl", "must be a cluster of package parallel, as makeCluster() gives")
  batches <- .batches(length(zones), length(cl))
  bar <- if (progress && length(zones)) utils::txtProgressBar(max = length(zones), style = 3, file = stderr())
  done <- 0
  tick <- function(batch) {
    done <<- done + length(batch)
    if (!is.null(bar)) utils::setTxtProgressBar(bar, done)
  }
  if (!is.null(bar)) on.exit(close(bar), add = TRUE)
  results <- .on_cluster(cl, batches, zones, settings, tick)
  unlist(results, recursive = FALSE, use.names = FALSE)
}

# The batches on a cluster's nodes, as many at once as it has nodes, each
# round's results in order. The nodes need the package installed.
.on_cluster <- function(cl, batches, zones, settings, tick) {
  results <- vector("list", length(batches))
  for (first in seq(1, length(batches), by = length(cl))) {
    round <- first:min(length(batches), first + length(cl) - 1)
    sent <- lapply(batches[round], function(batch) zones[batch])
    results[round] <- parallel::clusterApply(cl, sent, .fit_batch, settings)
    for (i in round) tick(batches[[i]])
  }
  results
}

# One zone's parameters and derived quantities, a row each, with the flags
# and the verdict the command's CSV report gives them.
.long_rows <- function(fit, zone, line) {
  p <- fit$parameters
  d <- fit$derived
  data.frame(zone = zone, line = line, quantity = c(rownames(p), rownames(d)),
             kind = rep(c("parameter", "derived"), c(nrow(p), nrow(d))),
             unit = c(p$unit, d$unit),
             role = c(p$role, rep("derived", nrow(d))),
             estimate = c(p$estimate, d$estimate), se = c(p$se, rep(NA_real_, nrow(d))),
             lower = c(p$lower, d$lower), upper = c(p$upper, d$upper),
             lower_at_bound = c(p$lower_at_bound, d$lower_at_bound),
             upper_at_bound = c(p$upper_at_bound, d$upper_at_bound),
             on_bound = c(p$on_bound, rep(NA_character_, nrow(d))),
             flag = c(.parameter_flag(p), .derived_flag(d)),
             level = fit$level, coverage_against_target = fit$coverage_against_target,
             stringsAsFactors = FALSE)
}

.fits_path <- function(x) attr(x, "path")
.fits_lines <- function(x) attr(x, "line")

# A few zones of a set keep being a set: x[c("North", "South")], x[1:3].
`[.dogpop_fits` <- function(x, i) {
  kept <- unclass(x)[i]
  if (anyNA(names(kept))) .refuse("i", "names or numbers a zone the fits do not hold")
  structure(kept, class = "dogpop_fits", path = .fits_path(x), line = .fits_lines(x)[names(kept)])
}

# Scripts written for the set's earlier form read fits$fits and
# fits$estimates; a zone of that name comes first.
`$.dogpop_fits` <- function(x, name) {
  if (name %in% names(x)) return(.subset2(x, name))
  switch(name, fits = as.list(x), estimates = as.data.frame(x), NULL)
}

as.list.dogpop_fits <- function(x, ...) {
  out <- unclass(x)
  attr(out, "path") <- NULL
  attr(out, "line") <- NULL
  out
}

# One row per zone: what a campaign reads first.
summary.dogpop_fits <- function(object, ...) {
  derived <- function(q, column) vapply(object, function(f) f$derived[q, column], 0)
  rows <- data.frame(zone = names(object), line = unname(.fits_lines(object)),
                     status = vapply(object, function(f) f$status, ""),
                     total_dogs = derived("total_dogs", "estimate"),
                     coverage = derived("coverage_all_dogs", "estimate"),
                     coverage_lower = derived("coverage_all_dogs", "lower"),
                     coverage_upper = derived("coverage_all_dogs", "upper"),
                     coverage_against_target = vapply(object, function(f) f$coverage_against_target, ""),
                     dogs_to_vaccinate = derived("dogs_to_vaccinate", "estimate"),
                     row.names = NULL, stringsAsFactors = FALSE)
  structure(list(zones = rows, path = .fits_path(object),
                 level = if (length(object)) object[[1]]$level else NA_real_,
                 coverage_target = if (length(object)) object[[1]]$coverage_target else NA_real_),
            class = "summary.dogpop_fits")
}

print.summary.dogpop_fits <- function(x, ...) {
  z <- x$zones
  verdicts <- table(factor(z$coverage_against_target, c("below target", "above target", "cannot tell")))
  cat(sprintf("dogpop fits of %d zone%s from %s: %d converged; against the %s%% target: %s\n",
              nrow(z), if (nrow(z) == 1) "" else "s", basename(x$path), sum(z$status == "converged"),
              format(x$coverage_target), paste(verdicts, names(verdicts), collapse = ", ")))
  one <- function(v, digits) ifelse(is.na(v), "-", formatC(v, digits = digits, format = "f"))
  # Narrow enough for an 80-column console; the header line counts those
  # that did not converge, summary(x)$zones holds each status.
  shown <- data.frame(total_dogs = one(z$total_dogs, 1),
                      coverage = sprintf("%s (%s..%s)", one(z$coverage, 2), one(z$coverage_lower, 2),
                                         one(z$coverage_upper, 2)),
                      verdict = z$coverage_against_target,
                      to_vaccinate = one(z$dogs_to_vaccinate, 0), row.names = z$zone)
  names(shown)[2] <- sprintf("coverage %% (%s%% int.)", format(100 * x$level, digits = 4))
  print(shown)
  invisible(x)
}

print.dogpop_fits <- function(x, ...) {
  print(summary(x), ...)
  cat("a zone's fit: x[[zone]]; every estimate and interval: as.data.frame(x), tidy(x), glance(x)\n")
  invisible(x)
}

# The estimated parameters of every zone, a row per zone (NA where a zone
# holds a parameter fixed or cannot tell it).
coef.dogpop_fits <- function(object, ...) {
  parameters <- .names()$parameters
  out <- matrix(NA_real_, length(object), length(parameters), dimnames = list(names(object), parameters))
  for (i in seq_along(object)) {
    estimated <- coef(object[[i]])
    out[i, names(estimated)] <- estimated
  }
  out
}

# Every zone's confint(), one row per zone and quantity.
confint.dogpop_fits <- function(object, parm, level = NULL, ...) {
  every <- missing(parm)
  rows <- lapply(seq_along(object), function(i) {
    fit <- object[[i]]
    at <- if (is.null(level)) fit$level else level
    ci <- if (every) confint(fit, level = at) else confint(fit, parm, level = at)
    out <- data.frame(zone = rep(names(object)[i], nrow(ci)), quantity = rownames(ci),
                      stringsAsFactors = FALSE)
    cbind(out, as.data.frame(ci, optional = TRUE))
  })
  out <- do.call(rbind, rows)
  rownames(out) <- NULL
  out
}

# "long": a row per zone and quantity, with the flags and the zone's verdict;
# "wide": a row per zone, the columns of the command's CSV report.
as.data.frame.dogpop_fits <- function(x, row.names = NULL, optional = FALSE, ..., shape = c("long", "wide")) {
  shape <- match.arg(shape)
  lines <- .fits_lines(x)
  if (shape == "long") {
    out <- do.call(rbind, lapply(seq_along(x), function(i) .long_rows(x[[i]], names(x)[i], lines[[i]])))
    rownames(out) <- row.names
    return(out)
  }
  out <- cbind(data.frame(zone = names(x), line = unname(lines), stringsAsFactors = FALSE),
               do.call(rbind, lapply(as.list(x), as.data.frame)))
  rownames(out) <- row.names
  out
}
