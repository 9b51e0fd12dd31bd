library(testthat)
library(dogpop)

test_check("dogpop")
