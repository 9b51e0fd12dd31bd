# dogpop from R: dog-population estimates by maximum likelihood.
#
#   source("r/dogpop.R")
#
# Two layers over the shared library libdogpop, loaded with dyn.load and
# called with .C, which hands every argument over by address as the library
# takes it:
#
# - LOGMULTI, LOGBIN, LOGLIK, FUNCT1 and N_E04JYF with their exact argument
#   lists, for code that fills the blocks itself. The three that return a
#   value return it; FUNCT1 and N_E04JYF return the list of their arguments
#   as the routine left them (as .C does). Only sizes and 32-bit ranges are
#   checked: inputs the library treats as fatal end the R session.
# - dogpop_zone(), dogpop_fit(), dogpop_loglik() and dogpop_default_settings(),
#   with parameters in natural units (dogs, percent) and every input checked
#   first (stop() with a clear message), so that no input reaches one of the
#   library's fatal errors.
#
# The library is found through the DOGPOP_LIBRARY environment variable, next
# to this file, or in the source checkout's build/ folder; the adapters
# library (libdogpop_r, built beside it from r/value_routines.c) through
# DOGPOP_R_ADAPTERS, next to this file, or in build/r/. dogpop_load() takes
# both paths explicitly.

.dogpop <- new.env()
.dogpop$here <- tryCatch(dirname(normalizePath(sys.frame(1)$ofile)), error = function(e) NULL)

DOGPOP_PARAMETERS <- c("tdog", "sdog", "cum", "cm", "uov", "pseen")
DOGPOP_PERCENT <- c("cum", "cm", "uov", "pseen")
DOGPOP_INT_MAX <- 2147483647
DOGPOP_INT_MIN <- -2147483648
# The minimiser stops after 400 evaluations per free variable.
DOGPOP_EVALUATIONS_PER_FREE <- 400
# A counter that starts here or above writes no evaluation trace.
DOGPOP_QUIET_COUNTER <- 19
DOGPOP_STATUS_MESSAGES <- c(
  "0" = "converged",
  "1" = "invalid arguments: nothing evaluated",
  "2" = "evaluation budget spent: the best point so far",
  "3" = "very probably a minimum, but rounding kept the final test from being met",
  "4" = "the objective was not finite at the start")

.dogpop_shared_name <- function(stem) {
  paste0(if (.Platform$OS.type == "windows") "" else "lib", stem, .Platform$dynlib.ext)
}

.dogpop_find <- function(variable, stem, build_folder) {
  named <- Sys.getenv(variable)
  if (nzchar(named)) return(named)
  places <- character(0)
  if (!is.null(.dogpop$here)) {
    places <- c(file.path(.dogpop$here, .dogpop_shared_name(stem)),
                file.path(.dogpop$here, "..", build_folder, .dogpop_shared_name(stem)))
  }
  found <- places[file.exists(places)]
  if (length(found) == 0) {
    stop(sprintf("cannot find %s; set %s to its path. Tried: %s",
                 .dogpop_shared_name(stem), variable, paste(places, collapse = "; ")),
         call. = FALSE)
  }
  found[1]
}

dogpop_load <- function(library = NULL, adapters = NULL) {
  if (is.null(library)) library <- .dogpop_find("DOGPOP_LIBRARY", "dogpop", "build")
  if (is.null(adapters)) adapters <- .dogpop_find("DOGPOP_R_ADAPTERS", "dogpop_r", "build/r")
  lib <- dyn.load(normalizePath(library))
  extra <- dyn.load(normalizePath(adapters))
  .dogpop$symbols <- list(
    FUNCT1 = getNativeSymbolInfo("FUNCT1", lib),
    N_E04JYF = getNativeSymbolInfo("N_E04JYF", lib),
    LOGMULTI = getNativeSymbolInfo("dogpop_r_LOGMULTI", extra),
    LOGBIN = getNativeSymbolInfo("dogpop_r_LOGBIN", extra),
    LOGLIK = getNativeSymbolInfo("dogpop_r_LOGLIK", extra))
  invisible(TRUE)
}

.dogpop_symbol <- function(name) {
  if (is.null(.dogpop$symbols)) dogpop_load()
  .dogpop$symbols[[name]]
}

# --- the raw layer ---------------------------------------------------------

.whole <- function(x) is.numeric(x) && !anyNA(x) && all(is.finite(x)) && all(x == floor(x))

