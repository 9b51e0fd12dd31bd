# One testthat file of the package's own tests against the installed
# package, as R CMD check runs them: fails on any failed expectation.
# Arguments: the file, then the folder of its helpers (the file's own).
arguments <- commandArgs(trailingOnly = TRUE)
library(testthat)
library(dogpop)
results <- as.data.frame(test_file(arguments[1], reporter = "summary", stop_on_failure = TRUE))
cat(sprintf("%d passed, %d failed, %d skipped\n", sum(results$passed), sum(results$failed),
            sum(results$skipped)))
