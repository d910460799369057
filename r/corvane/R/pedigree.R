#' Import and export pedigree files
#'
#' `import_pedigree()` reads a CanRisk (versions 1 to 4) or BOADICEA (format 4.0) pedigree file,
#' one woman per family (the family's target), her relatives placed by their relation to her.
#' `export_pedigree()` writes each woman as one family of a CanRisk 2, BOADICEA 4.0 or PED file.
#'
#' @param path The pedigree file.
#' @param year The year of the import or export (default this year): ages are counted from years of
#'   birth with it, and years of birth from ages.
#' @param women,relatives The women and their relatives, laid out as for [write_patients()].
#' @param format "canrisk", "boadicea" or "ped".
#'
#' @return `import_pedigree()`: a list of the data frames `women` and `relatives`, as
#'   [read_patients()] gives, with the attribute `losses`: a data frame of what the patient record
#'   cannot hold, one row each, with the columns `kind` ("dropped" or "approximated"), `family`,
#'   `person`, `place` and `note`. When there is any, a warning of class `corvane_pedigree_loss`
#'   says how many. A malformed file, or a family that cannot be imported (the reasons are in the
#'   condition's `losses`), raises `corvane_pedigree_error`, also of class `corvane_file_error`.
#'
#'   `export_pedigree()`: `path`, invisibly, with the attribute `losses`: a data frame of what the
#'   format cannot hold (`family`, `person`, `note`), also given as a warning of class
#'   `corvane_pedigree_loss` when there is any.
#' @examples
#' patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
#' path <- tempfile(fileext = ".txt")
#' losses <- attr(suppressWarnings(export_pedigree(patients$women, patients$relatives, path)), "losses")
#' head(losses)
#' back <- suppressWarnings(import_pedigree(path))
#' back$women[, c("id", "age")]
#' @export
import_pedigree <- function(path, year = NULL) {
  path <- check_path(path)
  result <- value_or_raise(.Call(cv_import_pedigree, path, check_year(year)), path)
  losses <- as.data.frame(result$notes, stringsAsFactors = FALSE)
  if (result$refused) {
    refused <- losses[losses$kind == "refused", , drop = FALSE]
    corvane_abort(paste0(path, ": refused: ", paste(refused$note, collapse = "; ")),
                  c("corvane_pedigree_error", "corvane_file_error"), path = path, losses = refused)
  }
  frames <- frames_of(result$tables)
  attr(frames, "losses") <- losses
  if (nrow(losses) > 0) {
    warning(structure(class = c("corvane_pedigree_loss", "warning", "condition"),
                      list(message = paste0(path, ": ", sum(losses$kind == "dropped"), " dropped, ",
                                            sum(losses$kind == "approximated"),
                                            " approximated; see attr(, \"losses\")"),
                           call = NULL, losses = losses)))
  }
  frames
}

#' @rdname import_pedigree
#' @export
export_pedigree <- function(women, relatives, path, format = c("canrisk", "boadicea", "ped"), year = NULL) {
  format <- match.arg(format)
  path <- check_path(path)
  tables <- tables_of(women, relatives)
  notes <- value_or_raise(.Call(cv_export_pedigree, tables$women, tables$relatives, path, format,
                                check_year(year)), path)
  losses <- as.data.frame(notes, stringsAsFactors = FALSE)
  if (nrow(losses) > 0) {
    warning(structure(class = c("corvane_pedigree_loss", "warning", "condition"),
                      list(message = paste0(path, ": ", nrow(losses), " things the ", format,
                                            " file cannot hold; see attr(, \"losses\")"),
                           call = NULL, losses = losses)))
  }
  invisible(structure(path, losses = losses))
}

check_year <- function(year) {
  if (is.null(year)) return(0L)
  if (!is.numeric(year) || length(year) != 1 || is.na(year) || year < 1900 || year > 9999) {
    stop("year must be a year from 1900 to 9999, or NULL for this year", call. = FALSE)
  }
  as.integer(year)
}