.raw_int <- function(x, name, size = 1L) {
  if (is.logical(x) || !.whole(x)) stop(sprintf("%s must hold whole numbers", name), call. = FALSE)
  if (length(x) > size) stop(sprintf("%s holds %d values; at most %d fit", name, length(x), size),
                             call. = FALSE)
  if (size == 1L && length(x) != 1L) stop(sprintf("%s must be one number", name), call. = FALSE)
  if (any(x < DOGPOP_INT_MIN | x > DOGPOP_INT_MAX)) {
    stop(sprintf("%s is outside the 32-bit integer range", name), call. = FALSE)
  }
  c(as.integer(x), integer(size - length(x)))
}

.raw_double <- function(x, name, size = 1L) {
  if (!is.numeric(x) || is.logical(x)) stop(sprintf("%s must be numeric", name), call. = FALSE)
  if (length(x) > size) stop(sprintf("%s holds %d values; at most %d fit", name, length(x), size),
                             call. = FALSE)
  if (size == 1L && length(x) != 1L) stop(sprintf("%s must be one number", name), call. = FALSE)
  c(as.double(x), double(size - length(x)))
}

LOGMULTI <- function(N, P, K) {
  .C(.dogpop_symbol("LOGMULTI"), .raw_int(N, "N"), .raw_double(P, "P", 6L),
     .raw_int(K, "K", 6L), value = double(1))$value
}

LOGBIN <- function(N, P, K) {
  .C(.dogpop_symbol("LOGBIN"), .raw_double(N, "N"), .raw_double(P, "P"), .raw_int(K, "K"),
     value = double(1))$value
}

LOGLIK <- function(TDOG, SDOG, CUM, CM, PSEEN, ISURV, K, M, MARKED_CONFINED, MARKED_UNCONFINED,
                   SMC, SMUCV, SMUCUV, SUMC, SUMUCV, SUMUCUV, UOV) {
  .C(.dogpop_symbol("LOGLIK"), .raw_double(TDOG, "TDOG"), .raw_double(SDOG, "SDOG"),
     .raw_double(CUM, "CUM"), .raw_double(CM, "CM"), .raw_double(PSEEN, "PSEEN"),
     .raw_int(ISURV, "ISURV"), .raw_int(K, "K", 5L), .raw_int(M, "M", 5L),
     .raw_int(MARKED_CONFINED, "MARKED_CONFINED"), .raw_int(MARKED_UNCONFINED, "MARKED_UNCONFINED"),
     .raw_int(SMC, "SMC"), .raw_int(SMUCV, "SMUCV"), .raw_int(SMUCUV, "SMUCUV"),
     .raw_int(SUMC, "SUMC"), .raw_int(SUMUCV, "SUMUCV"), .raw_int(SUMUCUV, "SUMUCUV"),
     .raw_double(UOV, "UOV"), value = double(1))$value
}

FUNCT1 <- function(N, XC, FC = 0, IUSER, USER) {
  .C(.dogpop_symbol("FUNCT1"), N = .raw_int(N, "N"), XC = .raw_double(XC, "XC", 12L),
     FC = .raw_double(FC, "FC"), IUSER = .raw_int(IUSER, "IUSER", 100L),
     USER = .raw_double(USER, "USER", 100L))
}

N_E04JYF <- function(N, IBOUND, BL, BU, XC, F = 0, IW = integer(20), LIW = 20L, W = double(500),
                     LW = 500L, IUSER, USER, IFAIL) {
  .C(.dogpop_symbol("N_E04JYF"), N = .raw_int(N, "N"), IBOUND = .raw_int(IBOUND, "IBOUND"),
     BL = .raw_double(BL, "BL", 12L), BU = .raw_double(BU, "BU", 12L),
     XC = .raw_double(XC, "XC", 12L), F = .raw_double(F, "F"), IW = .raw_int(IW, "IW", 20L),
     LIW = .raw_int(LIW, "LIW"), W = .raw_double(W, "W", 500L), LW = .raw_int(LW, "LW"),
     IUSER = .raw_int(IUSER, "IUSER", 100L), USER = .raw_double(USER, "USER", 100L),
     IFAIL = .raw_int(IFAIL, "IFAIL"))
}

# --- the checked layer -----------------------------------------------------

.fail <- function(...) stop(sprintf(...), call. = FALSE)

.zone_counts <- c("marked_confined", "marked_unconfined", "smc", "smucv", "smucuv", "sumc",
                  "sumucv", "sumucuv")

dogpop_zone <- function(marked_confined, marked_unconfined, smc, smucv, smucuv, sumc, sumucv,
                        sumucuv, k = integer(0), m = integer(0)) {
  dogpop_check_zone(list(marked_confined = marked_confined, marked_unconfined = marked_unconfined,
                         smc = smc, smucv = smucv, smucuv = smucuv, sumc = sumc, sumucv = sumucv,
                         sumucuv = sumucuv, k = k, m = m))
}

