library(testthat)
library(arbolin)
test_check("arbolin")
