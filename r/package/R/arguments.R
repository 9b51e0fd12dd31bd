# R values into the C values the analysis layer takes. Only what R alone can
# get wrong is refused here (a count that is no whole number, NA, a name
# given twice); every check of a zone's counts and of the settings is the
# analysis layer's, and its problems are raised by refuse() below.

# The analysis layer's names: parameters "TDOG" .. "PSEEN", their units and
# the derived quantities.
.names <- function() .Call(C_dogpop_r_names)

# One condition for every refusal: the message names the argument first, and
# the argument is kept for code that handles the error.
.refuse <- function(argument, message) {
  text <- paste(sprintf("%s: %s", argument, message), collapse = "\n")
  stop(structure(class = c("dogpop_refused", "error", "condition"),
                 list(message = text, call = NULL, argument = argument)))
}

# Largest and smallest 32-bit integers: the C structs hold counts as int.
.INT_MAX <- 2147483647
.INT_MIN <- -2147483648

# Whole numbers inside the 32-bit range, as doubles for the C code. NA (and
# with it R's NA_integer_, which is -2^31 inside) is no count; -2^31 given as
# a double is a count the analysis layer calls negative.
.counts <- function(x, argument, one = TRUE) {
  if (is.null(x)) x <- numeric(0)
  if (!is.numeric(x) || is.factor(x)) .refuse(argument, "must be a whole number of dogs")
  if (one && length(x) != 1) .refuse(argument, sprintf("must be one count, not %d values", length(x)))
  if (anyNA(x)) .refuse(argument, "is NA: every count must be given")
  x <- as.double(x)
  if (any(!is.finite(x) | x != floor(x))) .refuse(argument, "must hold whole numbers of dogs")
  if (any(x < .INT_MIN | x > .INT_MAX)) .refuse(argument, "is outside the 32-bit integer range")
  x
}

.zone_fields <- c("marked_confined", "marked_unconfined", "smc", "smucv", "smucuv", "sumc",
                  "sumucv", "sumucuv")

# The argument of dogpop_zone() behind a field the analysis layer names:
# "m3" is the third street count in m, "surveys" their number.
.zone_argument <- function(field) {
  if (field == "surveys") return("k")
  sub("^([km])[0-9]+$", "\\1", field)
}

# Raises the analysis layer's problems, each under the argument it concerns.
.raise_problems <- function(problems, zone_argument = .zone_argument) {
  settings_argument <- c(fixed = "fixed", start = "start", lower = "bounds", upper = "bounds",
                         scale = "scales", level = "level")
  argument <- ifelse(problems$subject == "zone",
                     vapply(problems$field, zone_argument, ""),
                     settings_argument[sub("^[A-Za-z]+ ", "", problems$field)])
  .refuse(unname(argument), problems$message)
}

# The parameter numbers 1..6 behind names ("tdog", "TDOG") or numbers.
.parameter_numbers <- function(keys, argument) {
  parameters <- .names()$parameters
  keys <- as.character(keys)
  number <- suppressWarnings(as.numeric(keys))
  by_name <- .Call(C_dogpop_r_parameter_by_name, keys)
  out <- ifelse(!is.na(by_name), by_name,
                ifelse(!is.na(number) & number %in% seq_along(parameters), number, NA))
  if (anyNA(out)) {
    .refuse(argument, sprintf("unknown parameter %s: use %s, or a number 1..%d",
                              paste(dQuote(keys[is.na(out)], FALSE), collapse = ", "),
                              paste(parameters, collapse = ", "), length(parameters)))
  }
  twice <- unique(out[duplicated(out)])
  if (length(twice)) .refuse(argument, sprintf("names %s twice", paste(parameters[twice], collapse = ", ")))
  as.integer(out)
}

# A named vector or list of one number per parameter, as parameter numbers
# and values. NaN and infinities pass on to the analysis layer, which says
# what is wrong with them; NA is a value R could not give.
.per_parameter <- function(x, argument) {
  if (is.null(x) || length(x) == 0) return(list(numbers = integer(0), values = numeric(0)))
  if (is.null(names(x)) || any(!nzchar(names(x)))) {
    .refuse(argument, "every value needs a parameter name, as in c(TDOG = 400)")
  }
  numbers <- .parameter_numbers(names(x), argument)
  values <- vapply(seq_along(x), function(i) {
    v <- x[[i]]
    if (length(v) == 1 && is.na(v) && !is.nan(v)) .refuse(argument, sprintf("%s is NA", names(x)[i]))
    if (!is.numeric(v) || is.factor(v) || length(v) != 1) {
      .refuse(argument, sprintf("%s must be one number", names(x)[i]))
    }
    as.double(v)
  }, 0)
  list(numbers = numbers, values = values)
}

