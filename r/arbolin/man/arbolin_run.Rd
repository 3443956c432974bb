\name{arbolin_run}
\alias{arbolin_run}
\title{Run the Arbolin batch front end}
\description{
Runs \code{arbolin run} on landmark data and, optionally, an additive tree, and reads the results
back with \code{\link{read_arbolin}}.
}
\usage{
arbolin_run(data, tree = NULL, ..., covariates = NULL, out = tempfile())
}
\arguments{
  \item{data}{an LMK, TPS or VNX file, or a p x 2 x n array of configurations (written to a
    temporary LMK file; the third dimnames are the specimens' IDs).}
  \item{tree}{an additive tree: a Nexus or Newick file, or an \code{ape} \code{phylo} object;
    \code{NULL} for none.}
  \item{...}{any other option of the batch front end, named as it is without the leading
    dashes and with \code{_} for \code{-}: \code{ultrametric = "tree.vnx"},
    \code{uniform = "regression"}, \code{pca_align = TRUE}, \code{shape_at = c("htu:1",
    "otu:2")} (repeated), \code{figures = c("png", "svg")} (joined by commas).
    \code{format} always includes \code{"csv"}. A shape model is \code{model = "log(size) +
    Habit"} (with \code{ss}, \code{permutations}, \code{seed}); \code{rates_by},
    \code{blocks} likewise.}
  \item{covariates}{the variables of the OTUs for \code{model} and \code{rates_by}: a file, or a
    data frame whose first column (or, when they are not the row numbers, its row names) holds
    the OTUs' names.}
  \item{out}{the folder for the results.}
}
\details{
The program is \code{getOption("arbolin.program")} when set, otherwise \code{arbolin} on the
PATH. A run that fails stops with the program's messages.
}
\value{The list of \code{\link{read_arbolin}}.}
\examples{
\dontrun{
res <- arbolin_run("squirrels.lmk", tree = "squirrels.nex")
plot(res$tree, show.node.label = TRUE)
}
}
