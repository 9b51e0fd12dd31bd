\name{dogpop_plan}
\alias{dogpop_plan}
\alias{dogpop_default_settings}
\alias{dogpop_default_scale}
\title{How a zone will be fitted}
\description{
  Each parameter's role (estimated, fixed or not identified), start, bounds
  and scale in natural units, as \code{\link{dogpop_fit}} uses them.
}
\usage{
dogpop_plan(zone, fixed = NULL, start = NULL, bounds = NULL, scales = NULL, ...)
dogpop_default_settings(zone)
dogpop_default_scale(start)
}
\arguments{
  \item{zone}{a zone from \code{\link{dogpop_zone}}; or a survey design
    (a list with a \code{population} table), which
    \code{\link{dogpop_plan_surveys}} plans.}
  \item{...}{for a survey design, \code{jobs}, as for
    \code{\link{dogpop_plan_surveys}}.}
  \item{fixed, bounds, scales}{as for \code{\link{dogpop_fit}}.}
  \item{start}{\code{dogpop_plan}: as for \code{\link{dogpop_fit}};
    \code{dogpop_default_scale}: starting values in natural units.}
}
\value{
  A data frame with one row per parameter: \code{role}, \code{start},
  \code{lower}, \code{upper}, \code{scale} and \code{why_not_identified}.
  \code{dogpop_default_settings} is the plan with no settings given.
  \code{dogpop_default_scale}: the scale a fit gives a parameter that
  starts there when no scale is set, \code{1 / start} for a positive start
  and 1 otherwise (read from the plan); a start so small that
  \code{1 / start} is not finite is refused.
}
\examples{
zone <- dogpop_zone(10, 20, 4, 5, 3, 10, 12, 8, k = c(25, 30), m = c(5, 7))
dogpop_default_settings(zone)
dogpop_plan(zone, bounds = list(TDOG = c(NA, 500)))
dogpop_default_scale(c(400, 30, 0))
}
