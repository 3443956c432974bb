# The program on the bundled example: what read_arbolin gives must be the numbers of the files,
# and the tree's node numbers must be those of the table rows.

program <- Sys.getenv("ARBOLIN_PROGRAM")
if (!nzchar(program)) program <- Sys.which("arbolin")
examples <- Sys.getenv("ARBOLIN_EXAMPLES")

# The numbers of a file in reading order, keyword and label lines left out.
numbers_of <- function(lines) {
  as.numeric(unlist(strsplit(trimws(lines[nzchar(trimws(lines))]), "[[:space:]]+")))
}

lmk_numbers <- function(file) {
  lines <- readLines(file)
  numbers_of(lines[!grepl("=", lines, fixed = TRUE)])
}

# A type-1 VNX matrix: comment, header "1 nL mL 0", the label lines, then the values by rows.
vnx_matrix <- function(file) {
  lines <- readLines(file)
  lines <- lines[!startsWith(lines, "\"")]
  header <- strsplit(trimws(lines[1]), " +")[[1]]
  labelled <- endsWith(header[2:3], "L")
  dims <- as.integer(sub("L", "", header[2:3]))
  matrix(numbers_of(lines[-seq_len(1 + sum(labelled))]), dims[1], dims[2], byrow = TRUE)
}

skip_if(!nzchar(program) || !nzchar(examples), "the program or the examples are not given")
options(arbolin.program = program)
out <- tempfile()
res <- arbolin_run(file.path(examples, "squirrels.lmk"),
                   tree = file.path(examples, "squirrels.nex"), out = out)
ids <- sub("^ID=", "", grep("^ID=", readLines(file.path(examples, "squirrels.lmk")), value = TRUE))

test_that("coords and consensus are the numbers of aligned.lmk and consensus.lmk", {
  expect_equal(dim(res$coords), c(10, 2, 8))
  expect_identical(dimnames(res$coords)[[3]], ids)
  expect_identical(dimnames(res$coords)[[2]], c("X", "Y"))
  expect_identical(as.vector(aperm(res$coords, c(2, 1, 3))),
                   lmk_numbers(file.path(out, "aligned.lmk")))
  expect_equal(dim(res$consensus), c(10, 2))
  expect_identical(as.vector(t(res$consensus)), lmk_numbers(file.path(out, "consensus.lmk")))
})

test_that("scores are the numbers of weights-all.vnx, labelled by specimen and HTU", {
  vnx <- vnx_matrix(file.path(out, "weights-all.vnx"))
  values <- as.matrix(res$scores[, colnames(res$scores) != "node"])
  dimnames(values) <- NULL
  expect_equal(values, vnx, tolerance = 1e-14)
  expect_identical(rownames(res$scores), c(ids, paste("HTU", 1:7)))
  expect_identical(colnames(res$scores)[c(1, 2, 3, 16, 17)], c("node", "1X", "1Y", "UniX", "UniY"))
})

test_that("the tree is the tree of the input file, with the specimens as tips", {
  tree <- res$tree
  expect_s3_class(tree, "phylo")
  input <- ape::read.nexus(file.path(examples, "squirrels.nex"))
  expect_true(ape::all.equal.phylo(input, tree, use.edge.length = TRUE))
  expect_setequal(tree$tip.label, ids)
})

test_that("the node column gives each row's node in the phylo tree", {
  tree <- res$tree
  n <- ape::Ntip(tree)
  nodes <- res$scores$node
  rows <- rownames(res$scores)
  otu <- !startsWith(rows, "HTU ")
  expect_identical(tree$tip.label[nodes[otu]], rows[otu])
  expect_identical(tree$node.label[nodes[!otu] - n], rows[!otu])
  expect_identical(nodes[rows == "HTU 1"], n + 1L) # the root
  expect_setequal(nodes, seq_len(2 * n - 1))
  # each HTU is the parent of the nodes the tree file puts under it
  parent <- setNames(tree$edge[, 1], tree$edge[, 2])
  expect_identical(unname(parent[as.character(nodes[rows == "Sciurus"])]),
                   unname(parent[as.character(nodes[rows == "Tamias"])]))
})

test_that("htus are the shapes of htus.lmk, named and ordered by node number", {
  expect_equal(dim(res$htus), c(10, 2, 7))
  expect_identical(dimnames(res$htus)[[3]], as.character(9:15))
  file <- array(lmk_numbers(file.path(out, "htus.lmk")), c(2, 10, 7))
  htu_nodes <- res$scores[paste("HTU", 1:7), "node"]
  for (h in 1:7)
    expect_identical(unname(res$htus[, , as.character(htu_nodes[h])]), t(file[, , h]))
})

test_that("an array and a phylo tree run as the files they stand for", {
  data <- read_lmk(file.path(examples, "squirrels.lmk"))
  tree <- ape::read.nexus(file.path(examples, "squirrels.nex"))
  again <- arbolin_run(data, tree = tree)
  expect_equal(as.matrix(again$scores), as.matrix(res$scores), tolerance = 1e-10)
  expect_identical(rownames(again$scores), rownames(res$scores))
  expect_identical(again$tree$tip.label, res$tree$tip.label)
})

test_that("a failed run stops with the program's message", {
  bad <- tempfile(fileext = ".lmk")
  writeLines(c("LM=3", "0 0", "1 0", "0 1"), bad)
  expect_error(arbolin_run(bad), "arbolin_run: the run failed")
})

test_that("a shape model on covariates given as a data frame comes back as tables and shapes", {
  covariates <- data.frame(x = seq_along(ids) %% 3 + 0.5, row.names = ids)
  fit <- arbolin_run(file.path(examples, "squirrels.lmk"),
                     tree = file.path(examples, "squirrels.nex"), model = "log(size) + x",
                     covariates = covariates, permutations = 19, seed = 5)
  expect_identical(rownames(fit$model), c("log(size)", "x", "Residuals", "Total"))
  expect_identical(colnames(fit$model), c("Df", "SS", "MS", "Rsq", "F", "Z", "P"))
  expect_equal(sum(fit$model$SS[1:3]), fit$model$SS[4], tolerance = 1e-12)
  expect_identical(rownames(fit$model_coefficients), c("(Intercept)", "log(size)", "x"))
  expect_equal(dim(fit$model_residuals), c(10, 2, 8))
  expect_identical(dimnames(fit$model_residuals)[[3]], ids)
  expect_identical(rownames(fit$sizes), ids)
  expect_true(all(fit$sizes$n == 1))
})
