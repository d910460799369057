# SPDX-License-Identifier: Apache-2.0
#' Read and write patient files
#'
#' `read_patients()` reads a Corvane patient file ("v6", "v6Beta" or without a header) into two
#' data frames; `write_patients()` writes two such frames as a "v6" patient file, byte for byte as
#' the Corvane window saves it.
#'
#' @param path The patient file.
#' @param women One row per woman: `id`, then her personal fields `age`, `age_at_menarche`,
#'   `parity`, `age_at_first_child`, `menopause_status`, `age_at_menopause`, `height_m`,
#'   `weight_kg`, `hyperplasia`, `atypical_hyperplasia`, `lcis`, `ovarian_cancer`,
#'   `age_at_ovarian_cancer`, `ashkenazi`, `hrt_use`, `hrt_type`, `hrt_years_used`,
#'   `hrt_years_intended`, `hrt_years_since_use`, `genetic_test`, `father_genetic_test`.
#'   Unknown values are coded as in the patient file: -99 for "?", 0 (-90 for a height or a
#'   weight) for "u". The coded columns are factors (see Details).
#'
#'   The columns, their units, codes and the ranges the model takes (`check_frame()` lists a
#'   value outside them): `id` text ("*" for none); `age` whole years, 1 to 110;
#'   `age_at_menarche` years, 5 to 30; `parity` 0 nulliparous, 1 parous (with
#'   `age_at_first_child` 0: not known whether she has children); `age_at_first_child` years, 5
#'   to 75; `menopause_status` premenopausal, perimenopausal, postmenopausal, no information;
#'   `age_at_menopause` years, 10 to 75 (postmenopausal); `height_m` metres, 0.3 to 2.5 (or
#'   centimetres above 100 up to 250); `weight_kg` kilograms, 2 to 600; `hyperplasia`,
#'   `atypical_hyperplasia`, `lcis`, `ovarian_cancer`, `ashkenazi` 0 or 1;
#'   `age_at_ovarian_cancer` years, 1 to 110; `hrt_use` never, stopped 5 or more years ago,
#'   stopped less than 5 years ago, current; `hrt_type` oestrogen only, combined;
#'   `hrt_years_used`, `hrt_years_intended`, `hrt_years_since_use` years, 0 to 80;
#'   `genetic_test`, `father_genetic_test` none, negative, BRCA1, BRCA2. A relative's ages are
#'   whole years, 1 to 125.
#' @param relatives One row per relative (long form): `woman` (her woman's `id`; see Details),
#'   `relation` (`mother`, `sisters`, `paternal_grandmother`, `maternal_grandmother`,
#'   `paternal_aunts`, `maternal_aunts`, `daughters`, `nieces`, `paternal_half_sisters`,
#'   `maternal_half_sisters`, `paternal_cousins`, `maternal_cousins`,
#'   `paternal_uncle_daughters`, `maternal_uncle_daughters`), `group` (1 to 7 for the group sets
#'   nieces, cousins and uncle daughters, else `NA`), `member` (1 to 7 within a group, without
#'   gaps; `NA` for one person, and in a row that only says a group of a set exists), and her
#'   `affected_breast`, `bilateral`, `affected_ovary`, `age`, `age_at_second_breast`,
#'   `age_at_ovarian_cancer` and `genetic_test`.
#'
#' @details The coded columns are factors with labelled levels: `menopause_status`
#'   ("premenopausal", "perimenopausal", "postmenopausal", "no information"), `hrt_use`
#'   ("never", "stopped 5 or more years ago", "stopped less than 5 years ago", "current"),
#'   `hrt_type` ("oestrogen only", "combined") and the genetic tests `genetic_test` and
#'   `father_genetic_test` of the woman and `genetic_test` of a relative ("none", "negative",
#'   "BRCA1", "BRCA2"), the levels in the order of their codes 0, 1, 2, .... A code without a label
#'   read from a file keeps its number as its level. Frames given to the package's functions may
#'   hold these columns as factors, labels or codes; a 0/1 column (`lcis`, `ashkenazi`,
#'   `affected_breast`, ...) may also be logical (`FALSE`, `TRUE`), and a factor of numbers
#'   (`factor(c(0, 1))`) gives its numbers.
#'
#'   Relatives name their woman by her `id`, so that sorting or filtering `women` keeps each
#'   woman's family: every woman must then have an id of her own (a missing or repeated id raises
#'   `corvane_frame_error`). Only where `women` has no `id` column, or no woman has an id ("*", ""
#'   or `NA`), does `woman` give her row in `women`, from 1; such frames must keep their order.
#'   `read_patients()` gives `woman` as the id where the file gives every woman an id of her own;
#'   otherwise as the row, with a warning of class `corvane_id_warning` when some ids are missing
#'   or repeated (the frames are then refused until the ids are made unique or the id column is
#'   removed).
#'
#' @return `read_patients()`: a list of the data frames `women` and `relatives`, the women in file
#'   order. A file that Corvane refuses raises a condition of class `corvane_file_error` with the
#'   fields `record` (from 1), `id` and `field` (named as the column of `women` or `relatives`
#'   that holds it, e.g. "age_at_menarche", "sisters"); a file that cannot be read,
#'   `corvane_open_error`.
#'   `write_patients()`: `path`, invisibly. The file is replaced only once the new one is complete;
#'   a failure raises `corvane_write_error`, a frame that cannot be taken `corvane_frame_error`.
#' @examples
#' patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
#' head(patients$women[, c("id", "age", "menopause_status")])
#' path <- tempfile(fileext = ".txt")
#' write_patients(patients$women, patients$relatives, path)
#' @export
read_patients <- function(path) {
  path <- check_path(path)
  frames_of(value_or_raise(.Call(cv_read_patients, path), path))
}

#' @rdname read_patients
#' @export
write_patients <- function(women, relatives, path) {
  path <- check_path(path)
  tables <- tables_of(women, relatives)
  value_or_raise(.Call(cv_write_patients, tables$women, tables$relatives, path), path)
  invisible(path)
}

# The two frames as the compiled half's columns.
tables_of <- function(women, relatives) {
  women_list <- women_columns(women)
  list(women = women_list, relatives = relative_columns(relatives, women))
}

#' One woman of the tables
#'
#' @param patients A list of the data frames `women` and `relatives`, as [read_patients()] gives.
#' @param i Her row in `women`, from 1.
#' @return A list of her row of `women` and her rows of `relatives` (their `woman` her id, or 1
#'   where she has none; `NULL` when `patients$relatives` is), with the
#'   attribute `position` set to `i`: what [evaluate()] takes.
#' @export
patient <- function(patients, i) {
  women <- patients$women
  if (!is.numeric(i) || length(i) != 1 || is.na(i) || i < 1 || i > nrow(women)) {
    stop("i must be a row of women, from 1 to ", nrow(women), call. = FALSE)
  }
  one_woman <- women[i, , drop = FALSE]
  relatives <- patients$relatives
  if (!is.null(relatives)) {
    # Her relatives by her id, or by her row where the women's ids cannot tell them apart.
    keys <- tryCatch(woman_keys(women), corvane_frame_error = function(e) NULL)
    mine <- if (is.null(keys)) relatives$woman == i else as.character(relatives$woman) == keys[i]
    relatives <- relatives[mine %in% TRUE, , drop = FALSE]
    own_key <- woman_keys(one_woman)
    relatives$woman <- rep(if (is.null(own_key)) 1L else own_key, nrow(relatives))
    rownames(relatives) <- NULL
  }
  one <- list(women = one_woman, relatives = relatives)
  attr(one, "position") <- as.integer(i)
  one
}
