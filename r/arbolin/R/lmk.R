# LMK and TPS landmark files: blocks "LM=p" (or "LM3=p") followed by p lines of coordinates, then
# keyword lines (ID=, IMAGE=, SCALE=, COMMENT=, ...). CURVES=, OUTLINES= and their POINTS= blocks
# are skipped; so are the coordinate lines of CHAIN=, RADII= and RADIIXY=.

lmk_keyword <- function(line) {
  m <- regmatches(line, regexec("^\\s*([A-Za-z0-9]+)\\s*=(.*)$", line))[[1]]
  if (length(m) == 0) return(NULL)
  list(key = toupper(m[2]), value = m[3])
}

lmk_numbers <- function(line) {
  fields <- strsplit(trimws(gsub(",", ".", line, fixed = TRUE)), "[[:space:]]+")[[1]]
  suppressWarnings(as.numeric(fields))
}

#' @export
read_lmk <- function(file) {
  lines <- readLines(file, warn = FALSE)
  lines <- sub("\r$", "", lines)
  configs <- list()
  ids <- character()
  scales <- numeric()
  k <- NA_integer_
  i <- 1L
  n <- length(lines)
  while (i <= n) {
    kw <- lmk_keyword(lines[i])
    i <- i + 1L
    if (is.null(kw)) next
    count <- suppressWarnings(as.integer(trimws(kw$value)))
    if (kw$key %in% c("LM", "LM3")) {
      dims <- if (kw$key == "LM3") 3L else 2L
      if (is.na(k)) k <- dims
      if (dims != k) stop(file, ": two- and three-dimensional configurations mixed")
      if (is.na(count) || count < 0) stop(file, ": bad landmark count '", kw$value, "'")
      if (i + count - 1L > n) stop(file, ": the file ends inside a configuration")
      m <- matrix(NA_real_, count, k)
      for (r in seq_len(count)) {
        v <- lmk_numbers(lines[i + r - 1L])
        if (length(v) < k || anyNA(v[seq_len(k)]))
          stop(file, ", line ", i + r - 1L, ": bad coordinates '", lines[i + r - 1L], "'")
        m[r, ] <- v[seq_len(k)]
      }
      i <- i + count
      configs[[length(configs) + 1L]] <- m
      ids[length(configs)] <- as.character(length(configs))
      scales[length(configs)] <- NA_real_
    } else if (kw$key == "ID" && length(configs) > 0) {
      ids[length(configs)] <- trimws(kw$value)
    } else if (kw$key == "SCALE" && length(configs) > 0) {
      scales[length(configs)] <- as.numeric(gsub(",", ".", trimws(kw$value), fixed = TRUE))
    } else if (kw$key %in% c("POINTS", "CHAIN", "RADII", "RADIIXY") && !is.na(count)) {
      i <- i + max(count, 0L) # the lines of a curve or outline
    }
  }
  if (length(configs) == 0) stop(file, ": no configuration")
  p <- nrow(configs[[1]])
  if (any(vapply(configs, nrow, 1L) != p)) stop(file, ": configurations of different sizes")
  axes <- c("X", "Y", "Z")[seq_len(k)]
  a <- array(unlist(configs), dim = c(p, k, length(configs)),
             dimnames = list(as.character(seq_len(p)), axes, ids))
  if (any(!is.na(scales))) attr(a, "scale") <- scales
  a
}

#' @export
write_lmk <- function(array, file) {
  if (is.matrix(array)) array <- array(array, dim = c(dim(array), 1L))
  if (length(dim(array)) != 3 || !dim(array)[2] %in% c(2L, 3L))
    stop("write_lmk: a p x 2 x n or p x 3 x n array is needed")
  if (anyNA(array) || any(!is.finite(array))) stop("write_lmk: coordinates must be finite")
  p <- dim(array)[1]
  k <- dim(array)[2]
  ids <- dimnames(array)[[3]]
  if (is.null(ids)) ids <- as.character(seq_len(dim(array)[3]))
  out <- character()
  for (s in seq_len(dim(array)[3])) {
    coords <- apply(matrix(array[, , s], p, k), 1, function(row)
      paste(formatC(row, digits = 17, format = "g"), collapse = " "))
    out <- c(out, paste0(if (k == 3) "LM3=" else "LM=", p), trimws(coords), paste0("ID=", ids[s]))
  }
  writeLines(out, file)
  invisible(file)
}
