# Every R example of the pages given (docs/r.md, the README), run as
# written against the installed package, each page's blocks in one session
# in order, values printed as a console prints them.
for (page in commandArgs(trailingOnly = TRUE)) {
  text <- readLines(page, encoding = "UTF-8")
  starts <- which(text == "```r")
  if (!length(starts)) stop(page, ": no R example")
  session <- new.env()
  for (start in starts) {
    end <- min(which(text == "```" & seq_along(text) > start))
    cat(sprintf("== %s, line %d\n", basename(page), start))
    source(exprs = parse(text = text[(start + 1):(end - 1)]), local = session, echo = TRUE,
           print.eval = TRUE, max.deparse.length = Inf)
  }
}
