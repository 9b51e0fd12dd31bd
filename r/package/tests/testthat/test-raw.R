# The library's five routines as the package exports them: the worked
# example through each, a fit of it through N_E04JYF, and the arguments that
# would reach one of the library's fatal errors, each refused in R first.
test_that("the library's five routines take their argument lists and refuse what would be fatal", {

  # The worked example: its data unpacked for LOGLIK and packed into the blocks
  # with TDOG and PSEEN free (IFREE = 1 6 3 4 5 2).
  worked_loglik <- -17.5154527
  loglik_at <- function(...) {
    arguments <- list(TDOG = 100, SDOG = 20, CUM = 0.3, CM = 0.4, PSEEN = 0.5, ISURV = 2,
                      K = c(25, 30), M = c(5, 7), MARKED_CONFINED = 10, MARKED_UNCONFINED = 20,
                      SMC = 4, SMUCV = 5, SMUCUV = 3, SUMC = 10, SUMUCV = 12, SUMUCUV = 8, UOV = 0.6)
    do.call(LOGLIK, modifyList(arguments, list(...)))
  }
  iuser <- integer(100)
  iuser[1:6] <- c(1, 6, 3, 4, 5, 2)
  iuser[8:20] <- c(10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7)
  iuser <- as.integer(iuser)
  user <- double(100)
  user[4 * (1:6) - 3] <- c(100, 20, 30, 40, 60, 50)
  user[4 * (1:6) - 2] <- c(0.01, 0.1, 0.01, 0.01, 0.01, 0.01)
  user[4 * (1:6) - 1] <- -7  # the two slots the library ignores
  user[4 * (1:6)] <- -9
  start <- c(1, 0.5)  # TDOG 100 and PSEEN 50 percent, scaled
  with_counter <- function(counter) as.integer(replace(iuser, 100, counter))

  # LOGLIK and FUNCT1 at the worked values: the value, and the objective its negative.
  expect_all(abs(loglik_at() - worked_loglik) < 5e-8,
            identical(loglik_at(K = c(25, 30, 0, 0, 0)), loglik_at()))
  traced <- capture.output(f <- FUNCT1(2, start, 0, iuser, user))
  expect_all(is.list(f), identical(names(f), c("N", "XC", "FC", "IUSER", "USER")),
            abs(f$FC - -worked_loglik) < 5e-8, abs(f$FC + loglik_at()) < 1e-12,
            identical(f$IUSER, with_counter(1L)), identical(f$IUSER[-100], iuser[-100]),
            identical(f$XC, c(start, double(10))), identical(f$USER, user))
  # The first evaluations are traced on R's console; a counter started at 19 hides them.
  quiet <- capture.output(g <- FUNCT1(2, start, 0, with_counter(19), user))
  expect_all(length(traced) == 1, grepl("^1 17\\.51545271", traced),
            identical(quiet, character(0)), g$IUSER[100] == 20, identical(g$FC, f$FC))

  # The other two kernels, against their formulas.
  expect_all(abs(LOGBIN(10, 0.3, 4) - log(dbinom(4, 10, 0.3))) < 1e-12,
            abs(LOGMULTI(6, rep(1 / 6, 6), rep(1, 6)) - log(dmultinom(rep(1, 6), prob = rep(1 / 6, 6)))) < 1e-12,
            is.nan(LOGBIN(10, 1.5, 4)) || !is.finite(LOGBIN(10, 1.5, 4)))

  # The worked example fitted through N_E04JYF: TDOG above the 30 marked dogs
  # (scaled), PSEEN from 1 to 99 percent.
  bl <- c(0.31, 0.01)
  bu <- c(50, 0.99)
  fit <- N_E04JYF(2, 0, bl, bu, start, IUSER = with_counter(19), USER = user, IFAIL = 1)
  evaluations <- fit$IUSER[100] - 19
  at_best <- FUNCT1(2, fit$XC, 0, with_counter(19), user)
  expect_all(identical(names(fit), c("N", "IBOUND", "BL", "BU", "XC", "F", "IW", "LIW", "W", "LW",
                                    "IUSER", "USER", "IFAIL")),
            fit$IFAIL == 0, fit$F < -worked_loglik, evaluations > 0, evaluations <= 400 * 2,
            identical(at_best$FC, fit$F), identical(fit$IW[1:2], c(0L, 0L)),
            all(abs(fit$W[1:2]) < 1e-3), identical(fit$BL[1:2], bl), identical(fit$BU[1:2], bu),
            all(fit$XC[3:12] == 0))
  # The same maximum as the analysis layer's fit of TDOG and PSEEN.
  zone <- dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8, k = c(25, 30), m = c(5, 7))
  layer <- dogpop_fit(zone, fixed = c(SDOG = 20, CUM = 30, CM = 40, UOV = 60), intervals = FALSE)
  expect_all(abs(-fit$F - layer$log_likelihood) < 1e-8,
            all(abs(fit$XC[1:2] / c(0.01, 0.01) - layer$estimates[c("TDOG", "PSEEN")]) <
                1e-3 * layer$estimates[c("TDOG", "PSEEN")]))
  # What the minimiser refuses itself comes back as IFAIL 1 with nothing evaluated.
  for (call in list(quote(N_E04JYF(0, 0, bl, bu, start, IUSER = iuser, USER = user, IFAIL = 1)),
                    quote(N_E04JYF(2, 4, bl, bu, start, IUSER = iuser, USER = user, IFAIL = 1)),
                    quote(N_E04JYF(2, 0, bu, bl, start, IUSER = iuser, USER = user, IFAIL = 1)),
                    quote(N_E04JYF(2, 0, bl, bu, start, LIW = 3, IUSER = iuser, USER = user, IFAIL = 1)))) {
    refused <- eval(call)
    expect_all(refused$IFAIL == 1, refused$IUSER[100] == 0)
  }
  # A counter that can rise 400 N times more still fits.
  top <- 2147483647 - 400 * 2
  expect_all(N_E04JYF(2, 0, bl, bu, start, IUSER = with_counter(top), USER = user, IFAIL = 1)$IFAIL == 0)

  # Arguments that would reach a fatal error of the library, or past a vector
  # R holds, and the R values that are no numbers: the argument named, then
  # what is wrong.
  e04 <- function(...) {
    arguments <- list(N = 2, IBOUND = 0, BL = bl, BU = bu, XC = start, IUSER = with_counter(19),
                      USER = user, IFAIL = 1)
    do.call(N_E04JYF, modifyList(arguments, list(...)))
  }
  funct1 <- function(...) {
    arguments <- list(N = 2, XC = start, FC = 0, IUSER = iuser, USER = user)
    do.call(FUNCT1, modifyList(arguments, list(...)))
  }
  p <- rep(1 / 6, 6)
  cases <- list(
    list(quote(LOGMULTI(6.5, p, rep(1, 6))), "N", "whole numbers"),
    list(quote(LOGMULTI(NA_integer_, p, rep(1, 6))), "N", "is NA"),
    list(quote(LOGMULTI(-2^31, p, rep(1, 6))), "N", "outside the integer range R holds"),
    list(quote(LOGMULTI(2^31, p, rep(1, 6))), "N", "outside the integer range R holds"),
    list(quote(LOGMULTI(TRUE, p, rep(1, 6))), "N", "whole numbers"),
    list(quote(LOGMULTI(c(6, 6), p, rep(1, 6))), "N", "must be one number, not 2 values"),
    list(quote(LOGMULTI(6, rep(1 / 7, 7), rep(1, 6))), "P", "holds 7 values; at most 6 fit"),
    list(quote(LOGMULTI(6, p, c(1, 1, 1, 1, 1, NA))), "K", "is NA"),
    list(quote(LOGMULTI(6, as.character(p), rep(1, 6))), "P", "must be numeric"),
    list(quote(LOGBIN(NA_real_, 0.5, 4)), "N", "is NA"),
    list(quote(LOGBIN(10, 0.5, "4")), "K", "whole numbers"),
    list(quote(LOGBIN(10, numeric(0), 4)), "P", "must be one number, not 0 values"),
    list(quote(loglik_at(ISURV = 6)), "ISURV", "ISURV = 6 is above 5"),
    list(quote(loglik_at(ISURV = NA_integer_)), "ISURV", "is NA"),
    list(quote(loglik_at(ISURV = 2.5)), "ISURV", "whole numbers"),
    list(quote(loglik_at(K = 25)), "K", "K holds 1 counts but ISURV is 2"),
    list(quote(loglik_at(M = c(5, 7, 1, 1, 1, 1))), "M", "holds 6 values; at most 5 fit"),
    list(quote(loglik_at(TDOG = NA)), "TDOG", "must be numeric"),
    list(quote(loglik_at(UOV = NA_real_)), "UOV", "is NA"),
    list(quote(loglik_at(SUMUCUV = NA_integer_)), "SUMUCUV", "is NA"),
    list(quote(loglik_at(MARKED_CONFINED = 2147483647, MARKED_UNCONFINED = 1)), "MARKED_UNCONFINED",
         "MARKED_CONFINED \\+ MARKED_UNCONFINED is outside the 32-bit integer range"),
    list(quote(loglik_at(MARKED_CONFINED = -2147483647, MARKED_UNCONFINED = -2)), "MARKED_UNCONFINED",
         "outside the 32-bit integer range"),
    # The library adds the compound counts one by one: a partial sum that
    # overflows is fatal even when the total would fit.
    list(quote(loglik_at(SMC = 2147483647, SMUCV = 1, SMUCUV = -5)), "SMUCV",
         "the sum SMC \\+ SMUCV \\+ SMUCUV \\+ SUMC \\+ SUMUCV \\+ SUMUCUV is outside"),
    list(quote(loglik_at(SUMUCUV = 2147483647)), "SUMUCUV", "the sum SMC"),
    list(quote(funct1(N = 7)), "N", "N = 7: at most 6 free variables"),
    list(quote(funct1(N = NA_integer_)), "N", "is NA"),
    list(quote(funct1(XC = double(13))), "XC", "holds 13 values; at most 12 fit"),
    list(quote(funct1(FC = "0")), "FC", "must be numeric"),
    list(quote(funct1(IUSER = c(iuser, 0))), "IUSER", "holds 101 values; at most 100 fit"),
    list(quote(funct1(IUSER = replace(iuser, 50, NA))), "IUSER", "is NA"),
    list(quote(funct1(USER = replace(user, 3, NA_real_))), "USER", "is NA"),
    list(quote(funct1(IUSER = replace(iuser, 2, 7))), "IUSER", "IUSER\\(2\\) = 7 names no parameter"),
    list(quote(funct1(IUSER = replace(iuser, 1, 0))), "IUSER", "IUSER\\(1\\) = 0 names no parameter"),
    list(quote(funct1(N = 6, IUSER = replace(iuser, 6, -1))), "IUSER", "IUSER\\(6\\) = -1 names no parameter"),
    list(quote(funct1(IUSER = replace(iuser, 16, 6))), "IUSER", "IUSER\\(16\\) \\(ISURV\\) = 6 is above 5"),
    list(quote(funct1(IUSER = replace(iuser, 100, 2147483647))), "IUSER",
         "the counter IUSER\\(100\\) = 2147483647 would overflow: this call may add 1 to it"),
    list(quote(funct1(IUSER = replace(iuser, 8:9, c(2147483647, 1)))), "IUSER",
         "IUSER\\(8\\) \\+ IUSER\\(9\\) is outside the 32-bit integer range"),
    list(quote(funct1(IUSER = replace(iuser, 10:11, c(2147483647, 1)))), "IUSER",
         "the sum IUSER\\(10\\) \\+ IUSER\\(11\\)"),
    list(quote(e04(N = 7)), "N", "N = 7: at most 6"),
    list(quote(e04(IBOUND = 1.5)), "IBOUND", "whole numbers"),
    list(quote(e04(BL = c(0.31, NA))), "BL", "is NA"),
    list(quote(e04(XC = double(13))), "XC", "at most 12 fit"),
    list(quote(e04(IW = integer(21))), "IW", "holds 21 values; at most 20 fit"),
    list(quote(e04(W = double(501))), "W", "holds 501 values; at most 500 fit"),
    list(quote(e04(LIW = 21)), "LIW", "LIW = 21 but IW holds 20"),
    list(quote(e04(LW = 501)), "LW", "LW = 501 but W holds 500"),
    list(quote(e04(IFAIL = NA_integer_)), "IFAIL", "is NA"),
    list(quote(e04(IUSER = replace(iuser, 16, 9))), "IUSER", "IUSER\\(16\\) \\(ISURV\\) = 9 is above 5"),
    list(quote(e04(N = 1, IUSER = replace(iuser, 1, 12))), "IUSER", "IUSER\\(1\\) = 12 names no parameter"),
    # 400 evaluations per variable may each add 1 to the counter.
    list(quote(e04(IUSER = with_counter(top + 1))), "IUSER",
         "IUSER\\(100\\) = 2147482848 would overflow: this call may add 800 to it; start it at most at 2147482847"))

  failed <- 0
  for (case in cases) {
    e <- tryCatch({ eval(case[[1]]); NULL }, error = function(e) e)
    expected <- paste0("^", case[[2]], ": (.* )?", case[[3]])
    if (is.null(e) || !inherits(e, "dogpop_refused") || !grepl(expected, conditionMessage(e))) {
      failed <- failed + 1
      cat("FAILED:", deparse1(case[[1]]), "\n  expected:", expected, "\n  got:",
          if (is.null(e)) "no error" else conditionMessage(e), "\n")
    }
  }
  cat(sprintf("%d refusals of the raw routines checked, %d failed\n", length(cases), failed))
  expect_all(failed == 0)
})
