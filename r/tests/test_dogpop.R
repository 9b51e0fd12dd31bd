# Tests of the R binding, run by Rscript from CTest with the library's paths
# in DOGPOP_LIBRARY and DOGPOP_R_ADAPTERS and the reference host in
# DOGPOP_FIT_REFERENCE.
source(Sys.getenv("DOGPOP_R_SOURCE", "r/dogpop.R"))
dogpop_load()

failures <- 0
passed <- 0
check <- function(what, ok) {
  if (isTRUE(ok)) {
    passed <<- passed + 1
  } else {
    failures <<- failures + 1
    cat("FAILED:", what, "\n")
  }
}
relative <- function(a, b) abs(a - b) / max(abs(a), abs(b))
refuses <- function(what, expression, pattern) {
  message <- tryCatch({ force(expression); "no error" }, error = function(e) conditionMessage(e))
  check(paste(what, "->", message), grepl(pattern, message))
}

zone <- dogpop_zone(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5, smucuv = 3,
                    sumc = 10, sumucv = 12, sumucuv = 8, k = c(25, 30), m = c(5, 7))
worked <- c(tdog = 100, sdog = 20, cum = 30, cm = 40, uov = 60, pseen = 50)
iuser <- c(1, 6, 3, 4, 5, 2, 0, 10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7)
user <- c(100, 0.01, 0, 0, 20, 0.1, 0, 0, 30, 0.01, 0, 0, 40, 0.01, 0, 0, 60, 0.01, 0, 0,
          50, 0.01, 0, 0)

# The kernels and the likelihood, raw.
check("LOGMULTI N = 0", LOGMULTI(0, rep(0.2, 6), integer(6)) == 0)
check("LOGMULTI worked", abs(LOGMULTI(2, c(0.5, 0.5), c(1, 1)) - (log(2) + 2 * log(0.5))) < 1e-13)
check("LOGMULTI zero cell", abs(LOGMULTI(3, c(0, 1), c(2, 1)) - (log(6) - log(2))) < 1e-13)
check("LOGBIN", abs(LOGBIN(10, 0.5, 5) - (log(252) + 10 * log(0.5))) < 1e-12)
check("LOGBIN real N", abs(LOGBIN(10.5, 0.5, 3) - (log(141.3125) - 10.5 * log(2))) < 1e-12)
for (case in list(c(2, -17.5154527), c(0, -8.5178041), c(-3, -8.5178041))) {
  value <- LOGLIK(100, 20, 0.3, 0.4, 0.5, case[1], c(25, 30), c(5, 7), 10, 20, 4, 5, 3, 10, 12,
                  8, 0.6)
  check(paste("LOGLIK ISURV =", case[1]), abs(value - case[2]) < 5e-8)
}
out <- FUNCT1(2, c(1, 0.5), 0, c(iuser, integer(79), 19), user)
check("FUNCT1 worked", abs(out$FC - 17.5154527) < 5e-8)
check("FUNCT1 counts", out$IUSER[100] == 20)
check("loglik equals the objective",
      dogpop_loglik(zone, worked) == -FUNCT1(0, 0, 0, c(iuser, integer(79), 19),
                                             replace(user, c(2, 6, 10, 14, 18, 22), 1))$FC)
refuses("raw array too long", LOGMULTI(2, rep(0.1, 7), integer(6)), "at most 6 fit")
refuses("raw int out of range", FUNCT1(0, 0, 0, c(2^31, integer(99)), user), "32-bit")
refuses("raw int not whole", LOGBIN(10, 0.5, 2.5), "whole numbers")

