# A set of fits as a list of fits, broom's verbs, the frames against the
# command's CSV, confint's level and parm, and fits in parallel: the same
# numbers however the zones are run.
example <- system.file("extdata", "survey_zones.csv", package = "dogpop")
zone <- dogpop_zone(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5, smucuv = 3,
                    sumc = 10, sumucv = 12, sumucuv = 8, k = c(25, 30), m = c(5, 7))

test_that("confint gives the fit's own level and refuses a parm it cannot give, naming the valid ones", {
  at90 <- dogpop_fit(zone, fixed = c(cm = 40), level = 0.9)
  expect_identical(colnames(confint(at90)), c("5 %", "95 %"))
  expect_identical(unname(confint(at90)), unname(as.matrix(at90$parameters[rownames(confint(at90)), c("lower", "upper")])))
  bad <- list(99, 0, -1, 1.5, NA, "XDOG", "CM", TRUE, factor("TDOG"), character(0), list("TDOG"))
  for (parm in bad) {
    error <- tryCatch(confint(at90, parm), error = identity)
    expect_s3_class(error, "dogpop_refused")
    expect_match(conditionMessage(error), "^parm: .*TDOG, SDOG, CUM, UOV, PSEEN \\(or 1 to 5\\), or total_dogs")
  }
  expect_identical(rownames(confint(at90, c(5, 1))), c("PSEEN", "TDOG"))
})

test_that("the fits of a file behave as a list of fits", {
  fits <- dogpop_fit_file(example)
  expect_length(fits, 6)
  expect_identical(names(fits)[1:2], c("Kibera North", "Kibera South"))
  expect_s3_class(fits[["Riverside"]], "dogpop_fit")
  expect_identical(fits[[4]], fits[["Riverside"]])
  two <- fits[c("Bus Park", "Riverside")]
  expect_s3_class(two, "dogpop_fits")
  expect_identical(names(two), c("Bus Park", "Riverside"))
  expect_identical(as.data.frame(two)$line[1], 7)
  expect_identical(lapply(fits, coef)[["Riverside"]], coef(fits[["Riverside"]]))
  expect_identical(fits$fits[["Riverside"]], fits[["Riverside"]])
  expect_identical(coef(fits)["Riverside", ], coef(fits[["Riverside"]]))
  ci <- confint(fits)
  expect_identical(unname(as.matrix(ci[ci$zone == "Riverside", 3:4])), unname(confint(fits[["Riverside"]])))
  printed <- capture.output(print(fits))
  expect_match(printed[1], "6 zones .* 6 converged; against the 70% target: 6 below target")
  expect_true(any(grepl("^Bus Park .*below target +119$", printed)))
  expect_identical(summary(fits)$zones$coverage_against_target, rep("below target", 6))
})

test_that("tidy, glance and augment give a row per quantity, per fit and per street survey", {
  fits <- dogpop_fit_file(example)
  riverside <- fits[["Riverside"]]
  t <- tidy(riverside)
  expect_identical(t$term, c(rownames(riverside$parameters), rownames(riverside$derived)))
  expect_identical(t$conf.low[t$term == "TDOG"], riverside$parameters["TDOG", "lower"])
  expect_identical(t$std.error[t$term == "SDOG"], riverside$parameters["SDOG", "se"])
  g <- glance(fits)
  expect_identical(g$zone, names(fits))
  expect_identical(g$logLik[4], riverside$log_likelihood)
  expect_identical(g$BIC[4], BIC(riverside))
  a <- augment(riverside)
  expect_identical(a$.fitted_marked, unname(fitted(riverside)[, "marked"]))
  expect_identical(nrow(augment(fits)), sum(vapply(as.list(fits), function(f) nrow(f$street), 0L)))
  expect_identical(nrow(tidy(fits)), 6L * nrow(t))
})

# The command's CSV, every cell as the command writes it: %.10g numbers,
# yes and no, empty for none.
cell <- function(x) {
  if (is.logical(x)) return(ifelse(is.na(x), "", ifelse(x, "yes", "no")))
  if (is.numeric(x)) return(unname(ifelse(is.na(x), "", sprintf("%.10g", x))))
  ifelse(is.na(x), "", x)
}

test_that("the frames, coef, confint, tidy and glance agree with the command's CSV to the last digit", {
  command <- Sys.getenv("DOGPOP_COMMAND")
  skip_if(!nzchar(command), "DOGPOP_COMMAND does not name the dogpop command")
  bounds <- Sys.getenv("DOGPOP_BOUNDS_FILE")
  for (path in c(example, if (nzchar(bounds)) bounds)) {
    # The whole table, its digits unrounded; the byte-order mark for spreadsheets left out.
    csv <- system2(command, c("fit", shQuote(path), "--csv", "--columns", "all"), stdout = TRUE)
    csv[1] <- sub("^\xef\xbb\xbf", "", csv[1], useBytes = TRUE)
    want <- utils::read.csv(text = csv, colClasses = "character", check.names = FALSE, na.strings = NULL)
    fits <- dogpop_fit_file(path)
    wide <- as.data.frame(fits, shape = "wide")
    expect_identical(names(wide), names(want))
    for (column in names(want)) expect_identical(cell(wide[[column]]), want[[column]], label = column)
    long <- as.data.frame(fits)
    t <- tidy(fits)
    g <- glance(fits)
    for (i in seq_along(fits)) {
      for (q in unique(long$quantity)) {
        row <- long[long$zone == names(fits)[i] & long$quantity == q, ]
        expect_identical(cell(c(row$estimate, row$lower, row$upper)),
                         unlist(want[i, paste0(q, c("", "_lower", "_upper"))], use.names = FALSE))
        expect_identical(row$flag, want[i, paste0(q, "_flag")])
        expect_identical(t$flag[t$zone == names(fits)[i] & t$term == q], want[i, paste0(q, "_flag")])
      }
      estimated <- names(coef(fits[[i]]))
      expect_identical(cell(coef(fits)[i, estimated]), unlist(want[i, estimated], use.names = FALSE))
      ci <- confint(fits[[i]])
      expect_identical(cell(ci[, 1]), unlist(want[i, paste0(estimated, "_lower")], use.names = FALSE))
      expect_identical(cell(g$logLik[i]), want$log_likelihood[i])
      expect_identical(g$coverage_against_target[i], want$coverage_against_target[i])
    }
  }
})

test_that("fits on several threads or on a cluster give the numbers of one thread, to the bit", {
  path <- tempfile(fileext = ".csv")
  lines <- readLines(example)
  writeLines(c(lines[1], unlist(lapply(1:4, function(copy) sub("^([^,]*)", paste0("\\1 ", copy), lines[-1])))), path)
  one <- dogpop_fit_file(path)
  expect_identical(unclass(dogpop_fit_file(path, jobs = 2)), unclass(one))
  cl <- parallel::makePSOCKcluster(2)
  on.exit(parallel::stopCluster(cl))
  parallel::clusterCall(cl, .libPaths, .libPaths())
  expect_identical(unclass(dogpop_fit_file(path, cl = cl)), unclass(one))
  seeded <- dogpop_fit_file(example, intervals = "calibrated", seed = 5)
  expect_identical(unclass(dogpop_fit_file(example, intervals = "calibrated", seed = 5, jobs = 2)),
                   unclass(seeded))
  expect_error(dogpop_fit_file(path, jobs = 0), "^jobs: ")
  expect_error(dogpop_fit_file(path, cl = 3), "^cl: ")
})
