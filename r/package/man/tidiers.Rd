\name{tidiers}
\alias{tidy.dogpop_fit}
\alias{glance.dogpop_fit}
\alias{augment.dogpop_fit}
\alias{tidy.dogpop_fits}
\alias{glance.dogpop_fits}
\alias{augment.dogpop_fits}
\title{broom's tables of fits: tidy, glance and augment}
\description{
  The verbs of package \pkg{generics} that \pkg{broom} users reach for, for
  one fit and for the fits of a survey file (a row per zone and item, the
  zone and its line first).
}
\usage{
\method{tidy}{dogpop_fit}(x, ...)
\method{glance}{dogpop_fit}(x, ...)
\method{augment}{dogpop_fit}(x, ...)
\method{tidy}{dogpop_fits}(x, ...)
\method{glance}{dogpop_fits}(x, ...)
\method{augment}{dogpop_fits}(x, ...)
}
\arguments{
  \item{x}{a fit from \code{\link{dogpop_fit}}, or the fits from
    \code{\link{dogpop_fit_file}}.}
  \item{...}{not used.}
}
\value{
  \code{tidy}: a row per parameter and derived quantity: \code{term},
  \code{kind}, \code{unit}, \code{role}, \code{estimate}, \code{std.error},
  \code{conf.low}, \code{conf.high} (at the fit's level), \code{conf.level}
  and \code{flag}, as the command's CSV report flags it.
  \code{glance}: a row per fit: \code{converged}, \code{status},
  \code{logLik}, \code{AIC}, \code{BIC}, \code{df}, \code{nobs},
  \code{intervals}, \code{conf.level}, \code{total_dogs},
  \code{coverage_all_dogs}, \code{coverage_target},
  \code{coverage_against_target} and \code{dogs_to_vaccinate}.
  \code{augment}: a row per street survey: its \code{unmarked} and
  \code{marked} counts, the counts the fitted model expects there
  (\code{.fitted_unmarked}, \code{.fitted_marked}) and their standard
  deviations (\code{.sd_unmarked}, \code{.sd_marked}).
}
\examples{
fits <- dogpop_fit_file(system.file("extdata", "survey_zones.csv", package = "dogpop"))
tidy(fits[["Riverside"]])
glance(fits)[, c("zone", "coverage_all_dogs", "coverage_against_target", "dogs_to_vaccinate")]
head(augment(fits))
}
