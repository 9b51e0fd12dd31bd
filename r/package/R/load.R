# Kept for scripts written when the library was loaded by hand: the package
# loads its compiled code itself, so the paths are not needed.
dogpop_load <- function(library = NULL, adapters = NULL) {
  message("dogpop_load() is no longer needed: library(dogpop) loads the compiled code itself")
  invisible(TRUE)
}
