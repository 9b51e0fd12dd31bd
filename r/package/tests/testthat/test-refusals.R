# What the package refuses: the inputs the dogpop command refuses, and the R
# values that are no counts or numbers. Each refusal is an error of class
# dogpop_refused whose message starts with the argument it concerns.
test_that("what the command refuses, the package refuses, naming the argument", {

  zone <- dogpop_zone(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5, smucuv = 3,
                      sumc = 10, sumucv = 12, sumucuv = 8, k = c(25, 30), m = c(5, 7))
  counts <- list(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5, smucuv = 3,
                 sumc = 10, sumucv = 12, sumucuv = 8, k = c(25, 30), m = c(5, 7))
  with_counts <- function(...) do.call(dogpop_zone, modifyList(counts, list(...)))
  fit_with <- function(...) dogpop_fit(zone, ...)
  csv <- function(...) {
    path <- tempfile(fileext = ".csv")
    writeLines(c(...), path)
    path
  }
  header <- "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2"

  # expression, the argument named, and the message after it.
  cases <- list(
    # Counts the analysis layer refuses, as the command does.
    list(quote(with_counts(smc = -1)), "smc", "smc is negative \\(-1\\)"),
    list(quote(with_counts(m = c(5, 21))), "m", "m2 = 21 marked dogs counted on the street but only 20"),
    list(quote(with_counts(smc = 25)), "smc", "the compound survey found 33 marked dogs"),
    list(quote(with_counts(marked_confined = 30, marked_unconfined = 0)), "m",
         "m1 = 5 marked dogs counted on the street but only 0 marked dogs are unconfined"),
    list(quote(with_counts(k = 1:6, m = rep(1, 6))), "k", "surveys is 6: a zone has 0 to 5 street surveys"),
    list(quote(with_counts(marked_confined = 2147483647, marked_unconfined = 1)), "marked_confined",
         "too large for a count"),
    # R's NA_integer_ is -2^31 inside: it is NA, not a count. -2^31 itself is negative.
    list(quote(with_counts(smc = NA_integer_)), "smc", "is NA"),
    list(quote(with_counts(k = c(25L, NA_integer_))), "k", "is NA"),
    list(quote(with_counts(sumc = -2^31)), "sumc", "sumc is negative \\(-2147483648\\)"),
    list(quote(with_counts(sumc = 2^31)), "sumc", "outside the 32-bit integer range"),
    list(quote(with_counts(sumc = 2.5)), "sumc", "whole numbers"),
    list(quote(with_counts(sumc = TRUE)), "sumc", "whole number"),
    list(quote(with_counts(sumc = c(1, 2))), "sumc", "must be one count"),
    list(quote(with_counts(m = 5)), "m", "1 street counts of marked dogs but 2"),
    # Settings outside the model's domain, refused by the analysis layer.
    list(quote(fit_with(fixed = c(tdog = -5))), "fixed", "TDOG fixed value -5 is outside the meaningful range"),
    list(quote(fit_with(fixed = c(tdog = 25))), "fixed", "TDOG fixed at 25 is below the"),
    list(quote(fit_with(fixed = c(cum = -20))), "fixed", "CUM fixed value -20 is outside the meaningful range"),
    list(quote(fit_with(fixed = c(pseen = 100))), "fixed", "PSEEN fixed value 100 is outside"),
    list(quote(fit_with(fixed = c(cm = NaN))), "fixed", "CM fixed value nan is not a finite number"),
    list(quote(fit_with(start = c(uov = Inf))), "start", "UOV start value inf is not a finite number"),
    list(quote(fit_with(scales = c(tdog = 5e-324))), "scales", "TDOG scale 4.94066e-324 is not a normal positive number"),
    list(quote(fit_with(scales = c(tdog = 0))), "scales", "not a normal positive number"),
    list(quote(fit_with(scales = c(sdog = -1))), "scales", "not a normal positive number"),
    list(quote(fit_with(bounds = list(tdog = c(500, 400)))), "bounds", "lower bound 500 is not below upper bound 400"),
    list(quote(fit_with(bounds = list(cum = c(NA, 150)))), "bounds", "CUM upper value 150 is outside"),
    list(quote(fit_with(bounds = list(tdog = c(50, 60)), start = c(tdog = 70))), "start",
         "TDOG start value 70 is outside its bounds"),
    # R values that name no parameter or no number.
    list(quote(fit_with(fixed = c(dogs = 1))), "fixed", "unknown parameter \"dogs\""),
    list(quote(fit_with(fixed = c("7" = 1))), "fixed", "unknown parameter \"7\""),
    list(quote(fit_with(fixed = c(tdog = 100, "1" = 90))), "fixed", "names TDOG twice"),
    list(quote(fit_with(fixed = c(20, 30))), "fixed", "every value needs a parameter name"),
    list(quote(fit_with(fixed = c(cm = NA))), "fixed", "cm is NA"),
    list(quote(fit_with(start = list(tdog = "100"))), "start", "tdog must be one number"),
    list(quote(fit_with(bounds = list(tdog = 50))), "bounds", "tdog must be c\\(lower, upper\\)"),
    list(quote(fit_with(intervals = NA)), "intervals", 'must be "profile", "calibrated", TRUE or FALSE'),
    list(quote(dogpop_fit(unclass(zone))), "zone", "must come from dogpop_zone"),
    list(quote(dogpop_loglik(zone, c(tdog = 100))), "values", "lacks SDOG, CUM, CM, UOV, PSEEN"),
    list(quote(confint(dogpop_fit(zone, intervals = FALSE), "dogs")), "parm", "no interval for dogs"),
    # free names exactly the parameters not fixed; counter and trace decide the trace.
    list(quote(fit_with(free = c("tdog", "sdog"))), "free", "CUM, CM, UOV, PSEEN neither free nor fixed"),
    list(quote(fit_with(fixed = c(cm = 40), free = 1:6)), "free", "CM cannot be both free and fixed"),
    list(quote(fit_with(free = c(1:6, 1))), "free", "names TDOG twice"),
    list(quote(fit_with(free = c("dogs", 2:6))), "free", "unknown parameter \"dogs\""),
    list(quote(fit_with(free = c(NA, 2:6))), "free", "unknown parameter \"NA\""),
    list(quote(fit_with(free = list(1:2, 3:6))), "free", "must name parameters"),
    list(quote(fit_with(free = TRUE)), "free", "must name parameters"),
    list(quote(fit_with(trace = NA)), "trace", "must be TRUE or FALSE"),
    list(quote(fit_with(trace = "yes")), "trace", "must be TRUE or FALSE"),
    list(quote(fit_with(counter = NA_integer_)), "counter", "is NA"),
    list(quote(fit_with(counter = 2.5)), "counter", "must be one whole number"),
    list(quote(fit_with(counter = c(0, 1))), "counter", "must be one whole number"),
    list(quote(fit_with(counter = 2^31)), "counter", "outside the 32-bit integer range"),
    # A zone given as a list of its fields, as older scripts built it.
    list(quote(dogpop_check_zone(modifyList(counts, list(m = c(5, 21))))), "m",
         "m2 = 21 marked dogs counted on the street but only 20"),
    list(quote(dogpop_check_zone(modifyList(counts, list(smc = -1)))), "smc", "smc is negative"),
    list(quote(dogpop_check_zone(modifyList(counts, list(sumc = NA_integer_)))), "sumc", "is NA"),
    list(quote(dogpop_check_zone(counts[-3])), "smc", "smc is not given"),
    list(quote(dogpop_check_zone(c(counts, list(dogs = 1)))), "zone", "unknown field\\(s\\) dogs"),
    list(quote(dogpop_check_zone(c(counts, list(smc = 4)))), "smc", "smc is given twice"),
    list(quote(dogpop_check_zone(unname(counts))), "zone", "every field needs a name"),
    list(quote(dogpop_check_zone(c(a = 1))), "zone", "must be a list of counts"),
    list(quote(dogpop_check_zone(modifyList(counts, list(k = 25)))), "m", "2 street counts of marked dogs but 1"),
    list(quote(fit_with(level = 95)), "level", "level 95 is outside 0.5 to 0.9999"),
    list(quote(fit_with(level = "0.9")), "level", "must be one number"),
    list(quote(confint(dogpop_fit(zone, intervals = FALSE), level = 1)), "level", "level 1 is outside"),
    list(quote(dogpop_default_scale(NA)), "start", "is NA"),
    list(quote(dogpop_default_scale(Inf)), "start", "must hold finite numbers"),
    list(quote(dogpop_default_scale("1")), "start", "must be numeric"),
    # 1 / start overflows: no scale the minimiser could work with.
    list(quote(dogpop_default_scale(1e-320)), "start", "has no usable scale"),
    # Survey files: FILE:LINE:COLUMN, then what is wrong (more cases in survey_files.R).
    list(quote(dogpop_fit_file(csv(header, "A,10,20,4,5,3,10,12,8,25,21,30,7"))),
         "[^ ]+: line 2, column K `m1`", "m1 = 21 marked dogs"),
    list(quote(dogpop_fit_file(csv(header, "A,10,20,4,5,3,10,12,8,,,30,7"))),
         "[^ ]+: line 2, column L `k2`", "survey 2 is filled in but survey 1 is empty"),
    list(quote(dogpop_fit_file(csv(header, "A,10,20,4,5,3,10,12,8,25,,,"))), "[^ ]+: line 2, column J `k1`", "k1 without m1"),
    list(quote(dogpop_fit_file(csv(header, "A,10,20,four,5,3,10,12,8,25,5,,"))),
         "[^ ]+: line 2, column D `smc`", "smc is \"four\", not a whole number"),
    list(quote(dogpop_fit_file(csv(header, "A,10,20,4,5,3,10,12,8,25,5,,"), fixed = c(tdog = 30))),
         "[^ ]+: line 2: zone \"A\"", "fixed: TDOG fixed at 30 is below"),
    list(quote(dogpop_fit_file(csv("zone,marked_confined", "A,1"))), "[^ ]+: line 1", "missing column \"marked_unconfined\""),
    list(quote(dogpop_fit_file(tempfile())), "cannot read [^ ]+", "No such file or directory"),
    list(quote(dogpop_fit_file(c("a.csv", "b.csv"))), "path", "must be one file name"))

  failed <- 0
  for (case in cases) {
    what <- deparse1(case[[1]])
    e <- tryCatch({ eval(case[[1]]); NULL }, error = function(e) e)
    expected <- paste0("^", case[[2]], ": (.* )?", case[[3]])
    if (is.null(e) || !inherits(e, "dogpop_refused") || !grepl(expected, conditionMessage(e))) {
      failed <- failed + 1
      cat("FAILED:", what, "\n  expected:", expected, "\n  got:",
          if (is.null(e)) "no error" else conditionMessage(e), "\n")
    }
  }
  cat(sprintf("%d refusals checked, %d failed\n", length(cases), failed))
  expect_all(failed == 0)

  # A refusal leaves nothing half done: the same session fits on.
  expect_all(dogpop_fit(zone, intervals = FALSE)$converged)
})
