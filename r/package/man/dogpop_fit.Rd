\name{dogpop_fit}
\alias{dogpop_fit}
\alias{print.dogpop_fit}
\alias{summary.dogpop_fit}
\alias{print.summary.dogpop_fit}
\alias{coef.dogpop_fit}
\alias{vcov.dogpop_fit}
\alias{confint.dogpop_fit}
\alias{logLik.dogpop_fit}
\alias{AIC.dogpop_fit}
\alias{as.data.frame.dogpop_fit}
\alias{nobs.dogpop_fit}
\alias{fitted.dogpop_fit}
\alias{plot.dogpop_fit}
\alias{gof}
\title{Fit one zone by maximum likelihood}
\description{
  Estimates the parameters the zone's data inform, with standard errors
  from the observed information, profile-likelihood intervals (95\% unless
  \code{level} says otherwise) and the derived quantities.
}
\usage{
dogpop_fit(zone, fixed = NULL, free = NULL, start = NULL, bounds = NULL, scales = NULL,
           trace = FALSE, counter = NULL, intervals = TRUE, coverage_target = NULL,
           seed = NULL, level = 0.95, curves = FALSE, replicates = NULL,
           mark_retention = NULL, marked_sighting_ratio = NULL, sensitivity = FALSE,
           model = NULL)
\method{print}{dogpop_fit}(x, ...)
\method{summary}{dogpop_fit}(object, ...)
\method{print}{summary.dogpop_fit}(x, digits = 5, ...)
\method{coef}{dogpop_fit}(object, ...)
\method{vcov}{dogpop_fit}(object, ...)
\method{confint}{dogpop_fit}(object, parm, level = object$level, ...)
\method{logLik}{dogpop_fit}(object, ...)
\method{AIC}{dogpop_fit}(object, ..., k = 2)
\method{as.data.frame}{dogpop_fit}(x, row.names = NULL, optional = FALSE, ...)
\method{nobs}{dogpop_fit}(object, ...)
\method{fitted}{dogpop_fit}(object, ...)
\method{plot}{dogpop_fit}(x, which = c("TDOG", "SDOG", "total_dogs"), ...)
gof(fit)
}
\arguments{
  \item{zone}{a zone from \code{\link{dogpop_zone}}.}
  \item{fixed}{named values to hold parameters at, e.g. \code{c(CUM = 30)};
    names in any case, or numbers 1..6.}
  \item{free}{optional: the parameters not fixed (names or numbers, in any
    order); it must name exactly those not in \code{fixed}.}
  \item{start}{named starting values.}
  \item{bounds}{a named list of \code{c(lower, upper)}, \code{NA} for an end
    left at its default, e.g. \code{list(TDOG = c(NA, 5000))}.}
  \item{scales}{named scale factors: the minimiser works on value times
    scale.}
  \item{trace}{\code{TRUE} shows the library's evaluation trace of the
    fit's first 19 evaluations on R's console: per line the evaluation's
    number, minus the log-likelihood and the scaled free variables.}
  \item{counter}{kept for older scripts, which started the library's
    evaluation counter themselves: when given, a whole number below 19
    shows the trace and 19 or more hides it, whatever \code{trace} says.}
  \item{intervals}{\code{"profile"} (or \code{TRUE}, the default): 95\%
    profile-likelihood intervals; \code{"calibrated"}: the likelihood-ratio
    test inverted with a parametric bootstrap, which holds its level in small
    zones and where PSEEN's estimate is on its upper bound, at some tens of
    times the cost; \code{FALSE} skips the intervals.}
  \item{seed}{the seed of the calibrated intervals' random draws, a whole
    number from 0 to 2^53 as in every front end; \code{NULL} for the default. The same seed gives the same intervals; the fit's
    \code{seed} and \code{replicates} say what a calibrated fit drew from.}
  \item{mark_retention}{known correction: the percent of marked dogs still
    recognised as marked on the street surveys (50 to 100; \code{NULL}:
    100). A marked dog whose mark is lost is counted as unmarked.}
  \item{marked_sighting_ratio}{known correction: a marked dog's chance of
    being counted on the street over an unmarked one's (0.1 to 10;
    \code{NULL}: 1). Both are taken as known, since the counts cannot tell
    them; calibrated intervals take neither.}
  \item{sensitivity}{\code{TRUE} fits the zone again at mark retention 100,
    90 and 80\% with marked sighting ratio 1, 1.2 and 1.5 each (about nine
    times the time): \code{fit$sensitivity} is a data frame of total dogs,
    coverage of all dogs (with their intervals) and the verdict for each
    pair.}
  \item{model}{\code{"base"} (one chance of seeing a dog for every street
    survey), \code{"survey-detection"} (each survey its own, for surveys
    whose hour, weather or team differed) or \code{"auto"} (both fitted, the
    zone keeps survey-detection where a likelihood-ratio test rejects equal
    chances at 5\%); \code{NULL}: the analysis layer's default, \code{"auto"}. As
    \code{dogpop fit --model}; \code{fit$model} names the one kept,
    \code{fit$aic_base} and \code{fit$aic_survey_detection} the AIC of each
    model fitted (\code{NA} for one not fitted). Profile intervals only for
    survey-detection.}
  \item{replicates}{the calibrated intervals' drawn zones behind each
    cut-off (19 to 9999); \code{NULL} for the default, 59. More make each
    end's Monte Carlo standard error (the \code{lower_mc_se} and
    \code{upper_mc_se} columns of \code{parameters} and \code{derived})
    smaller.}
  \item{coverage_target}{the coverage of all dogs the campaign aims at, in
    percent; \code{NULL} for the analysis layer's default, 70. The fit's
    \code{coverage_against_target} says whether the zone is
    \code{"below target"}, \code{"above target"} or \code{"cannot tell"}.}
  \item{curves}{\code{TRUE} keeps the profile curves of \code{TDOG},
    \code{SDOG} and total dogs, which \code{plot} draws (it profiles the
    zone again when they were not kept).}
  \item{which}{the quantity whose profile \code{plot} draws.}
  \item{x, object, fit}{a fit.}
  \item{digits}{significant digits shown.}
  \item{parm}{estimated parameters (names in any case, or positions in
    \code{coef}) or derived quantities (\code{"total_dogs"},
    \code{"street_dogs_per_compound_dog"}, \code{"coverage_all_dogs"},
    \code{"coverage_compound_dogs"}, \code{"dogs_to_vaccinate"}); anything
    else (a position past the estimated parameters, 0, a fixed parameter,
    \code{NA}) is an error of class \code{dogpop_refused} naming the valid
    choices.}
  \item{level}{the level of the profile intervals, from 0.5 to 0.9999:
    their ends lie where the profile log-likelihood has dropped half the
    chi-square(1) quantile at \code{level} below its maximum. \code{confint}
    gives the fit's own level unless told another, for which it profiles the
    zone again.}
  \item{k}{the penalty per parameter.}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}.}
  \item{...}{further fits for \code{AIC}; graphical parameters for
    \code{plot}; otherwise ignored.}
}
\details{
  Every parameter not fixed is estimated, unless the data say nothing of it
  (\code{SDOG} and \code{PSEEN} without street surveys, \code{CM} when the
  compound survey found no marked dog, ...): such a parameter is reported
  as not identified and held at its start. Starts, bounds (shares from 0.01
  to 99.99 percent) and scales default to the policy
  \code{\link{dogpop_plan}} shows. Settings outside the model's domain are
  refused with an error of class \code{dogpop_refused} naming the argument.
}
\value{
  An object of class \code{dogpop_fit}: \code{estimates} (all six, \code{NA}
  where not identified), \code{parameters} and \code{derived} (data frames
  of estimates, standard errors, interval ends and flags), \code{covariance},
  \code{status}, \code{converged}, \code{log_likelihood}, \code{aic},
  \code{model}, \code{aic_base}, \code{aic_survey_detection},
  \code{estimated}, \code{evaluations}, \code{warnings} and the fitted
  \code{street} counts. \code{coef}, \code{vcov} and \code{confint} cover
  the estimated parameters; \code{vcov} is \code{NA} for a parameter on its
  bound. \code{as.data.frame} gives one row with the columns of the
  \code{dogpop} command's CSV report. \code{nobs} is the number of counts
  the likelihood is made of (the two marking records, the six counts of the
  compound survey and two per street survey), which \code{BIC} uses;
  \code{fitted} the street counts the fitted model expects, one row per
  street survey (columns \code{unmarked} and \code{marked}); \code{plot}
  draws the profile log-likelihood with the level's limit and the
  interval's ends, and returns the fit with its curves, invisibly.
  \code{gof} is the check of the street counts' spread from survey to
  survey against the model's: \code{list(statistic, df, p_value, method)},
  or \code{NULL} with fewer than two street surveys; a \code{p_value}
  below 0.05 says the chance of seeing a dog probably changed between
  surveys, so the intervals are too narrow (\code{as.data.frame} has it as
  \code{gof_statistic}, \code{gof_df} and \code{gof_p_value}).
  \code{print} shows the fit as the \code{dogpop} command's table does,
  its warnings as \code{warning:} lines.
}
\examples{
zone <- dogpop_zone(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5,
                    smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8,
                    k = c(25, 30), m = c(5, 7))
fit <- dogpop_fit(zone, fixed = c(CM = 40))
fit
coef(fit)
confint(fit)
confint(fit, "total_dogs")
confint(fit, level = 0.9)
AIC(fit)
BIC(fit)
fitted(fit)
gof(fit)
plot(fit, "TDOG")
try(dogpop_fit(zone, fixed = c(TDOG = -5)))
}