# The same fit as the reference host.
reference_fit <- function(...) {
  dogpop_fit(zone, fixed = c(sdog = 20, cum = 30, cm = 40, uov = 60), free = c("tdog", "pseen"),
             start = c(tdog = 100, pseen = 50), bounds = list(tdog = c(30, 1000), pseen = c(1, 99)),
             scales = c(tdog = 0.01, pseen = 0.01), ...)
}
fit <- reference_fit()
program <- Sys.getenv("DOGPOP_FIT_REFERENCE")
if (nzchar(program)) {
  lines <- strsplit(system2(program, stdout = TRUE), " ")
  report <- setNames(lapply(lines, function(l) as.numeric(l[-1])), sapply(lines, `[`, 1))
  check("reference logmulti", relative(LOGMULTI(2, c(0.5, 0.5), c(1, 1)), report$logmulti) <= 1e-12)
  check("reference logbin", relative(LOGBIN(10, 0.5, 5), report$logbin) <= 1e-12)
  check("reference loglik", relative(dogpop_loglik(zone, worked), report$loglik) <= 1e-12)
  check("reference status", fit$status == report$status)
  check("reference evaluations", fit$evaluations == report$evaluations)
  check("reference minimum", relative(fit$minimum, report$minimum) <= 1e-12)
  check("reference loglik of the fit", relative(-fit$loglik, report$minimum) <= 1e-12)
  check("reference xc", all(mapply(relative, fit$xc, report$xc) <= 1e-12))
  check("reference estimates",
        all(mapply(relative, fit$estimates[c("tdog", "pseen")], report$estimates) <= 1e-12))
} else {
  cat("SKIPPED: DOGPOP_FIT_REFERENCE is not set\n")
}
check("held values stay", fit$estimates[["sdog"]] == 20 && fit$estimates[["uov"]] == 60)
by_number <- dogpop_fit(zone, fixed = c("2" = 20, "3" = 30, "4" = 40, "5" = 60), free = c(1, 6),
                        start = c(TDOG = 100, "6" = 50), bounds = list("1" = c(30, 1000), pseen = c(1, 99)),
                        scales = c(tdog = 0.01, Pseen = 0.01))
check("parameters by number", identical(by_number, fit))

# Default settings: the same as the Python layer's, and a sound fit.
defaults <- dogpop_default_settings(zone)
check("default TDOG start", defaults$tdog$start == 105 && defaults$tdog$scale == 2^-7)
check("default TDOG bounds", all(defaults$tdog$bounds == c(31, 1050)))
check("default starts inside bounds", all(sapply(defaults, function(d) d$bounds[1] <= d$start &&
                                                   d$start <= d$bounds[2])))
free_fit <- dogpop_fit(zone, fixed = c(sdog = 20, cm = 40))
check("default fit free", identical(free_fit$free, c("tdog", "cum", "uov", "pseen")))
check("default fit minimum is -loglik at the estimates",
      relative(dogpop_loglik(zone, free_fit$estimates), -free_fit$minimum) <= 1e-12)
top <- DOGPOP_INT_MAX - DOGPOP_EVALUATIONS_PER_FREE * 2
check("largest counter survives", reference_fit(counter = top)$evaluations == fit$evaluations)

# Everything the library would treat as fatal is refused first.
z <- unclass(zone)
with_zone <- function(...) modifyList(z, list(...))
held <- c(sdog = 20, cum = 30, cm = 40, uov = 60)
zone_cases <- list(
  list(with_zone(k = rep(1, 6), m = rep(1, 6)), "6 street surveys: at most 5"),
  list(with_zone(k = c(1, 2), m = 1), "k has 2 street surveys but m has 1"),
  list(with_zone(smc = 2^31), "smc is outside the 32-bit"),
  list(with_zone(k = c(25, -1)), "k is negative"),
  list(with_zone(marked_confined = DOGPOP_INT_MAX, marked_unconfined = 1),
       "marked_confined \\+ marked_unconfined exceeds"),
  list(with_zone(smc = DOGPOP_INT_MAX - 10, sumucuv = 11), "compound survey's counts add up"),
  list(with_zone(sumc = 2.5), "sumc must hold whole numbers"),
  list(with_zone(sumc = TRUE), "sumc must hold whole numbers"),
  list(with_zone(sumc = NA), "sumc must hold whole numbers"),
  list(with_zone(dogs = 3), "unknown zone data field"),
  list(z[names(z) != "smc"], "zone data lacks smc"))
