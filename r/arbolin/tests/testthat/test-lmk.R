test_that("write_lmk then read_lmk gives back the array", {
  set.seed(1)
  a <- array(rnorm(5 * 2 * 3) * 1e3, dim = c(5, 2, 3),
             dimnames = list(as.character(1:5), c("X", "Y"), c("Homo sapiens", "P_serratus", "3")))
  a[1, 1, 1] <- 1 / 3
  a[2, 2, 2] <- -1e-300
  f <- tempfile(fileext = ".lmk")
  write_lmk(a, f)
  b <- read_lmk(f)
  expect_identical(b, a)
})

test_that("read_lmk reads TPS files with curves, IMAGE=, SCALE=, CRLF and no final newline", {
  f <- tempfile(fileext = ".tps")
  writeBin(charToRaw(paste0(
    "LM=2\r\n1 2\r\n3.5 -4\r\nCURVES=1\r\nPOINTS=2\r\n9 9\r\n8 8\r\nIMAGE=a b.jpg\r\n",
    "ID=first one\r\nSCALE=0.5\r\nLM=2\r\n5 6\r\n7 8\r\nID=second")), f)
  expected <- array(c(1, 3.5, 2, -4, 5, 7, 6, 8), dim = c(2, 2, 2),
                    dimnames = list(c("1", "2"), c("X", "Y"), c("first one", "second")))
  attr(expected, "scale") <- c(0.5, NA)
  expect_identical(read_lmk(f), expected)
})

test_that("read_lmk refuses a file that ends inside a configuration", {
  f <- tempfile(fileext = ".lmk")
  writeLines(c("LM=3", "1 2", "3 4"), f)
  expect_error(read_lmk(f), "ends inside a configuration")
})
