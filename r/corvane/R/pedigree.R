# SPDX-License-Identifier: Apache-2.0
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
  imported_frames(value_or_raise(.Call(cv_import_pedigree, path, check_year(year)), path), path)
}

# The frames of an import, with its losses; a refused family raises corvane_pedigree_error.
imported_frames <- function(result, where, path = where) {
  losses <- as.data.frame(result$notes, stringsAsFactors = FALSE)
  if (result$refused) {
    refused <- losses[losses$kind == "refused", , drop = FALSE]
    corvane_abort(paste0(where, ": refused: ", paste(refused$note, collapse = "; ")),
                  c("corvane_pedigree_error", "corvane_file_error"), path = path, losses = refused)
  }
  frames <- frames_of(result$tables)
  attr(frames, "losses") <- losses
  if (nrow(losses) > 0) {
    warning(structure(class = c("corvane_pedigree_loss", "warning", "condition"),
                      list(message = paste0(where, ": ", sum(losses$kind == "dropped"), " dropped, ",
                                            sum(losses$kind == "approximated"),
                                            " approximated; see attr(, \"losses\")"),
                           call = NULL, losses = losses)))
  }
  frames
}

#' Take pedigrees kept as a data frame
#'
#' `from_pedigree_frame()` takes pedigrees in long form, one row per person, as they are kept for
#' other risk programs, and gives the women and their relatives as [read_patients()] does: one
#' woman per family (the woman assessed), her relatives placed by their relation to her exactly
#' as [import_pedigree()] places a CanRisk file's family, with the same list of what the patient
#' record cannot hold.
#'
#' @param pedigree A data frame with one row per person and the columns `family` (the family's
#'   id), `person` (the person's id, unique in her family), `mother` and `father` (their ids;
#'   both `NA`, "" or 0 for a person whose parents are not in the family), `sex` ("F" or "M";
#'   also "female", "male"), `age` (at last follow-up, whole years 1 to 125; `NA` or 0 not known),
#'   `breast` and `ovarian` (age at first breast cancer and at ovarian cancer; `NA` or 0 not
#'   affected, "AU" affected at an unknown age), optionally `breast2` (age at cancer of the
#'   other breast), `brca1` and `brca2` (genetic test results: "P" or "positive", "N" or
#'   "negative", `NA` or "" for none) and `target` (`TRUE` or 1 for the woman assessed, one per
#'   family). Other columns are ignored.
#' @param year The year of the import (default this year), as for [import_pedigree()].
#' @return A list of the data frames `women` and `relatives`, one woman per family in the order
#'   of the families' first rows (her `id` the family's id), with the attribute `losses` and the
#'   warning of class `corvane_pedigree_loss` of [import_pedigree()]. A value that cannot be
#'   taken raises `corvane_frame_error` (with `row` and `column`); rows that cannot be a pedigree
#'   (a parent missing from the family, a person twice) or a family that cannot be imported (no
#'   woman assessed, more than seven in a group) raise `corvane_pedigree_error`.
#' @examples
#' pedigree <- data.frame(
#'   family = "F1", person = c("me", "mum", "dad", "sis"),
#'   mother = c("mum", NA, NA, "mum"), father = c("dad", NA, NA, "dad"),
#'   sex = c("F", "F", "M", "F"), age = c(45, 70, 72, 50),
#'   breast = c(NA, 52, NA, 44), ovarian = NA, target = c(TRUE, FALSE, FALSE, FALSE))
#' patients <- suppressWarnings(from_pedigree_frame(pedigree, year = 2025))
#' evaluate_frame(patients$women, patients$relatives)[, c("id", "risk10", "brca1")]
#' @export
from_pedigree_frame <- function(pedigree, year = NULL) {
  check_data_frame(pedigree, "pedigree")
  n <- nrow(pedigree)
  for (name in c("family", "person", "sex", "target")) {
    if (!name %in% names(pedigree)) frame_error("pedigree", NULL, name, "this column is needed")
  }
  ids <- function(name) {
    if (!name %in% names(pedigree)) return(rep("", n))
    values <- as.character(pedigree[[name]])
    values[is.na(values) | values == "0"] <- ""
    values
  }
  sex <- tolower(as.character(pedigree$sex))
  female <- sex %in% c("f", "female")
  bad <- which(!(female | sex %in% c("m", "male")))
  if (length(bad) > 0) frame_error("pedigree", bad[1], "sex", paste0("expected F or M, found ", pedigree$sex[bad[1]]))
  # Whole ages; what a column holds beyond them ("AU": affected at an unknown age) is coded.
  ages <- function(name, low, affected = FALSE) {
    if (!name %in% names(pedigree)) return(rep(0L, n))
    values <- pedigree[[name]]
    text <- toupper(trimws(as.character(values)))
    unknown <- affected & !is.na(text) & text == "AU"
    numbers <- suppressWarnings(as.numeric(ifelse(unknown, NA, as.character(values))))
    given <- !is.na(values) & !unknown & !(text %in% "")
    bad <- which(given & (is.na(numbers) | numbers != floor(numbers) | numbers < low | numbers > 125))
    if (length(bad) > 0) {
      frame_error("pedigree", bad[1], name, paste0("expected a whole age from ", low, " to 125",
                                                   if (affected) ", 0 or NA when not affected, AU when not known",
                                                   "; found ", values[bad[1]]))
    }
    numbers[is.na(numbers)] <- 0
    out <- as.integer(numbers)
    out[unknown] <- -1L
    out
  }
  tests <- function(name) {
    if (!name %in% names(pedigree)) return(rep(0L, n))
    text <- tolower(trimws(as.character(pedigree[[name]])))
    code <- ifelse(is.na(text) | text %in% c("", "0", "none"), 0L,
                   ifelse(text %in% c("n", "negative"), 1L, ifelse(text %in% c("p", "positive"), 2L, NA_integer_)))
    bad <- which(is.na(code))
    if (length(bad) > 0) {
      frame_error("pedigree", bad[1], name, paste0("expected P (positive), N (negative) or NA, found ",
                                                   pedigree[[name]][bad[1]]))
    }
    as.integer(code)
  }
  target <- pedigree$target
  target <- if (is.logical(target)) target %in% TRUE else as.character(target) %in% c("1", "TRUE", "T")
  columns <- list(family = ids("family"), person = ids("person"), mother = ids("mother"), father = ids("father"),
                  female = female, age = ages("age", 0), breast = ages("breast", 0, TRUE),
                  breast2 = ages("breast2", 0, TRUE), ovarian = ages("ovarian", 0, TRUE), brca1 = tests("brca1"),
                  brca2 = tests("brca2"), target = target)
  result <- .Call(cv_import_pedigree_frame, columns, check_year(year))
  if (!is.null(result$failure) && result$failure$kind == "pedigree") {
    corvane_abort(paste0("pedigree: ", result$failure$message), c("corvane_pedigree_error", "corvane_file_error"))
  }
  imported_frames(value_or_raise(result), "pedigree", path = NULL)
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
