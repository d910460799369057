# SPDX-License-Identifier: Apache-2.0
#' Evaluate the patients of a file or of data frames
#'
#' `evaluate_file()` evaluates every patient of a patient file on Corvane's parallel batch engine,
#' as `corvane-cli batch` does, reading the file in bounded chunks so that memory stays small for
#' 100,000 patients. `evaluate_frame()` evaluates the women of two data frames laid out as
#' [read_patients()] gives them. `check_frame()` lists what in those frames cannot be taken or evaluated,
#' before a long run.
#'
#' @param path A patient file.
#' @param jobs Worker threads, 1 to 256; `NULL` for every core. The figures are the same whatever
#'   the number.
#' @param women,relatives The women and their relatives, laid out as for [write_patients()];
#'   `relatives` may be `NULL` (no relatives: each woman's mother and grandmothers unaffected, of
#'   unknown age). A column that is absent takes the value of a new record.
#' @param to_age `NULL`, or one or more whole ages from 1 to 110: for each, the columns
#'   `risk_to_<age>` and `risk_to_<age>_population` hold the risk from her present age up to that
#'   age and the population's, with the model's own projection over `to_age - age` years (the
#'   10-year and lifetime figures are the cases 10 years ahead and age 80; 0 for her own age, and
#'   `NA` for an age below hers). The model has no competing mortality.
#' @param errors "coerce" (the default): a cell that cannot be taken does not stop the others;
#'   its woman gets `NA` figures, the status "bad_value" and a reason naming the row, the column,
#'   the value and what is expected. "raise": the first such cell raises `corvane_frame_error`
#'   (with `frame`, `row` and `column`), as `check_frame()` lists it.
#' @param progress `TRUE` (the default in an interactive session): a run that takes longer than
#'   a few seconds says how many women are done, as a message every few seconds. `FALSE`: no
#'   messages.
#'
#' @return `evaluate_file()` and `evaluate_frame()`: a data frame with one row per woman, in order,
#'   and the columns `position` (from 1), `id` ("*" when empty), `age`, `risk10`,
#'   `risk10_population`, `lifetime_risk`, `lifetime_risk_population`, `brca1`, `brca2`
#'   (fractions from 0 to 1), `status` (a factor of the levels "ok", "out_of_range", "inconsistent_tests" and
#'   "bad_value": "ok"; "out_of_range" for a value outside its valid range
#'   or a family beyond the model's limits; "inconsistent_tests" for contradictory genetic test
#'   results; "bad_value" for a cell of `evaluate_frame()`'s frames that cannot be taken: a text
#'   other than "?" and "u" where a number belongs, a logical other than a 0/1 answer, a fraction for a whole number, a
#'   relative's row out of place) and `reason` (`NA`, or why she was not evaluated, in words naming the field, its
#'   value and its range). A woman who cannot be evaluated keeps her row with `NA` figures, as the
#'   risk file keeps
#'   her line with `nan`. The attribute `model_version` holds [corvane_version()].
#'   `risk10`, `risk10_population`, `brca1` and `brca2` are the numbers the risk file prints with
#'   `sprintf("%.5g")`.
#'
#'   `check_frame()`: a data frame of what `evaluate_frame()` would not evaluate, one row per
#'   problem, with the columns `frame` ("women" or "relatives"), `row`, `column`, `status` and
#'   `message`, in the words of the evaluation's `status` and `reason`: first every cell that
#'   cannot be taken ("bad_value", on the cell's own row and column), then for each other woman
#'   every value outside the model's valid range ("out_of_range": her age 1 to 110, a relative's
#'   ages 1 to 125, menarche, first child, menopause, height, weight and the years of HRT), or
#'   else a family beyond the model's limits ("out_of_range") or genetic test results that
#'   contradict each other ("inconsistent_tests"), on her row of `women` (`column` her own
#'   value's column, `NA` for a relative's, whom the message names). No rows when every woman
#'   would be evaluated.
#'
#'   A refused file raises `corvane_file_error` (with `record`, `id` and `field`), a frame that
#'   cannot be taken at all (not a data frame, no `woman` or `relation` column, a `woman` that
#'   names no woman, a woman's id missing or repeated where relatives name their woman by id: see
#'   [read_patients()]) `corvane_frame_error` (with `frame`, `row` and `column`). In the frames,
#'   `NA` and the text "?" mean "not known" and "u" has the form's meaning. A long run can be
#'   interrupted.
#' @examples
#' file <- system.file("extdata", "families.txt", package = "corvane")
#' risks <- evaluate_file(file, jobs = 1)
#' risks[, c("id", "risk10", "brca1", "brca2")]
#' patients <- read_patients(file)
#' all.equal(evaluate_frame(patients$women, patients$relatives, jobs = 1), risks)
#' check_frame(patients$women, patients$relatives)
#' @export
evaluate_file <- function(path, jobs = NULL, to_age = NULL, progress = interactive()) {
  ages <- check_to_age(to_age)
  path <- check_path(path)
  results_frame(value_or_raise(.Call(cv_evaluate_file, path, check_jobs(jobs), ages, check_progress(progress)),
                               path))
}

#' @rdname evaluate_file
#' @export
evaluate_frame <- function(women, relatives = NULL, to_age = NULL, jobs = NULL, errors = c("coerce", "raise"),
                           progress = interactive()) {
  errors <- match.arg(errors)
  ages <- check_to_age(to_age)
  tables <- tables_of(women, relatives)
  results <- results_frame(value_or_raise(.Call(cv_evaluate_frame, tables$women, tables$relatives, check_jobs(jobs),
                                                ages, check_progress(progress))))
  if (errors == "raise" && any(results$status == "bad_value")) {
    problems <- check_frame(women, relatives)
    first <- problems[problems$status == "bad_value", ][1, ]
    frame_error(first$frame, first$row, if (is.na(first$column)) NULL else first$column, first$message)
  }
  if (.row_names_info(women) > 0) rownames(results) <- rownames(women)
  results
}

