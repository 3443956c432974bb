#!/bin/sh
# run-r-tests.sh PACKAGE_DIR LIBRARY: R CMD INSTALL the package into LIBRARY (made afresh), then
# run its testthat tests with it; exits non-zero when the install or any test fails.
set -eu
pkg="$1"
lib="$2"
rm -rf "$lib"
mkdir -p "$lib"
R CMD INSTALL --no-test-load --library="$lib" "$pkg"
ARBOLIN_R_LIB="$lib" ARBOLIN_R_TESTS="$pkg/tests/testthat" Rscript -e '
    .libPaths(c(Sys.getenv("ARBOLIN_R_LIB"), .libPaths()))
    library(testthat)
    library(arbolin)
    test_dir(Sys.getenv("ARBOLIN_R_TESTS"), package = "arbolin", load_package = "installed",
             stop_on_failure = TRUE, reporter = "summary")
'
