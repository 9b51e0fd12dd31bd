\name{dogpop_plan_surveys}
\alias{dogpop_plan_surveys}
\alias{print.dogpop_survey_plan}
\title{Which survey design gives estimates precise enough}
\description{
  Before any survey: every candidate design (each number of street surveys
  with each share of compound dogs the compound survey sees) is simulated
  from the population the zone is expected to hold, each simulated zone
  fitted as \code{\link{dogpop_fit}} fits one, and the fits summarised
  design by design, as \code{dogpop plan} does it: the same designs,
  numbers and recommendation. \code{dogpop_plan(design)} is the same.
}
\usage{
dogpop_plan_surveys(design, jobs = 1)
\method{print}{dogpop_survey_plan}(x, ...)
}
\arguments{
  \item{design}{a list of the tables of \code{dogpop plan}'s design file,
    each a list of its keys: \code{population} (\code{TDOG}, \code{SDOG},
    \code{marked_percent}, \code{CUM}, \code{CM}, \code{UOV},
    \code{PSEEN}, optionally \code{dogs_per_compound}), \code{design}
    (\code{street_surveys}, \code{compound_survey_percent}: the
    candidates), and optionally \code{simulation} (\code{replicates},
    \code{seed}, \code{roaming}: \code{"anew"} or \code{"same"},
    \code{intervals}: \code{"profile"} or \code{"calibrated"}),
    \code{target} (\code{total_dogs_width_percent}) and \code{cost}
    (\code{street_survey}, \code{compound_survey_percent},
    \code{currency}). A value the command refuses is an error of class
    \code{dogpop_refused} naming its field.}
  \item{jobs}{simulated zones fitted at once, on threads; the summaries
    are the same for any number.}
  \item{x}{a plan.}
  \item{...}{not used.}
}
\value{
  An object of class \code{dogpop_survey_plan}: \code{designs}, a data
  frame with a row per design in the command's order (\code{design}, its
  label, \code{street_surveys}, \code{compound_survey_percent},
  \code{replicates}, \code{usable}, \code{not_identified},
  \code{not_converged}, \code{cost}, \code{compounds_to_visit},
  \code{meets_target}, \code{borderline}, \code{settle} (whether these
  replicates settle the verdict, in words), \code{coverage_flag}, \code{usable_flag});
  \code{quantities}, a row per design and quantity (\code{TDOG},
  \code{SDOG}, \code{total_dogs}, \code{coverage_all_dogs}) with its
  truth, median estimate, bias, median interval width with its Monte Carlo
  range and how often the intervals held the truth; \code{recommended},
  \code{closest} and \code{settled}, rows of \code{designs} or \code{NA};
  \code{precision_warnings}; \code{currency}.
}
\examples{
design <- list(population = list(TDOG = 600, SDOG = 100, marked_percent = 60, CUM = 40,
                                 CM = 30, UOV = 60, PSEEN = 50),
               design = list(street_surveys = c(1, 3), compound_survey_percent = c(10, 40)),
               simulation = list(replicates = 20, seed = 1),
               target = list(total_dogs_width_percent = 30))
plan <- dogpop_plan(design)
plan
plan$designs[plan$recommended, c("design", "meets_target")]
}
