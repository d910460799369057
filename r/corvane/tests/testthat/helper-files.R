example_file <- function() system.file("extdata", "families.txt", package = "corvane")
fixture <- function(name) test_path("fixtures", name)

# A number as the risk file prints it.
g5 <- function(x) ifelse(is.na(x), "nan", sprintf("%.5g", x))

risk_lines <- function(frame) {
  paste(frame$id, g5(frame$risk10), g5(frame$risk10_population), g5(frame$brca1), g5(frame$brca2), sep = "\t")
}

# A small text file in the session's temporary folder.
text_file <- function(lines, ext = ".txt") {
  path <- tempfile(fileext = ext)
  writeLines(lines, path)
  path
}