.count <- function(x, name) {
  if (is.logical(x) || !is.numeric(x) || anyNA(x) || any(!is.finite(x)) || any(x != floor(x))) {
    .fail("%s must hold whole numbers of dogs", name)
  }
  if (any(x < 0)) .fail("%s is negative", name)
  if (any(x > DOGPOP_INT_MAX)) .fail("%s is outside the 32-bit integer range", name)
  as.double(x)
}

# A zone's data (a list of the fields of dogpop_zone()) checked and normalised.
dogpop_check_zone <- function(zone) {
  if (!is.list(zone)) .fail("zone data must be a list of counts (see dogpop_zone())")
  if (is.null(names(zone)) || any(!nzchar(names(zone)))) .fail("every zone data field needs a name")
  unknown <- setdiff(names(zone), c(.zone_counts, "k", "m"))
  if (length(unknown)) .fail("unknown zone data field(s): %s", paste(unknown, collapse = ", "))
  missing <- setdiff(.zone_counts, names(zone))
  if (length(missing)) .fail("zone data lacks %s", paste(missing, collapse = ", "))
  out <- list()
  for (name in .zone_counts) {
    if (length(zone[[name]]) != 1) .fail("%s must be one count", name)
    out[[name]] <- .count(zone[[name]], name)
  }
  for (name in c("k", "m")) {
    value <- if (is.null(zone[[name]])) numeric(0) else zone[[name]]
    out[[name]] <- if (length(value)) .count(value, name) else numeric(0)
  }
  if (length(out$k) != length(out$m)) {
    .fail("k has %d street surveys but m has %d: give both counts for every survey",
          length(out$k), length(out$m))
  }
  if (length(out$k) > 5) .fail("%d street surveys: at most 5 are allowed", length(out$k))
  # The library adds these up in 32-bit integers.
  if (out$marked_confined + out$marked_unconfined > DOGPOP_INT_MAX) {
    .fail("marked_confined + marked_unconfined exceeds the 32-bit integer range")
  }
  if (sum(unlist(out[.zone_counts[3:8]])) > DOGPOP_INT_MAX) {
    .fail("the compound survey's counts add up to more than the 32-bit integer range")
  }
  structure(out, class = "dogpop_zone")
}

# The parameter named by key: a name (any case) or its number 1..6.
.parameter <- function(key) {
  # Names are strings in R: c("1" = 100) numbers TDOG.
  if (is.character(key) && length(key) == 1 && grepl("^-?[0-9]+$", key)) key <- as.numeric(key)
  if (is.character(key) && length(key) == 1 && tolower(key) %in% DOGPOP_PARAMETERS) {
    return(tolower(key))
  }
  if (is.numeric(key) && length(key) == 1 && !is.na(key) && key == floor(key)) {
    if (key >= 1 && key <= 6) return(DOGPOP_PARAMETERS[key])
    .fail("parameter number %s is outside 1..6", format(key))
  }
  .fail("unknown parameter %s: use one of %s or a number 1..6", deparse(key),
        paste(DOGPOP_PARAMETERS, collapse = ", "))
}

# A list keyed by parameter name from a named vector or list.
.by_parameter <- function(x, what) {
  if (is.null(x) || length(x) == 0) return(list())
  if (is.null(names(x)) || any(!nzchar(names(x)))) .fail("every entry of %s needs a parameter name", what)
  out <- list()
  for (i in seq_along(x)) {
    name <- .parameter(names(x)[i])
    if (!is.null(out[[name]])) .fail("%s names %s twice", what, name)
    out[[name]] <- x[[i]]
  }
  out
}

.finite <- function(x, what) {
  if (!is.numeric(x) || is.logical(x) || length(x) != 1) .fail("%s must be one number", what)
  if (!is.finite(x)) .fail("%s = %s is not finite", what, format(x))
  as.double(x)
}

# The power of two nearest 1/start (1 for starts below 1): the minimiser
# starts near 1, and scaling by a power of two adds no rounding.
dogpop_default_scale <- function(start) {
  2^-round(log2(max(abs(start), 1)))  # round() takes halves to even, as Python's does
}

