\name{dogpop_load}
\alias{dogpop_load}
\title{Kept for older scripts: the package loads its code itself}
\description{
  Older scripts loaded the library by hand. The package compiles and loads
  it itself, so \code{dogpop_load} only says that it is no longer needed.
}
\usage{
dogpop_load(library = NULL, adapters = NULL)
}
\arguments{
  \item{library, adapters}{the paths older scripts gave; ignored.}
}
\value{
  \code{TRUE}, invisibly.
}
\examples{
dogpop_load()
}
