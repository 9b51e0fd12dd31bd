\name{dogpop_fit_file}
\alias{dogpop_fit_file}
\alias{dogpop_read_file}
\alias{print.dogpop_fits}
\alias{as.data.frame.dogpop_fits}
\alias{summary.dogpop_fits}
\alias{print.summary.dogpop_fits}
\alias{coef.dogpop_fits}
\alias{confint.dogpop_fits}
\alias{[.dogpop_fits}
\alias{$.dogpop_fits}
\alias{as.list.dogpop_fits}
\title{Fit every zone of a survey file}
\description{
  Reads a survey file with the reader the \code{dogpop} command and the
  Python package use, and fits each zone. A file with problems is refused
  with every problem at once, each as \code{FILE: line 7, column F `m2`:
  message} (the column by its letter and its header); a file that is not
  UTF-8 is read as Windows-1252, with a warning. A row of totals (its zone
  named \code{TOTAL}, \code{Sum}, \code{All}..., or its counts the other
  rows' sums) is left out with a warning unless \code{keep_total_rows}.
  A zone's
  own columns (\code{fix_CUM} .. \code{fix_PSEEN}, \code{mark_retention},
  \code{marked_sighting_ratio}) win over the arguments for that zone alone;
  its fit's \code{own_settings} says so in words.
}
\usage{
dogpop_read_file(path, keep_total_rows = FALSE)
dogpop_fit_file(path, fixed = NULL, start = NULL, bounds = NULL, scales = NULL,
                intervals = TRUE, coverage_target = NULL, seed = NULL,
                level = 0.95, jobs = 1, cl = NULL, progress = interactive(),
                replicates = NULL, mark_retention = NULL, marked_sighting_ratio = NULL,
                keep_total_rows = FALSE, model = NULL)
\method{print}{dogpop_fits}(x, ...)
\method{summary}{dogpop_fits}(object, ...)
\method{print}{summary.dogpop_fits}(x, ...)
\method{coef}{dogpop_fits}(object, ...)
\method{confint}{dogpop_fits}(object, parm, level = NULL, ...)
\method{[}{dogpop_fits}(x, i)
\method{$}{dogpop_fits}(x, name)
\method{as.list}{dogpop_fits}(x, ...)
\method{as.data.frame}{dogpop_fits}(x, row.names = NULL, optional = FALSE, ...,
              shape = c("long", "wide"))
}
\arguments{
  \item{path}{a CSV file, one row per zone, with the columns \code{zone},
    \code{marked_confined}, \code{marked_unconfined}, \code{smc},
    \code{smucv}, \code{smucuv}, \code{sumc}, \code{sumucv}, \code{sumucuv}
    and \code{k1}, \code{m1} .. \code{k5}, \code{m5}; the filled pairs are
    the street surveys; names in any case. \code{;} may stand for
    \code{,}; fields may be quoted; rows with every field empty are
    skipped. Counts are plain decimal whole numbers.}
  \item{keep_total_rows}{\code{TRUE} fits a row of totals as a zone.}
  \item{fixed, start, bounds, scales, intervals, coverage_target, seed, level, replicates,
    mark_retention, marked_sighting_ratio, model}{as for
    \code{\link{dogpop_fit}}, for every zone; \code{confint}'s \code{level}
    is that of \code{confint} of one fit, \code{NULL} for each fit's own.}
  \item{jobs}{zones fitted at once: batches of zones run in as many forked
    R processes (a PSOCK cluster where R cannot fork); a process that dies
    has its batch run again. The numbers are those of \code{jobs = 1}, to
    the bit.}
  \item{cl}{a cluster of package \pkg{parallel} (\code{makeCluster},
    \code{makePSOCKcluster} with host names for a cluster's nodes): the
    batches run on its nodes, which need the package installed; \code{jobs}
    is then not used.}
  \item{progress}{\code{TRUE} shows a text progress bar on standard error
    (by default in an interactive session).}
  \item{x, object}{the result of \code{dogpop_fit_file}.}
  \item{i}{zones by name or position.}
  \item{name}{a zone's name (or, for older scripts, \code{fits} or
    \code{estimates}).}
  \item{parm}{as for \code{\link[=confint.dogpop_fit]{confint}} of
    one fit.}
  \item{shape}{\code{"long"}: a row per zone and quantity; \code{"wide"}: a
    row per zone.}
  \item{row.names, optional, ...}{as for \code{\link{as.data.frame}}.}
}
\value{
  \code{dogpop_read_file}: a list of zones named by zone, with the line
  each was read from as its attribute \code{"line"}. A refused file raises
  an error of class \code{dogpop_file_problems} whose \code{problems} is a
  data frame of \code{line}, \code{column} (a spreadsheet's column number,
  1 for A; 0 for a whole line) and \code{message}.

  \code{dogpop_fit_file}: an object of class \code{dogpop_fits}, a list
  of the fits (\code{\link{dogpop_fit}}) named by zone in the file's order:
  \code{x[["Riverside"]]}, \code{x[1:3]} (a smaller set), \code{names},
  \code{length} and \code{lapply} work as on a list. \code{print} and
  \code{summary} give a row per zone with total dogs, the coverage of all
  dogs with its interval, the verdict against the coverage target and the
  dogs still to vaccinate. \code{coef} is a matrix of the estimated
  parameters, a row per zone (\code{NA} where a zone does not estimate
  one); \code{confint} a data frame of every zone's intervals.
  \code{as.data.frame} gives a data frame with a row per zone and quantity
  (the six parameters and the derived quantities): \code{zone},
  \code{line}, \code{quantity}, \code{kind} (\code{"parameter"} or
  \code{"derived"}), \code{unit}, \code{role}, \code{estimate}, \code{se},
  \code{lower}, \code{upper}, \code{lower_at_bound}, \code{upper_at_bound},
  \code{on_bound}, \code{flag} (as the command's CSV report gives it),
  \code{level} and \code{coverage_against_target}; with
  \code{shape = "wide"} one row per zone with the columns of the command's
  CSV report, in its order. \code{\link{tidy}}, \code{\link{glance}} and
  \code{\link{augment}} give broom's tables.
}
\examples{
path <- system.file("extdata", "survey_zones.csv", package = "dogpop")
fits <- dogpop_fit_file(path)
fits
estimates <- as.data.frame(fits)
estimates[estimates$quantity == "coverage_all_dogs", c("zone", "estimate", "lower", "upper")]
fits[["Riverside"]]
summary(fits)$zones[, c("zone", "coverage_against_target", "dogs_to_vaccinate")]
head(as.data.frame(fits, shape = "wide")[, c("zone", "status", "TDOG", "TDOG_se")])
}