# Start, bounds and scale of each parameter when dogpop_fit() is not given
# them: as in the Python layer, see the README.
dogpop_default_settings <- function(zone) {
  z <- dogpop_check_zone(zone)
  marked <- z$marked_confined + z$marked_unconfined
  survey_marked <- z$smc + z$smucv + z$smucuv
  survey_unmarked <- z$sumc + z$sumucv + z$sumucuv
  survey_unconfined <- z$smucv + z$smucuv + z$sumucv + z$sumucuv
  share <- function(part, whole) min(max(if (whole > 0) 100 * part / whole else 50, 1), 99)
  cum <- share(z$sumc, survey_unmarked)
  cm <- share(z$marked_confined, marked)
  uov <- share(z$smucv + z$sumucv, survey_unconfined)
  pseen <- 50
  tdog <- if (survey_marked > 0) marked * (survey_marked + survey_unmarked) / survey_marked
          else 2 * marked
  tdog <- max(tdog, marked + 1)
  mean_k <- if (length(z$k)) sum(z$k) / length(z$k) else 0
  compound_seen <- (uov / 100) * (tdog - marked) * (1 - cum / 100)
  sdog <- max(mean_k / (pseen / 100) - compound_seen, 1)
  ranges <- list(tdog = list(tdog, c(marked + 1, 10 * tdog)),
                 sdog = list(sdog, c(0, 10 * max(sdog, tdog))),
                 cum = list(cum, c(1, 99)), cm = list(cm, c(1, 99)),
                 uov = list(uov, c(1, 99)), pseen = list(pseen, c(1, 99)))
  lapply(ranges, function(r) list(start = r[[1]], bounds = r[[2]],
                                  scale = dogpop_default_scale(r[[1]])))
}

.free_parameters <- function(free, fixed) {
  if (is.null(free)) {
    names <- setdiff(DOGPOP_PARAMETERS, names(fixed))
  } else {
    if (length(free) > 6) .fail("%d free parameters: at most 6 can be fitted", length(free))
    names <- character(0)
    for (key in as.list(free)) {
      name <- .parameter(key)
      if (name %in% names) .fail("free names %s twice", name)
      names <- c(names, name)
    }
    both <- intersect(names, names(fixed))
    if (length(both)) .fail("%s cannot be both free and fixed", paste(both, collapse = ", "))
    unset <- setdiff(DOGPOP_PARAMETERS, c(names, names(fixed)))
    if (length(unset)) .fail("%s neither free nor fixed: give a value in fixed",
                             paste(unset, collapse = ", "))
  }
  if (length(names) == 0) .fail("nothing to fit: every parameter is fixed (use dogpop_loglik())")
  names
}

