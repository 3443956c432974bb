# The results of a batch run read back from its folder.

# A CSV table of the program: a header row over an empty cell, row labels in the first column
# (or a plain table whose header names every column);
# ";" separates the cells when the run used the decimal comma.
read_arbolin_table <- function(file) {
  first <- readLines(file, n = 1L, warn = FALSE)
  reader <- if (grepl(";", first, fixed = TRUE)) read.csv2 else read.csv
  # tables whose first column is a variable (branches.csv: parent, child, ...) keep it as one
  if (!startsWith(first, ",") && !startsWith(first, ";"))
    return(reader(file, check.names = FALSE, stringsAsFactors = FALSE))
  reader(file, row.names = 1, check.names = FALSE, stringsAsFactors = FALSE)
}

# Newick names between single quotes lose them (ape keeps the quotes in the labels it reads).
unquote_labels <- function(x) {
  if (is.null(x)) return(x)
  quoted <- !is.na(x) & grepl("^'.*'$", x)
  x[quoted] <- gsub("''", "'", substr(x[quoted], 2L, nchar(x[quoted]) - 1L), fixed = TRUE)
  x
}

#' @export
read_arbolin <- function(dir) {
  if (!dir.exists(dir)) stop("read_arbolin: no folder ", dir)
  path <- function(name) file.path(dir, name)
  has <- function(name) file.exists(path(name))
  res <- list()
  if (has("aligned.lmk")) res$coords <- read_lmk(path("aligned.lmk"))
  if (has("consensus.lmk")) res$consensus <- read_lmk(path("consensus.lmk"))[, , 1]
  if (has("tree.nwk")) {
    tree <- read.tree(path("tree.nwk"))
    tree$tip.label <- unquote_labels(tree$tip.label)
    tree$node.label <- unquote_labels(tree$node.label)
    res$tree <- tree
  }
  scores <- if (has("weights-all.csv")) "weights-all.csv" else "weights.csv"
  if (has(scores)) res$scores <- read_arbolin_table(path(scores))
  if (!is.null(res$coords) && has("weights.csv")) {
    # aligned.lmk numbers the specimens; the tables carry their IDs
    ids <- rownames(read_arbolin_table(path("weights.csv")))
    if (length(ids) == dim(res$coords)[3]) dimnames(res$coords)[[3]] <- ids
  }
  if (has("htus.lmk")) {
    htus <- read_lmk(path("htus.lmk"))
    if (has("htu-weights.csv")) {
      # HTU h of the file is row h of the HTU table, whose node column is ape's node number
      nodes <- read_arbolin_table(path("htu-weights.csv"))$node
      if (!is.null(nodes) && length(nodes) == dim(htus)[3]) {
        keep <- !is.na(nodes)
        htus <- htus[, , keep, drop = FALSE]
        nodes <- nodes[keep]
        dimnames(htus)[[3]] <- as.character(nodes)
        htus <- htus[, , order(nodes), drop = FALSE]
      }
    }
    res$htus <- htus
  }
  pca <- list.files(dir, pattern = "^pca(-.*)?\\.csv$")
  if (length(pca) == 1) res$pca <- read_arbolin_table(path(pca))
  if (length(pca) > 1) {
    res$pca <- lapply(pca, function(f) read_arbolin_table(path(f)))
    names(res$pca) <- sub("^pca-?(.*)\\.csv$", "\\1", pca)
  }
  tables <- c("signal", "branches", "groups", "sizes", "model", "model-coefficients", "rates",
              "rates-test", "block-rates", "integration", "pairwise")
  for (name in tables) {
    file <- paste0(name, ".csv")
    if (has(file)) res[[gsub("-", "_", name, fixed = TRUE)]] <- read_arbolin_table(path(file))
  }
  if (has("model-residuals.lmk")) {
    residuals <- read_lmk(path("model-residuals.lmk"))
    if (!is.null(res$sizes) && nrow(res$sizes) == dim(residuals)[3])
      dimnames(residuals)[[3]] <- rownames(res$sizes)
    res$model_residuals <- residuals
  }
  if (length(res) == 0) stop("read_arbolin: no results of Arbolin in ", dir)
  res
}
