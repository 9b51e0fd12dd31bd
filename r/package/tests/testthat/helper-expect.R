# Each condition an expectation of its own, labelled with its code, so a
# failure says which one: stopifnot's form with testthat's reports.
expect_all <- function(...) {
  conditions <- as.list(substitute(list(...)))[-1]
  for (condition in conditions) {
    expect_true(isTRUE(eval(condition, parent.frame())), label = paste(deparse(condition), collapse = " "))
  }
}

# The shared survey-file cases: copied beside the tests in the package's
# tarball, or named by DOGPOP_SURVEY_FILES (the checkout's, under CTest).
survey_files_folder <- function() {
  named <- Sys.getenv("DOGPOP_SURVEY_FILES")
  if (nzchar(named)) named else test_path("survey_files")
}
