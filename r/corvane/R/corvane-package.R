# The layout of the tables and the version, as the compiled core gives them.
.corvane <- new.env(parent = emptyenv())

.onLoad <- function(libname, pkgname) {
  layout <- .Call(cv_layout)
  .corvane$layout <- layout
  invisible()
}

layout_of <- function() .corvane$layout

#' The version text of the engine
#'
#' @return The version of Corvane the package was built from, as its programs show it, for example
#'   "6.0.0 (git 1a2b3c4)".
corvane_version <- function() layout_of()$version
