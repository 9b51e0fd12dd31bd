# Every zone of a survey file through the R package, as tab-separated lines
# "zone  quantity  field  value" (values with 17 significant digits, NA where
# there is none), for compare_front_ends.py.
library(dogpop)
number <- function(x) ifelse(is.na(x), "NA", sprintf("%.17g", x))
for (path in commandArgs(trailingOnly = TRUE)) {
  zones <- dogpop_read_file(path)
  for (name in names(zones)) {
    fit <- dogpop_fit(zones[[name]])
    lines <- c(sprintf("%s\t-\tstatus\t%s", name, fit$status),
               sprintf("%s\t-\tlog_likelihood\t%s", name, number(fit$log_likelihood)))
    p <- fit$parameters
    for (field in c("estimate", "se", "lower", "upper")) {
      lines <- c(lines, sprintf("%s\t%s\t%s\t%s", name, rownames(p), field, number(p[[field]])))
    }
    lines <- c(lines, sprintf("%s\t%s\trole\t%s", name, rownames(p), p$role),
               sprintf("%s\t%s\ton_bound\t%s", name, rownames(p), ifelse(is.na(p$on_bound), "NA", p$on_bound)))
    d <- fit$derived
    for (field in c("lower_end", "upper_end")) {
      lines <- c(lines, sprintf("%s\t%s\t%s\t%s", name, c(rownames(p), rownames(d)), field,
                                c(p[[field]], d[[field]])))
    }
    for (field in c("estimate", "lower", "upper")) {
      lines <- c(lines, sprintf("%s\t%s\t%s\t%s", name, rownames(d), field, number(d[[field]])))
    }
    writeLines(lines)
  }
}
