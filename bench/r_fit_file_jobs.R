# dogpop_fit_file() on one survey file with jobs = 1 and jobs = N, in one
# run: the ratio of their times is the figure (at least 3 with 4 jobs); the
# fits are held to each other, bit for bit.
#
#   R_LIBS=LIBRARY Rscript bench/r_fit_file_jobs.R FILE [JOBS]
library(dogpop)
arguments <- commandArgs(trailingOnly = TRUE)
path <- arguments[1]
jobs <- if (length(arguments) > 1) as.integer(arguments[2]) else 4L
seconds <- function(expr) system.time(expr)[["elapsed"]]
one <- NULL
many <- NULL
t1 <- seconds(one <- dogpop_fit_file(path, jobs = 1))
tn <- seconds(many <- dogpop_fit_file(path, jobs = jobs))
cat(sprintf("%d zones: jobs = 1 %.2f s, jobs = %d %.2f s, ratio %.2f, identical: %s\n",
            length(one), t1, jobs, tn, t1 / tn, identical(unclass(one), unclass(many))))