# Fits the model to one zone's data by maximum likelihood; the arguments are
# those of the Python layer's fit() (see the README): fixed, start, scales as
# named vectors or lists, bounds as a list of c(lower, upper), free as names
# or numbers.
dogpop_fit <- function(zone, fixed = NULL, free = NULL, start = NULL, bounds = NULL,
                       scales = NULL, trace = FALSE, counter = NULL) {
  z <- dogpop_check_zone(zone)
  fixed <- lapply(.by_parameter(fixed, "fixed"), identity)
  for (name in names(fixed)) fixed[[name]] <- .finite(fixed[[name]], paste("fixed", name))
  names_free <- .free_parameters(free, fixed)
  start <- .by_parameter(start, "start")
  bounds <- .by_parameter(bounds, "bounds")
  scales <- .by_parameter(scales, "scales")
  for (what in c("start", "bounds", "scales")) {
    extra <- setdiff(names(get(what)), names_free)
    if (length(extra)) .fail("%s given for %s, which is not free", what, paste(extra, collapse = ", "))
  }

  defaults <- dogpop_default_settings(z)
  settings <- list()
  for (name in names_free) {
    low <- defaults[[name]]$bounds[1]
    high <- defaults[[name]]$bounds[2]
    begin <- defaults[[name]]$start
    if (!is.null(bounds[[name]])) {
      pair <- bounds[[name]]
      if (!is.numeric(pair) || length(pair) != 2) .fail("bounds for %s must be c(lower, upper)", name)
      low <- .finite(pair[1], paste("lower bound of", name))
      high <- .finite(pair[2], paste("upper bound of", name))
      if (low > high) .fail("bounds for %s: lower %s is above upper %s", name, format(low), format(high))
      begin <- min(max(begin, low), high)
    }
    if (!is.null(start[[name]])) {
      begin <- .finite(start[[name]], paste("start of", name))
      if (!is.null(bounds[[name]]) && !(low <= begin && begin <= high)) {
        .fail("start of %s = %s is outside its bounds (%s, %s)", name, format(begin),
              format(low), format(high))
      }
      low <- min(low, begin)
      high <- max(high, begin)
    }
    if (!is.null(scales[[name]])) {
      scale <- .finite(scales[[name]], paste("scale of", name))
      if (scale <= 0) .fail("scale of %s = %s must be positive", name, format(scale))
    } else {
      scale <- dogpop_default_scale(begin)
    }
    for (what in c("start", "lower bound", "upper bound")) {
      value <- switch(what, "start" = begin, "lower bound" = low, "upper bound" = high)
      if (!is.finite(value * scale)) .fail("%s of %s times its scale is not finite", what, name)
    }
    settings[[name]] <- c(begin = begin, low = low, high = high, scale = scale)
  }

  n <- length(names_free)
  if (is.null(counter)) counter <- if (isTRUE(trace)) 0 else DOGPOP_QUIET_COUNTER
  if (!is.numeric(counter) || length(counter) != 1 || !.whole(counter)) {
    .fail("counter must be a whole number")
  }
  if (counter < DOGPOP_INT_MIN || counter > DOGPOP_INT_MAX) {
    .fail("counter = %s is outside the 32-bit integer range", format(counter, scientific = FALSE))
  }
  top <- DOGPOP_INT_MAX - DOGPOP_EVALUATIONS_PER_FREE * n
  if (counter > top) {
    .fail("counter = %s would overflow during a fit of %d parameter(s): start it at most at %s",
          format(counter, scientific = FALSE), n, format(top, scientific = FALSE))
  }

  order <- match(names_free, DOGPOP_PARAMETERS)
  order <- c(order, setdiff(1:6, order))
  iuser <- c(order, 0, z$marked_confined, z$marked_unconfined, z$smc, z$smucv, z$smucuv, z$sumc,
             z$sumucv, z$sumucuv, length(z$k), z$k, z$m)
  iuser <- c(iuser, double(100 - length(iuser)))
  iuser[100] <- counter
  user <- double(100)
  for (p in 1:6) {
    name <- DOGPOP_PARAMETERS[p]
    s <- settings[[name]]
    # The two slots the library ignores keep the bounds.
    user[(4 * p - 3):(4 * p)] <- if (is.null(s)) c(fixed[[name]], 1, 0, 0)
                                 else c(s[["begin"]], s[["scale"]], s[["low"]], s[["high"]])
  }
  scaled <- function(key) vapply(names_free, function(nm) settings[[nm]][[key]] * settings[[nm]][["scale"]], 0)
  out <- N_E04JYF(n, 0L, BL = scaled("low"), BU = scaled("high"), XC = scaled("begin"),
                  IUSER = iuser, USER = user, IFAIL = 1L)  # 1: the status comes back quietly

  xc <- out$XC[seq_len(n)]
  estimates <- setNames(rep(NA_real_, 6), DOGPOP_PARAMETERS)
  for (name in names(fixed)) estimates[[name]] <- fixed[[name]]
  for (i in seq_len(n)) estimates[[names_free[i]]] <- xc[i] / settings[[names_free[i]]][["scale"]]
  states <- c("free", "lower", "upper", "fixed")
  status <- out$IFAIL
  message <- DOGPOP_STATUS_MESSAGES[as.character(status)]
  structure(list(
    estimates = estimates,
    free = names_free,
    status = status,
    message = if (is.na(message)) paste("status", status) else unname(message),
    minimum = out$F,
    loglik = -out$F,
    evaluations = out$IUSER[100] - as.integer(counter),
    xc = xc,
    bound_state = setNames(states[out$IW[seq_len(n)] + 1], names_free)),
    class = "dogpop_fit")
}

print.dogpop_fit <- function(x, ...) {
  cat(sprintf("dogpop fit: %s (status %d), %d evaluations, log-likelihood %.10g\n",
              x$message, x$status, x$evaluations, x$loglik))
  print(x$estimates)
  invisible(x)
}

# The log-likelihood of a zone's data at the given values of all six
# parameters (natural units: dogs, or percent for cum, cm, uov, pseen).
dogpop_loglik <- function(zone, values) {
  z <- dogpop_check_zone(zone)
  values <- .by_parameter(values, "values")
  missing <- setdiff(DOGPOP_PARAMETERS, names(values))
  if (length(missing)) .fail("values lacks %s", paste(missing, collapse = ", "))
  model <- list()
  for (name in DOGPOP_PARAMETERS) {
    value <- values[[name]]
    if (!is.numeric(value) || is.logical(value) || length(value) != 1) {
      .fail("value of %s must be one number", name)
    }
    model[[name]] <- if (name %in% DOGPOP_PERCENT) as.double(value) / 100 else as.double(value)
  }
  LOGLIK(model$tdog, model$sdog, model$cum, model$cm, model$pseen, length(z$k), z$k, z$m,
         z$marked_confined, z$marked_unconfined, z$smc, z$smucv, z$smucuv, z$sumc, z$sumucv,
         z$sumucuv, model$uov)
}
