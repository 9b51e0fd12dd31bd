# Fits through the package: what each method gives, how the parts agree with
# each other, and a survey file read the way the dogpop command reads it.
test_that("a fit and its methods agree with each other and with the likelihood", {

  near <- function(a, b, tolerance = 1e-12) all(abs(a - b) <= tolerance * pmax(1, abs(b)))

  zone <- dogpop_zone(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5, smucuv = 3,
                      sumc = 10, sumucv = 12, sumucuv = 8, k = c(25, 30), m = c(5, 7))
  parameters <- c("TDOG", "SDOG", "CUM", "CM", "UOV", "PSEEN")

  # The likelihood at the worked values, as the library's own examples give it.
  worked <- c(tdog = 100, sdog = 20, cum = 30, cm = 40, uov = 60, pseen = 50)
  expect_all(abs(dogpop_loglik(zone, worked) - -17.5154527) < 5e-8,
            identical(dogpop_loglik(zone, worked), dogpop_loglik(zone, setNames(worked, 1:6))),
            !is.finite(dogpop_loglik(zone, replace(worked, "tdog", 0))),
            # Outside the model's domain there is no likelihood, not a finite number.
            is.nan(dogpop_loglik(zone, replace(worked, c("cum", "cm"), c(-30, 400)))),
            is.nan(dogpop_loglik(zone, replace(worked, "pseen", 100.5))))

  # One fit with CM held: the methods agree with each other and with the likelihood.
  fit <- dogpop_fit(zone, fixed = c(cm = 40))
  estimated <- c("TDOG", "SDOG", "CUM", "UOV", "PSEEN")
  expect_all(
    inherits(fit, "dogpop_fit"), fit$converged, fit$status == "converged",
    identical(names(fit$estimates), parameters),
    fit$estimates[["CM"]] == 40, fit$parameters["CM", "role"] == "fixed",
    identical(names(coef(fit)), estimated),
    near(dogpop_loglik(zone, fit$estimates), fit$log_likelihood),
    inherits(logLik(fit), "logLik"), attr(logLik(fit), "df") == 5,
    near(as.numeric(logLik(fit)), fit$log_likelihood),
    near(AIC(fit), 2 * 5 - 2 * fit$log_likelihood), near(AIC(fit), fit$aic))

  # vcov: symmetric, its diagonal the squared standard errors, NA on a bound.
  v <- vcov(fit)
  inside <- estimated[is.na(fit$parameters[estimated, "on_bound"])]
  expect_all(identical(dimnames(v), list(estimated, estimated)), isSymmetric(v),
            near(sqrt(diag(v)[inside]), fit$parameters[inside, "se"], 1e-9))

  # confint: the profile intervals, around the estimates, in R's usual shape.
  ci <- confint(fit)
  expect_all(is.matrix(ci), identical(dimnames(ci), list(estimated, c("2.5 %", "97.5 %"))),
            all(ci[, 1] <= coef(fit) & coef(fit) <= ci[, 2]),
            identical(confint(fit, "tdog"), ci["TDOG", , drop = FALSE]),
            identical(confint(fit, 2:3), ci[2:3, , drop = FALSE]))
  # Where the profile meets the interval's end, it has dropped by the 95% amount.
  for (end in 1:2) {
    at_end <- dogpop_fit(zone, fixed = c(cm = 40, tdog = ci["TDOG", end]), intervals = FALSE)
    expect_all(abs(fit$log_likelihood - at_end$log_likelihood - qchisq(0.95, 1) / 2) < 1e-4)
  }
  total <- confint(fit, "total_dogs")
  expect_all(rownames(total) == "total_dogs",
            total[1] <= fit$derived["total_dogs", "estimate"],
            near(fit$derived["total_dogs", "estimate"], sum(fit$estimates[c("TDOG", "SDOG")])),
            near(fit$derived["coverage_compound_dogs", "estimate"], 100 * 30 / fit$estimates[["TDOG"]]))

  # AIC of several fits, as for other models; the fit with CM free needs one more parameter.
  free <- dogpop_fit(zone)
  table <- AIC(fit, free)
  expect_all(is.data.frame(table), identical(table$df, c(5, 6)), near(table$AIC[2], AIC(free)))

  # Without intervals the estimates stay; the intervals are NA.
  quick <- dogpop_fit(zone, fixed = c(cm = 40), intervals = FALSE)
  expect_all(identical(coef(quick), coef(fit)), all(is.na(confint(quick))))

  # Calibrated intervals: said so, around the estimates, the same for the same
  # seed; unknown kinds and seeds are refused.
  calibrated <- dogpop_fit(zone, fixed = c(cm = 40), intervals = "calibrated", seed = 3)
  again <- dogpop_fit(zone, fixed = c(cm = 40), intervals = "calibrated", seed = 3)
  ci_c <- confint(calibrated)
  expect_all(fit$intervals == "profile", calibrated$intervals == "calibrated", is.na(quick$intervals),
            identical(coef(calibrated), coef(fit)), identical(ci_c, confint(again)),
            all(ci_c[, 1] <= coef(fit) & coef(fit) <= ci_c[, 2]))
  # What reruns the draws, and how far they move each end.
  expect_all(calibrated$seed == 3, calibrated$replicates == 59, is.na(fit$seed), is.na(fit$replicates),
            all(calibrated$parameters["TDOG", c("lower_mc_se", "upper_mc_se")] >= 0),
            is.na(fit$parameters["TDOG", "upper_mc_se"]),
            dogpop_fit(zone, fixed = c(cm = 40), intervals = "calibrated", replicates = 19)$replicates == 19)
  for (bad in list("bootstrap", NA, 2)) {
    expect_all(inherits(tryCatch(dogpop_fit(zone, intervals = bad), error = identity), "dogpop_refused"))
  }
  expect_all(inherits(tryCatch(dogpop_fit(zone, intervals = "calibrated", seed = -1), error = identity),
                     "dogpop_refused"))

  # Printing shows the status and every parameter.
  shown <- capture.output(print(fit))
  expect_all(grepl("converged", shown[1]), all(vapply(parameters, function(p) any(grepl(p, shown)), TRUE)),
            any(grepl("fixed", shown)), identical(capture.output(summary(fit)), shown))

  # One row with the command's CSV columns.
  row <- as.data.frame(fit)
  expect_all(nrow(row) == 1, row$CM_flag == "fixed", near(row$TDOG, fit$estimates[["TDOG"]]),
            all(c(paste0(rep(parameters, each = 5), c("", "_se", "_lower", "_upper", "_flag")),
                  "total_dogs_lower", "coverage_compound_dogs_flag") %in% names(row)))

  # The coverage target: each fit judged against it as the command judges it.
  coverage <- fit$derived["coverage_all_dogs", c("lower", "upper")]
  verdicts <- vapply(c(coverage$upper + 1, coverage$lower - 1, (coverage$lower + coverage$upper) / 2),
                     function(target) dogpop_fit(zone, fixed = c(cm = 40), coverage_target = target)$coverage_against_target, "")
  expect_all(identical(verdicts, c("below target", "above target", "cannot tell")),
            fit$coverage_target == 70, identical(row$coverage_against_target, fit$coverage_against_target),
            fit$derived["dogs_to_vaccinate", "unit"] == "dogs",
            fit$derived["coverage_all_dogs", "label"] == "coverage of all dogs",
            inherits(tryCatch(dogpop_fit(zone, coverage_target = 120), dogpop_refused = function(e) e), "dogpop_refused"))

  # Without street surveys SDOG and PSEEN say nothing: not identified, out of coef.
  blind <- dogpop_fit(dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8))
  expect_all(identical(blind$parameters[c("SDOG", "PSEEN"), "role"], rep("not identified", 2)),
            identical(names(coef(blind)), c("TDOG", "CUM", "CM", "UOV")),
            is.na(blind$estimates[["SDOG"]]), is.na(blind$derived["total_dogs", "estimate"]),
            !is.na(blind$derived["coverage_compound_dogs", "estimate"]), length(blind$warnings) >= 2)

  # Every marked dog kept in: fitted from what the zone can tell, SDOG and PSEEN
  # not identified unless one of them is fixed.
  kept <- dogpop_zone(40, 0, 15, 0, 0, 30, 20, 10, k = c(21, 25), m = c(0, 0))
  kept_fit <- dogpop_fit(kept)
  expect_all(kept_fit$converged, is.finite(kept_fit$log_likelihood),
            identical(kept_fit$parameters[c("SDOG", "PSEEN"), "role"], rep("not identified", 2)),
            all(!is.na(confint(kept_fit)["TDOG", ])))
  told <- dogpop_fit(kept, fixed = c(pseen = 50))
  expect_all(told$parameters["SDOG", "role"] == "estimated", is.finite(told$estimates[["SDOG"]]))

  # The default plan: shares 0.01 to 99.99 percent, each scale 1 / start.
  plan <- dogpop_default_settings(zone)
  expect_all(identical(rownames(plan), parameters), all(plan$role == "estimated"),
            all(plan[c("CUM", "CM", "UOV", "PSEEN"), "lower"] == 0.01),
            all(plan[c("CUM", "CM", "UOV", "PSEEN"), "upper"] == 99.99),
            near(plan$scale * plan$start, rep(1, 6)), all(plan$lower <= plan$start & plan$start <= plan$upper))
  narrowed <- dogpop_plan(zone, bounds = list(TDOG = c(NA, 500)), start = c(PSEEN = 40))
  expect_all(narrowed["TDOG", "upper"] == 500, narrowed["TDOG", "lower"] == plan["TDOG", "lower"],
            narrowed["PSEEN", "start"] == 40)

  # A survey file: one row per zone, each the fit of that zone on its own.
  path <- tempfile(fileext = ".csv")
  writeLines(c("Zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,K2,m2",
               "North,10,20,4,5,3,10,12,8,25,5,30,7",
               "\"South, by the river\",10,20,4,5,3,10,12,8,25,5,,"), path)
  fits <- dogpop_fit_file(path, fixed = c(cm = 40))
  south <- dogpop_fit(dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8, k = 25, m = 5), fixed = c(cm = 40))
  wide <- as.data.frame(fits, shape = "wide")
  expect_all(identical(names(fits$fits), c("North", "South, by the river")),
            identical(coef(fits$fits$North), coef(fit)),
            identical(wide$zone, names(fits$fits)),
            identical(wide[1, -(1:2)], as.data.frame(fit)),
            identical(`rownames<-`(wide[2, -(1:2)], NULL), as.data.frame(south)))
  # The long frame: a row per zone and quantity, the fit's numbers in it.
  long <- as.data.frame(fits)
  north <- long[long$zone == "North", ]
  expect_all(identical(long, fits$estimates), nrow(long) == 2 * (6 + nrow(fit$derived)), all(long$line[long$zone == "North"] == 2),
            identical(north$estimate[north$quantity == "TDOG"], fit$estimates[["TDOG"]]),
            identical(north$upper[north$quantity == "total_dogs"], fit$derived["total_dogs", "upper"]),
            identical(unique(long$unit), c("dogs", "percent", "")),
            any(grepl("total_dogs", capture.output(print(fits)))))
  semicolons <- tempfile(fileext = ".csv")
  writeLines(gsub(",", ";", readLines(path)[1:2]), semicolons)
  expect_all(identical(as.data.frame(dogpop_fit_file(semicolons, fixed = c(cm = 40)), shape = "wide"),
                      wide[1, ]))

  # nobs, BIC and fitted as R's generics give them; plot draws a profile curve.
  expect_all(nobs(fit) == 8 + 2 * 2, attr(logLik(fit), "nobs") == nobs(fit),
            abs(BIC(fit) - (-2 * fit$log_likelihood + log(nobs(fit)) * 5)) < 1e-9,
            identical(dim(fitted(fit)), c(2L, 2L)),
            identical(unname(fitted(fit)[, "marked"]), fit$street$marked_expected),
            all(abs(fitted(fit) - cbind(c(25, 30), c(5, 7))) < 10))
  grDevices::pdf(NULL)
  drawn <- plot(fit, "TDOG")
  grDevices::dev.off()
  expect_all(is.data.frame(drawn$curves$TDOG), nrow(drawn$curves$TDOG) > 10,
            all(drawn$curves$TDOG$drop >= -1e-9))
  # print speaks as the command: "warning:" lines, units after the names.
  printed <- capture.output(print(dogpop_fit(zone, fixed = c(cm = 40, sdog = 0))))
  expect_all(any(grepl("^  TDOG dogs ", printed)), any(grepl("^  coverage of all dogs \\(%\\) ", printed)),
            any(grepl("^  coverage: (below|above) target against the 70% target", printed)),
            any(grepl("^  warning: SDOG: the interval reaches the lower bound", capture.output(print(fit)))))

  # What older scripts called, with their arguments of then. free names the
  # parameters not fixed, in any order, and changes nothing in the fit.
  named <- dogpop_fit(zone, fixed = c(cm = 40), free = c("pseen", "tdog", 2, "CUM", "uov"))
  expect_all(identical(coef(named), coef(fit)), identical(named$parameters, fit$parameters))
  # trace shows the library's trace of the fit's first 19 evaluations on R's
  # console; counter, when given, decides instead: below 19 the trace shows.
  traced <- capture.output(quiet <- dogpop_fit(zone, fixed = c(cm = 40), trace = TRUE, intervals = FALSE))
  expect_all(length(traced) == 19, identical(sub(" .*", "", traced), as.character(1:19)),
            identical(coef(quiet), coef(fit)),
            length(capture.output(q <- dogpop_fit(zone, counter = 18, intervals = FALSE))) == 19,
            length(capture.output(q <- dogpop_fit(zone, counter = 19, trace = TRUE, intervals = FALSE))) == 0,
            length(capture.output(q <- dogpop_fit(zone, intervals = FALSE))) == 0)
  # The first record is the objective at the plan's start, each of the five
  # free variables scaled to 1 there.
  record <- as.numeric(strsplit(traced[1], " ")[[1]])
  held <- dogpop_plan(zone, fixed = c(cm = 40))
  expect_all(length(record) == 2 + 5, record[1] == 1, near(record[3:7], rep(1, 5)),
            near(record[2], -dogpop_loglik(zone, setNames(held$start, rownames(held)))))
  # A zone given as a list of its fields is the zone dogpop_zone() builds.
  expect_all(identical(dogpop_check_zone(unclass(zone)), zone),
            identical(dogpop_check_zone(zone), zone),
            identical(dogpop_check_zone(list(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5,
                                             smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8)),
                      dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8)))
  # The default scale is the analysis layer's: the plan's scale at its starts.
  expect_all(identical(dogpop_default_scale(plan$start), plan$scale),
            identical(dogpop_default_scale(c(4, 0.5, 0, -3)), c(0.25, 2, 1, 1)),
            identical(dogpop_default_scale(numeric(0)), numeric(0)))
  # dogpop_load() takes its old arguments, says it is not needed, and does nothing.
  said <- tryCatch(dogpop_load(library = "libdogpop.so", adapters = "libdogpop_r.so"), message = conditionMessage)
  expect_all(grepl("no longer needed", said), isTRUE(suppressMessages(dogpop_load())))

  # Intervals at another level: confint profiles the zone again, its columns
  # named as R names them, inside the 95% intervals; the fit says its level.
  ci90 <- confint(fit, level = 0.9)
  at90 <- dogpop_fit(zone, fixed = c(cm = 40), level = 0.9)
  expect_all(identical(dimnames(ci90), list(estimated, c("5 %", "95 %"))),
            identical(unname(ci90), unname(as.matrix(at90$parameters[estimated, c("lower", "upper")]))),
            all(ci[, 1] <= ci90[, 1] & ci90[, 2] < ci[, 2]), at90$level == 0.9, fit$level == 0.95,
            identical(confint(at90, level = 0.9), ci90),
            any(grepl("90% profile interval", capture.output(print(at90)), fixed = TRUE)))
})

test_that("the model of the street surveys is chosen by name and named in the fit", {
  zone <- dogpop_zone(marked_confined = 20, marked_unconfined = 30, smc = 20, smucv = 18,
                      smucuv = 12, sumc = 45, sumucv = 63, sumucuv = 42,
                      k = c(34, 52, 70), m = c(4, 9, 15))
  base <- dogpop_fit(zone, intervals = FALSE, model = "base")
  each <- dogpop_fit(zone, intervals = FALSE, model = "survey-detection")
  auto <- dogpop_fit(zone, intervals = FALSE, model = "auto")
  expect_all(base$model == "base", is.na(base$aic_survey_detection),
             each$model == "survey-detection", each$parameters["PSEEN", "role"] == "per survey",
             auto$model == "survey-detection", auto$aic_survey_detection < auto$aic_base,
             as.data.frame(auto)$model == "survey-detection")
  expect_error(dogpop_fit(zone, model = "each"), "model")
})
