# Runs the batch front end ("arbolin run ...") and reads its results.

arbolin_program <- function() {
  program <- getOption("arbolin.program", "")
  if (!nzchar(program)) program <- Sys.which("arbolin")
  if (!nzchar(program))
    stop("arbolin_run: the program arbolin is not on the PATH; ",
         "set options(arbolin.program = \"/path/to/arbolin\")")
  unname(program)
}

# "--name value" pairs from R arguments: name_with_underscores becomes --name-with-dashes;
# TRUE gives the flag alone, FALSE or NULL nothing; a vector repeats the option, except for the
# options that take a list (format, figures), whose items are joined by commas.
batch_arguments <- function(options) {
  args <- character()
  for (name in names(options)) {
    value <- options[[name]]
    if (is.null(value) || identical(value, FALSE)) next
    flag <- paste0("--", gsub("_", "-", name, fixed = TRUE))
    if (isTRUE(value)) {
      args <- c(args, flag)
    } else if (name %in% c("format", "figures")) {
      args <- c(args, flag, paste(value, collapse = ","))
    } else {
      for (v in as.character(value)) args <- c(args, flag, v)
    }
  }
  args
}

# A file for an input given as an R object: an array of configurations, or an ape tree.
input_file <- function(x, ext, write) {
  if (is.null(x) || is.character(x)) return(x)
  file <- tempfile(fileext = ext)
  write(x, file)
  file
}

# A table of covariates given as a data frame: written as CSV, its key column first (the row
# names when they are not just the row numbers).
covariates_file <- function(x) {
  if (is.null(x) || is.character(x)) return(x)
  x <- as.data.frame(x, stringsAsFactors = FALSE)
  if (!identical(rownames(x), as.character(seq_len(nrow(x)))))
    x <- cbind(data.frame(otu = rownames(x), stringsAsFactors = FALSE), x)
  file <- tempfile(fileext = ".csv")
  write.csv(x, file, row.names = FALSE)
  file
}

#' @export
arbolin_run <- function(data, tree = NULL, ..., covariates = NULL, out = tempfile()) {
  options <- list(...)
  if (length(options) > 0 && (is.null(names(options)) || any(!nzchar(names(options)))))
    stop("arbolin_run: every option must be named (uniform = \"regression\", ...)")
  data <- input_file(data, ".lmk", write_lmk)
  tree <- input_file(tree, ".nwk", function(t, f) write.tree(t, f))
  options$covariates <- covariates_file(covariates)
  if (is.null(options$format)) options$format <- c("vnx", "csv")
  if (!"csv" %in% options$format) options$format <- c(options$format, "csv")
  args <- c("run", "--data", data, if (!is.null(tree)) c("--additive", tree),
            batch_arguments(options), "--out", out, "--quiet")
  log <- tempfile()
  status <- system2(arbolin_program(), shQuote(args), stdout = log, stderr = log)
  if (status != 0)
    stop("arbolin_run: the run failed (exit status ", status, "):\n",
         paste(readLines(log, warn = FALSE), collapse = "\n"))
  read_arbolin(out)
}
