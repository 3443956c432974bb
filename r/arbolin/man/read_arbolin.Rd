\name{read_arbolin}
\alias{read_arbolin}
\title{Read the results of an Arbolin run}
\description{
Reads the folder written by \code{arbolin run} into R objects.
}
\usage{
read_arbolin(dir)
}
\arguments{
  \item{dir}{the folder of the results (the \code{--out} of the run).}
}
\value{
A list with, each when the run wrote it:
\item{coords}{the aligned specimens, a p x 2 x n array (dimnames: landmark, axis, specimen ID).}
\item{consensus}{the consensus configuration, a p x 2 matrix.}
\item{htus}{the estimated shapes of the internal nodes, a p x 2 x (n - 1) array whose third
  dimnames are the nodes' numbers in \code{tree}, in increasing order.}
\item{tree}{the fitted tree as an \code{ape} \code{phylo} object (from \code{tree.nwk}); its
  internal nodes are labelled \code{"HTU 1"}, \code{"HTU 2"}, ...}
\item{scores}{partial-warp and uniform scores (\code{weights-all.csv} after a fit, else
  \code{weights.csv}) as a data frame with the specimens and HTUs as row names; after a fit its
  column \code{node} holds each row's node number in \code{tree}.}
\item{pca, signal, branches, groups}{the tables of the same names as data frames (\code{pca} a
  named list when the run wrote several \code{pca-*.csv} files).}
\item{sizes}{the centroid size and number of specimens of each OTU (\code{sizes.csv}).}
\item{model, model_coefficients}{the shape model's ANOVA table (Df, SS, MS, Rsq, F, Z, P) and
  its coefficients, a row each, a column per coordinate.}
\item{model_residuals}{the OTUs' shapes without the model's effects, a p x 2 x n array.}
\item{rates, rates_test, block_rates, integration, pairwise}{the tables of rates among groups,
  of landmark blocks, of integration and of pairwise comparisons, when the run wrote them.}
}