for (case in zone_cases) {
  refuses("fit zone", dogpop_fit(case[[1]], fixed = held), case[[2]])
  refuses("loglik zone", dogpop_loglik(case[[1]], worked), case[[2]])
}
fit_cases <- list(
  list(list(free = c(1, 7), fixed = held), "parameter number 7 is outside 1..6"),
  list(list(free = c(0, 6), fixed = held), "parameter number 0 is outside 1..6"),
  list(list(free = c("tdog", 1)), "free names tdog twice"),
  list(list(free = c(1, 2, 3, 4, 5, 6, 6)), "7 free parameters: at most 6"),
  list(list(free = c("tdog", "sdog"), fixed = held), "sdog cannot be both free and fixed"),
  list(list(free = "tdog", fixed = held), "pseen neither free nor fixed"),
  list(list(fixed = c(held, tdog = 100, pseen = 50)), "nothing to fit"),
  list(list(fixed = c(tdog = 100, "1" = 90)), "fixed names tdog twice"),
  list(list(fixed = c(dogs = 1)), "unknown parameter"),
  list(list(fixed = c(held[-3], cm = NaN)), "fixed cm = NaN is not finite"),
  list(list(fixed = held, start = c(sdog = 5)), "start given for sdog, which is not free"),
  list(list(fixed = held, bounds = list(tdog = c(50, 40))), "lower 50 is above upper 40"),
  list(list(fixed = held, bounds = list(tdog = c(50, 60)), start = c(tdog = 70)),
       "start of tdog = 70 is outside its bounds"),
  list(list(fixed = held, bounds = list(pseen = c(1, Inf))), "upper bound of pseen = Inf"),
  list(list(fixed = held, scales = c(tdog = 0)), "scale of tdog = 0 must be positive"),
  list(list(fixed = held, scales = c(tdog = -0.01)), "must be positive"),
  list(list(fixed = held, start = c(tdog = 1e300), scales = c(tdog = 1e10)),
       "start of tdog times its scale is not finite"),
  list(list(fixed = held, counter = DOGPOP_INT_MAX - 799), "counter = 2147482848 would overflow"),
  list(list(fixed = held, counter = DOGPOP_INT_MAX), "would overflow"),
  list(list(fixed = held, counter = 2^31), "outside the 32-bit integer range"),
  list(list(fixed = held, counter = -2^31 - 1), "outside the 32-bit integer range"),
  list(list(fixed = held, counter = 1.5), "counter must be a whole number"),
  list(list(fixed = held, bounds = list(tdog = 50)), "bounds for tdog must be c\\(lower, upper\\)"),
  list(list(fixed = c(20, 30)), "needs a parameter name"))
for (case in fit_cases) {
  refuses("fit settings", do.call(dogpop_fit, c(list(zone), case[[1]])), case[[2]])
}
refuses("loglik missing", dogpop_loglik(zone, worked[-5]), "values lacks uov")
refuses("loglik bad number", dogpop_loglik(zone, c(worked, "7" = 1)), "parameter number 7")
refuses("loglik twice", dogpop_loglik(zone, c(worked, "1" = 100)), "values names tdog twice")
check("outside the model", !is.finite(dogpop_loglik(zone, replace(worked, "tdog", 0))))

# The raw layer does not guard the library's fatal errors: six street
# surveys end the process, which is why dogpop_fit() checks first.
rscript <- file.path(R.home("bin"), "Rscript")
script <- tempfile(fileext = ".R")
writeLines(c(sprintf("source(%s)", deparse(Sys.getenv("DOGPOP_R_SOURCE", "r/dogpop.R"))),
             "dogpop_load()",
             "FUNCT1(0, 0, 0, c(1, integer(6), 10, 20, 4, 5, 3, 10, 12, 8, 6, integer(84)), rep(1, 100))",
             "cat('survived\\n')"), script)
child <- suppressWarnings(system2(rscript, c("--vanilla", script), stdout = TRUE, stderr = TRUE))
check("fatal input ends the process", !("survived" %in% child) &&
        any(grepl("dogpop: fatal error in FUNCT1: ISURV = 6", child)) &&
        !is.null(attr(child, "status")) && attr(child, "status") != 0)

# The libraries are found next to the script when no variable names them.
beside <- tempfile("dogpop")
dir.create(beside)
copied <- file.copy(c(Sys.getenv("DOGPOP_R_SOURCE", "r/dogpop.R"), Sys.getenv("DOGPOP_LIBRARY"),
                      Sys.getenv("DOGPOP_R_ADAPTERS")),
                    file.path(beside, c("dogpop.R", .dogpop_shared_name("dogpop"),
                                        .dogpop_shared_name("dogpop_r"))))
probe <- file.path(beside, "probe.R")
writeLines(c(sprintf("source(%s)", deparse(file.path(beside, "dogpop.R"))),
             "cat(sprintf('%.17g', LOGBIN(10, 0.5, 5)), getLoadedDLLs()[['libdogpop']][['path']])"),
           probe)
child <- system2("env", c("-u", "DOGPOP_LIBRARY", "-u", "DOGPOP_R_ADAPTERS",
                          file.path(R.home("bin"), "Rscript"), "--vanilla", probe), stdout = TRUE)
words <- strsplit(child, " ")[[1]]
check("found next to the script",
      all(copied) && abs(as.numeric(words[1]) - (log(252) + 10 * log(0.5))) < 1e-12 &&
        words[2] == normalizePath(file.path(beside, .dogpop_shared_name("dogpop"))))
unlink(beside, recursive = TRUE)

cat(sprintf("%d passed, %d failed\n", passed, failures))
if (failures > 0) quit(status = 1)
