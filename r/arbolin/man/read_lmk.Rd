\name{read_lmk}
\alias{read_lmk}
\alias{write_lmk}
\title{Read and write LMK and TPS landmark files}
\description{
\code{read_lmk} reads every configuration of an LMK or TPS file (\code{LM=} or \code{LM3=}
blocks; \code{ID=} names a configuration; curves and outlines are skipped) into an array.
\code{write_lmk} writes an array as an LMK file, one \code{LM=} block and \code{ID=} line per
configuration, with 17 significant digits so that reading gives back the same numbers.
}
\usage{
read_lmk(file)
write_lmk(array, file)
}
\arguments{
  \item{file}{the file name.}
  \item{array}{a p x k x n array (k = 2 or 3), or a p x k matrix for one configuration; its
    third dimnames are written as the IDs.}
}
\value{
\code{read_lmk}: a p x k x n array with dimnames (landmark number, axis, ID), and the attribute
\code{scale} when the file has \code{SCALE=} lines. \code{write_lmk}: the file name, invisibly.
}
