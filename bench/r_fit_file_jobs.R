# dogpop_fit_file() on one survey file with jobs = 1 and jobs = N, in one
# run, taken in turn ROUNDS times so that a machine's other work weighs on
# both alike: the ratio of their times is the figure (at least 3 with 4
# jobs), each round's and the median; the fits are held to each other, bit
# for bit. Beside it, the zones per CPU second of the one process and of the
# N forked ones: on a machine whose cores other work shares, these say what
# the processes would do with cores of their own.
#
#   R_LIBS=LIBRARY Rscript bench/r_fit_file_jobs.R FILE [JOBS [ROUNDS]]
library(dogpop)
arguments <- commandArgs(trailingOnly = TRUE)
path <- arguments[1]
jobs <- if (length(arguments) > 1) as.integer(arguments[2]) else 4L
rounds <- if (length(arguments) > 2) as.integer(arguments[3]) else 3L
ratios <- numeric(0)
for (round in seq_len(rounds)) {
  one <- NULL
  many <- NULL
  t1 <- system.time(one <- dogpop_fit_file(path, jobs = 1))
  tn <- system.time(many <- dogpop_fit_file(path, jobs = jobs))
  cpu1 <- t1[["user.self"]] + t1[["sys.self"]]
  cpun <- tn[["user.child"]] + tn[["sys.child"]]
  ratios <- c(ratios, t1[["elapsed"]] / tn[["elapsed"]])
  cat(sprintf("%d zones: jobs = 1 %.2f s, jobs = %d %.2f s, ratio %.2f; zones per CPU second %.1f and %.1f, the caller's CPU with jobs = %d %.2f s; identical: %s\n",
              length(one), t1[["elapsed"]], jobs, tn[["elapsed"]], t1[["elapsed"]] / tn[["elapsed"]],
              length(one) / cpu1, length(one) / cpun, jobs, tn[["user.self"]] + tn[["sys.self"]],
              identical(unclass(one), unclass(many))))
}
cat(sprintf("median ratio jobs = %d / jobs = 1 over %d rounds: %.2f\n", jobs, rounds, stats::median(ratios)))