# The settings as the C code takes them: which of fixed, start, lower, upper
# and scale each parameter has, and their values.
.settings <- function(fixed = NULL, start = NULL, bounds = NULL, scales = NULL) {
  n <- length(.names()$parameters)
  given <- matrix(FALSE, n, 5)
  values <- matrix(0, n, 5)
  put <- function(column, numbers, v) {
    given[numbers, column] <<- TRUE
    values[numbers, column] <<- v
  }
  for (column in 1:2) {
    argument <- c("fixed", "start")[column]
    s <- .per_parameter(list(fixed, start)[[column]], argument)
    put(column, s$numbers, s$values)
  }
  s <- .per_parameter(scales, "scales")
  put(5, s$numbers, s$values)
  if (length(bounds)) {
    if (!is.list(bounds) && !is.numeric(bounds)) .refuse("bounds", "must be a list of c(lower, upper)")
    if (is.null(names(bounds)) || any(!nzchar(names(bounds)))) {
      .refuse("bounds", "every pair needs a parameter name, as in list(TDOG = c(100, 5000))")
    }
    numbers <- .parameter_numbers(names(bounds), "bounds")
    for (i in seq_along(bounds)) {
      pair <- bounds[[i]]
      if (!is.numeric(pair) || length(pair) != 2) {
        .refuse("bounds", sprintf("%s must be c(lower, upper), NA for an open end", names(bounds)[i]))
      }
      for (end in 1:2) {
        if (!(is.na(pair[end]) && !is.nan(pair[end]))) put(2 + end, numbers[i], as.double(pair[end]))
      }
    }
  }
  list(given = given, values = values)
}

# A zone's counts as the C code takes them.
.zone_counts <- function(zone) {
  if (!inherits(zone, "dogpop_zone")) .refuse("zone", "must come from dogpop_zone()")
  list(counts = unlist(zone[.zone_fields], use.names = FALSE), k = zone$k, m = zone$m)
}

# TRUE or "profile", "calibrated", or FALSE for none: the analysis layer's
# enum dogpop_interval_kind.
.interval_kind <- function(intervals) {
  if (identical(intervals, TRUE) || identical(intervals, "profile")) return(1L)
  if (identical(intervals, "calibrated")) return(2L)
  if (identical(intervals, FALSE)) return(0L)
  .refuse("intervals", 'must be "profile", "calibrated", TRUE or FALSE')
}

# NULL, or one whole number; the analysis layer checks its range.
.replicates <- function(replicates) {
  if (is.null(replicates)) return(NULL)
  if (!is.numeric(replicates) || is.factor(replicates) || length(replicates) != 1 ||
      is.na(replicates) || replicates != floor(replicates) || abs(replicates) > .Machine$integer.max) {
    .refuse("replicates", "must be one whole number, as 199")
  }
  as.integer(replicates)
}

# NULL, or one whole number from 0 to 2^53 (R's doubles hold them exactly).
.seed <- function(seed) {
  if (is.null(seed)) return(NULL)
  if (!is.numeric(seed) || is.factor(seed) || length(seed) != 1 || is.na(seed) ||
      !is.finite(seed) || seed != floor(seed) || seed < 0 || seed > 2^53) {
    .refuse("seed", "must be one whole number from 0 to 2^53")
  }
  as.double(seed)
}

# The coverage target as one number; whether it is a share of all dogs is
# the analysis layer's check.
# A known correction: NULL for the model's own; the analysis layer checks the range.
.correction <- function(x, argument) {
  if (is.null(x)) return(NULL)
  if (!is.numeric(x) || length(x) != 1 || is.na(x)) .refuse(argument, "must be one number")
  as.double(x)
}

# The model by name, as the analysis layer numbers it; NULL for its default.
.model <- function(x) {
  if (is.null(x)) return(NULL)
  models <- c("base", "survey-detection", "auto")
  if (!is.character(x) || length(x) != 1 || is.na(x) || !(x %in% models)) {
    .refuse("model", 'must be "base", "survey-detection" or "auto"')
  }
  match(x, models) - 1L
}

.coverage_target <- function(x) {
  if (is.null(x)) return(NULL)
  if (!is.numeric(x) || length(x) != 1 || is.na(x)) .refuse("coverage_target", "must be one number (percent)")
  as.double(x)
}

.flag <- function(x, argument) {
  if (!is.logical(x) || length(x) != 1 || is.na(x)) .refuse(argument, "must be TRUE or FALSE")
  x
}
