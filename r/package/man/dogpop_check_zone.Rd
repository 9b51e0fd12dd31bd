\name{dogpop_check_zone}
\alias{dogpop_check_zone}
\title{Check a zone's counts given as a list}
\description{
  Checks a zone's data given as a list of the fields of
  \code{\link{dogpop_zone}} (as older scripts built them), with the
  analysis layer's checks of a zone's counts.
}
\usage{
dogpop_check_zone(zone)
}
\arguments{
  \item{zone}{a list (or a zone) with the counts \code{marked_confined},
    \code{marked_unconfined}, \code{smc}, \code{smucv}, \code{smucuv},
    \code{sumc}, \code{sumucv}, \code{sumucuv} and, for street surveys,
    \code{k} and \code{m}.}
}
\details{
  A field that is missing, unknown or given twice, a value that is no
  count, and counts that contradict each other are refused with an error
  of class \code{dogpop_refused} whose message starts with the field
  concerned (\code{zone} for the list as a whole).
}
\value{
  The zone, as \code{\link{dogpop_zone}} builds it from the same counts.
}
\examples{
dogpop_check_zone(list(marked_confined = 10, marked_unconfined = 20, smc = 4, smucv = 5,
                       smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8,
                       k = c(25, 30), m = c(5, 7)))
try(dogpop_check_zone(list(marked_confined = 10, marked_unconfined = 20, smc = 4,
                           smucv = 5, smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8,
                           k = 25, m = 21)))
}
