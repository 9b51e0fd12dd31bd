# Planning surveys before any data exist: the analysis layer's plan run, the
# one behind `dogpop plan`. A design is a list of the design file's tables
# (population, design, simulation, target, cost); the answer is the
# command's: the same designs, numbers and recommendation.

.design_tables <- list(
  population = c("TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN", "dogs_per_compound"),
  design = c("street_surveys", "compound_survey_percent"),
  simulation = c("replicates", "seed", "roaming", "intervals"),
  target = "total_dogs_width_percent",
  cost = c("street_survey", "compound_survey_percent", "currency"))
.plan_quantities <- c("TDOG", "SDOG", "total_dogs", "coverage_all_dogs")

.design_number <- function(x, what, one = TRUE) {
  if (!is.numeric(x) || is.factor(x) || anyNA(x) || any(!is.finite(x)) || (one && length(x) != 1) ||
      !length(x)) {
    .refuse(what, if (one) "must be one number" else "must be a vector of numbers")
  }
  as.double(x)
}

# The design list checked for its shape; the analysis layer checks its values.
.design_values <- function(design) {
  if (!is.list(design) || is.null(names(design)) || any(!nzchar(names(design)))) {
    .refuse("design", "must be a named list of the design file's tables: population, design, simulation, target, cost")
  }
  for (table in names(design)) {
    if (!table %in% names(.design_tables)) {
      .refuse("design", sprintf("unknown table %s (the tables are %s)", table, paste(names(.design_tables), collapse = ", ")))
    }
    keys <- names(design[[table]])
    if (!is.list(design[[table]]) || (length(design[[table]]) && is.null(keys))) .refuse(table, "must be a named list")
    unknown <- setdiff(keys, .design_tables[[table]])
    if (length(unknown)) .refuse(table, sprintf("unknown key(s) %s", paste(unknown, collapse = ", ")))
  }
  p <- design$population
  missing <- setdiff(c("TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN"), names(p))
  if (length(missing)) .refuse("population", sprintf("lacks %s", paste(missing, collapse = ", ")))
  candidates <- design$design
  missing <- setdiff(.design_tables$design, names(candidates))
  if (length(missing)) .refuse("design", sprintf("lacks %s", paste(missing, collapse = ", ")))
  population <- vapply(c("TDOG", "SDOG", "marked_percent", "CUM", "CM", "UOV", "PSEEN"),
                       function(k) .design_number(p[[k]], paste("population", k)), 0)
  if (any(population[1:2] != floor(population[1:2]))) .refuse("population", "TDOG and SDOG must be whole numbers of dogs")
  optional <- function(table, key) {
    v <- design[[table]][[key]]
    if (is.null(v)) NA_real_ else .design_number(v, paste(table, key))
  }
  s <- design$simulation
  kind <- function(key, choices, codes) {
    v <- s[[key]]
    if (is.null(v)) return(NULL)
    if (!is.character(v) || length(v) != 1 || !v %in% choices) {
      .refuse(paste("simulation", key), sprintf("must be %s", paste(dQuote(choices, FALSE), collapse = " or ")))
    }
    codes[match(v, choices)]
  }
  whole <- function(v, what) {
    if (is.null(v)) return(NULL)
    v <- .design_number(v, what)
    if (v != floor(v)) .refuse(what, "must be a whole number")
    v
  }
  costs <- c(optional("cost", "street_survey"), optional("cost", "compound_survey_percent"))
  if (any(!is.na(costs))) costs[is.na(costs)] <- 0
  list(population = unname(population), dogs_per_compound = optional("population", "dogs_per_compound"),
       surveys = .design_number(candidates$street_surveys, "design street_surveys", one = FALSE),
       shares = .design_number(candidates$compound_survey_percent, "design compound_survey_percent", one = FALSE),
       replicates = whole(s$replicates, "simulation replicates"),
       seed = if (is.null(s$seed)) NULL else .seed(s$seed),
       roaming = kind("roaming", c("anew", "same"), c(0L, 1L)),
       intervals = kind("intervals", c("profile", "calibrated"), 1:2),
       target = optional("target", "total_dogs_width_percent"), costs = costs,
       currency = design$cost$currency)
}

# Every candidate design simulated and fitted, as `dogpop plan` runs it.
dogpop_plan_surveys <- function(design, jobs = 1) {
  v <- .design_values(design)
  jobs <- .jobs(jobs)
  if (length(v$surveys) > 5 || length(v$shares) > 100) .refuse("design", "has more candidates than a plan compares (5 street survey counts, 100 shares)")
  r <- .Call(C_dogpop_r_plan_surveys, v$population, v$dogs_per_compound, v$surveys, v$shares,
             v$replicates, v$seed, v$roaming, v$intervals, v$target, v$costs, jobs)
  if (!is.null(r$problems)) {
    p <- r$problems
    .refuse(ifelse(nzchar(p$field), paste("design", p$field), "design"), p$message)
  }
  designs <- as.data.frame(r$numbers)
  names(designs) <- r$number_names
  designs <- cbind(data.frame(design = r$label, stringsAsFactors = FALSE), designs,
                   data.frame(meets_target = r$meets_target, borderline = r$borderline,
                              settle = r$settle, coverage_flag = r$coverage_flag,
                              usable_flag = r$usable_flag, stringsAsFactors = FALSE))
  n <- nrow(designs)
  quantities <- do.call(rbind, lapply(seq_along(.plan_quantities), function(q) {
    values <- as.data.frame(matrix(r$quantities[, q, ], nrow = n, dimnames = list(NULL, r$quantity_names)))
    cbind(data.frame(design = r$label, quantity = .plan_quantities[q], stringsAsFactors = FALSE), values)
  }))
  quantities <- quantities[order(match(quantities$design, r$label)), ]
  rownames(quantities) <- NULL
  pick <- function(i) if (i >= 0) i + 1L else NA_integer_
  structure(list(designs = designs, quantities = quantities, recommended = pick(r$recommended),
                 closest = pick(r$closest), settled = pick(r$settled),
                 precision_warnings = r$warnings, currency = v$currency),
            class = "dogpop_survey_plan")
}

print.dogpop_survey_plan <- function(x, ...) {
  d <- x$designs
  cat(sprintf("dogpop plan: %d designs x %d replicates\n", nrow(d), if (nrow(d)) d$replicates[1] else 0L))
  if (!is.na(x$recommended)) {
    cat("Recommended:", d$design[x$recommended], "\n")
  } else if (!is.na(x$closest)) {
    cat("No design meets the target; the closest:", d$design[x$closest], "\n")
  }
  if (!is.na(x$settled)) cat("Clear of Monte Carlo error:", d$design[x$settled], "\n")
  for (w in x$precision_warnings) cat(w, "\n")
  total <- x$quantities[x$quantities$quantity == "total_dogs", ]
  # Total dogs per design, narrow enough for an 80-column console.
  shown <- data.frame(design = d$design, cost = d$cost, width = round(total$median_width_percent, 1),
                      holding = round(total$coverage_percent, 1),
                      meets = ifelse(d$meets_target, "yes", "no"))
  names(shown)[3:4] <- c("width %", "holding %")
  cat("total dogs: median interval width and intervals holding the truth, % of replicates\n")
  print(shown, right = FALSE, row.names = FALSE)
  invisible(x)
}
