# dogpop_plan(design): the analysis layer's plan run gives the command's
# answer, design by design, for any number of jobs; a design the command
# refuses is refused with the field named.
design <- list(population = list(TDOG = 600, SDOG = 100, marked_percent = 60, CUM = 40, CM = 30,
                                 UOV = 60, PSEEN = 50, dogs_per_compound = 3),
               design = list(street_surveys = c(1, 3), compound_survey_percent = c(10, 40)),
               simulation = list(replicates = 30, seed = 1),
               target = list(total_dogs_width_percent = 30),
               cost = list(street_survey = 12, compound_survey_percent = 8))

toml <- function(design) {
  value <- function(v) if (length(v) > 1) sprintf("[%s]", paste(v, collapse = ", "))
                       else if (is.character(v)) dQuote(v, FALSE) else format(v)
  unlist(lapply(names(design), function(table) {
    c(sprintf("[%s]", table), sprintf("%s = %s", names(design[[table]]), vapply(design[[table]], value, "")))
  }))
}

test_that("the plan is the command's, design by design, to the CSV's digits", {
  command <- Sys.getenv("DOGPOP_COMMAND")
  skip_if(!nzchar(command), "DOGPOP_COMMAND does not name the dogpop command")
  for (changes in list(list(), list(simulation = list(replicates = 20, seed = 5, roaming = "same")),
                       list(target = list(total_dogs_width_percent = 5)))) {
    d <- modifyList(design, changes)
    path <- tempfile(fileext = ".toml")
    writeLines(toml(d), path)
    want <- utils::read.csv(text = system2(command, c("plan", shQuote(path), "--csv"), stdout = TRUE),
                            colClasses = "character", na.strings = NULL)
    got <- dogpop_plan(d)
    cell <- function(x) unname(ifelse(is.na(x), "", sprintf("%.10g", x)))
    expect_identical(cell(got$designs$street_surveys), want$street_surveys)
    expect_identical(cell(got$designs$cost), want$cost)
    expect_identical(ifelse(got$designs$meets_target, "yes", "no"), want$meets_target)
    expect_identical(ifelse(seq_len(nrow(got$designs)) %in% got$recommended, "yes", "no"), want$recommended)
    for (q in c("TDOG", "SDOG", "total_dogs", "coverage_all_dogs")) {
      rows <- got$quantities[got$quantities$quantity == q, ]
      for (column in c("median_estimate", "median_width_percent", "coverage_percent", "bias_percent")) {
        expect_identical(cell(rows[[column]]), want[[paste0(q, "_", column)]], label = paste(q, column))
      }
    }
    expect_identical(got$designs$coverage_flag, want$coverage_flag)
  }
})

test_that("a plan is the same for any jobs, and a refused design names its field", {
  expect_identical(dogpop_plan(design, jobs = 1), dogpop_plan_surveys(design, jobs = 3))
  refused <- list(list(simulation = list(replicates = 0), "^design replicates: "),
                  list(population = list(CUM = 140), "CUM"),
                  list(design = list(street_surveys = c(1, 9)), "street_surveys"),
                  list(simulation = list(roaming = "sometimes"), "^simulation roaming: "),
                  list(survey = list(), "unknown table"),
                  list(cost = list(per_dog = 3), "unknown key"),
                  list(population = list(TDOG = "600"), "population TDOG"))
  for (case in refused) {
    error <- tryCatch(dogpop_plan(modifyList(design, case[1])), error = identity)
    expect_s3_class(error, "dogpop_refused")
    expect_match(conditionMessage(error), case[[2]])
  }
  expect_match(capture.output(print(dogpop_plan(design)))[2], "^Recommended: 3 street surveys, compound survey of 10%")
})