check_progress <- function(progress) {
  if (!is.logical(progress) || length(progress) != 1 || is.na(progress)) {
    stop("progress must be TRUE or FALSE", call. = FALSE)
  }
  progress
}

#' @rdname evaluate_file
#' @export
check_frame <- function(women, relatives = NULL) {
  codes <- layout_of()$status_codes
  problems <- data.frame(frame = character(0), row = integer(0), column = character(0),
                         status = factor(character(0), levels = codes), message = character(0),
                         stringsAsFactors = FALSE)
  tables <- tryCatch(tables_of(women, relatives), corvane_frame_error = function(e) e)
  if (inherits(tables, "corvane_frame_error")) {
    return(rbind(problems, data.frame(frame = tables$frame, row = as.integer(if (is.null(tables$row)) NA else tables$row),
                                      column = if (is.null(tables$column)) NA_character_ else tables$column,
                                      status = factor("bad_value", levels = codes),
                                      message = conditionMessage(tables),
                                      stringsAsFactors = FALSE)))
  }
  found <- value_or_raise(.Call(cv_check_frame, tables$women, tables$relatives))
  rbind(problems, data.frame(frame = found$frame, row = found$row, column = found$column,
                             status = factor(found$status, levels = codes), message = found$message,
                             stringsAsFactors = FALSE))
}

#' Evaluate one woman in full
#'
#' @param patient One woman: a list of a one-row `women` frame and her `relatives` (as
#'   [patient()] gives), or a one-row `women` frame alone (no relatives).
#' @param to_age `NULL`, or one or more whole ages from 1 to 110, as for [evaluate_frame()].
#' @return A list: `id`, `position` (her place in her file, 0 when not known), `age`, `risks` (the
#'   fractions `risk10`, `risk10_population`, `lifetime_risk`, `lifetime_risk_population`,
#'   `no_brca`, `brca1`, `brca2`, `no_brca_population`, `brca1_population`, `brca2_population`),
#'   `texts` (the same ten as the results window shows them, "7.030%"), `horizon` (years of the
#'   lifetime risk), `chart` (a data frame of the risk chart's points: `age`, `personal`,
#'   `population`, the first at her present age with risk 0), `posterior` (the 6 x 3 genotype
#'   probabilities), `version` and, with `to_age`, `to_age` (a data frame: `age`, `risk`,
#'   `population_risk`, her risk from her present age up to each age, 0 at her own age and `NA`
#'   below it, the same figures as [evaluate_frame()] gives). A woman who cannot be evaluated raises
#'   `corvane_not_evaluable` with her `reason`.
#' @examples
#' patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
#' results <- evaluate(patient(patients, 3))
#' results$texts
#' results$chart
#' @export
evaluate <- function(patient, to_age = NULL) {
  ages <- check_to_age(to_age)
  if (is.data.frame(patient)) patient <- list(women = patient, relatives = NULL)
  if (!is.list(patient) || !is.data.frame(patient$women) || nrow(patient$women) != 1) {
    stop("evaluate() takes one woman: patient(patients, i), or a women frame of one row", call. = FALSE)
  }
  position <- attr(patient, "position")
  if (is.null(position)) position <- 0L
  tables <- tables_of(patient$women, patient$relatives)
  json <- value_or_raise(.Call(cv_evaluate, tables$women, tables$relatives, as.integer(position)))
  keys <- c(risk10 = "risk10", risk10Population = "risk10_population", lifetimeRisk = "lifetime_risk",
            lifetimeRiskPopulation = "lifetime_risk_population", noBrca = "no_brca", brca1 = "brca1",
            brca2 = "brca2", noBrcaPopulation = "no_brca_population", brca1Population = "brca1_population",
            brca2Population = "brca2_population")
  risks <- vapply(names(keys), function(key) json[[key]], numeric(1))
  names(risks) <- keys
  texts <- vapply(names(keys), function(key) json$texts[[key]], character(1))
  names(texts) <- keys
  chart <- json$chart
  posterior <- matrix(unlist(json$posterior), nrow = 6, byrow = TRUE,
                      dimnames = list(c("none", "BRCA1", "BRCA2", "BRCA1 homozygote", "BRCA1 and BRCA2",
                                        "BRCA2 homozygote"), c("0", "1", "2")))
  results <- list(id = json$id, position = as.integer(json$patient), age = as.integer(json$age), risks = risks,
                  texts = texts, horizon = as.integer(json$horizon),
                  chart = data.frame(age = as.integer(chart$ages), personal = as.numeric(chart$personal),
                                     population = as.numeric(chart$population)),
                  posterior = posterior, version = json$version)
  if (length(ages) > 0) {
    # The figures of evaluate_frame() for her alone, so that both give the same to the last bit.
    row <- results_frame(value_or_raise(.Call(cv_evaluate_frame, tables$women, tables$relatives, 1L, ages, FALSE)))
    results$to_age <- data.frame(
      age = ages,
      risk = vapply(ages, function(age) row[[paste0("risk_to_", age)]], numeric(1)),
      population_risk = vapply(ages, function(age) row[[paste0("risk_to_", age, "_population")]], numeric(1)))
  }
  results
}
