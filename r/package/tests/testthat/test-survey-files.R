# The shared survey-file cases (tests/survey_files, whose README says how an
# .expected file reads), as the command and the Python package read them.
unescaped <- function(x) gsub("\001", "\\\\", gsub("\\\\n", "\n", gsub("\\\\\\\\", "\001", x)))

test_that("each shared survey file reads as its .expected file says", {
cases <- sort(list.files(survey_files_folder(), pattern = "\\.csv$", full.names = TRUE))
expect_gte(length(cases), 10)
for (path in cases) {
  lines <- readLines(sub("\\.csv$", ".expected", path), encoding = "UTF-8")
  fields <- strsplit(lines[nzchar(lines) & !startsWith(lines, "#")], "\t")
  kind <- vapply(fields, `[`, "", 1)
  field <- function(which, i) vapply(fields[kind == which], function(f) if (length(f) >= i) f[i] else "", "")
  want_note <- if (any(kind == "windows1252")) {
    sprintf("%s: line %s is not UTF-8: the file is read as Windows-1252", path, field("windows1252", 2))
  } else character(0)
  want_note <- c(want_note, if (any(kind == "note")) sprintf("%s: %s", path, unescaped(field("note", 2))))
  notes <- character(0)
  got <- withCallingHandlers(
    tryCatch(dogpop_read_file(path), dogpop_file_problems = function(e) e),
    warning = function(w) {
      notes <<- c(notes, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
  ok <- identical(notes, want_note)
  if (any(kind == "problem")) {
    want <- data.frame(line = as.numeric(field("problem", 2)), column = as.numeric(field("problem", 3)),
                       message = unescaped(field("problem", 5)), stringsAsFactors = FALSE)
    ok <- ok && inherits(got, "dogpop_file_problems") && identical(got$problems, want) &&
      identical(strsplit(conditionMessage(got), "\n")[[1]][1],
                strsplit(sprintf("%s: %s: %s", path, field("problem", 4)[1], want$message[1]), "\n")[[1]][1])
  } else {
    counts <- vapply(got, function(z) paste(unlist(z[c("marked_confined", "marked_unconfined", "smc", "smucv",
                                                        "smucuv", "sumc", "sumucv", "sumucuv")]), collapse = " "), "")
    street <- vapply(got, function(z) paste(rbind(z$k, z$m), collapse = " "), "")
    ok <- ok && !inherits(got, "condition") &&
      identical(unname(names(got)), unescaped(field("zone", 3))) &&
      identical(unname(attr(got, "line")), as.numeric(field("zone", 2))) &&
      identical(unname(counts), field("zone", 4)) && identical(unname(street), field("zone", 5))
  }
  expect_true(isTRUE(ok), label = sprintf("%s read as expected (got %s)", basename(path),
                                          paste(capture.output(print(got)), collapse = "\n")))
}
})

test_that("a zone's own columns win over the arguments for that zone alone", {
  path <- tempfile(fileext = ".csv")
  writeLines(c(
    paste0("zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,",
           "k1,m1,k2,m2,fix_cum,mark_retention"),
    "Kibera North,88,143,27,23,26,14,27,22,64,28,50,29,30,90",
    "Market Ward,74,186,17,25,19,5,22,14,100,30,94,44,,"), path)
  fits <- dogpop_fit_file(path, fixed = c(CUM = 45), intervals = FALSE)
  expect_equal(fits[["Kibera North"]]$estimates[["CUM"]], 30)
  expect_equal(fits[["Kibera North"]]$own_settings, "CUM fixed at 30, mark retention 90%")
  expect_equal(fits[["Market Ward"]]$estimates[["CUM"]], 45)
  expect_null(fits[["Market Ward"]]$own_settings)
})
