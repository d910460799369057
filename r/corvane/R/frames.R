# SPDX-License-Identifier: Apache-2.0
# The women's and the relatives' data frames and the plain columns the compiled half takes. Only
# types are converted here: what a value means is the core's business.

# The labels of the coded columns' codes 0, 1, 2, ...
code_labels <- list(
  menopause_status = c("premenopausal", "perimenopausal", "postmenopausal", "no information"),
  hrt_use = c("never", "stopped 5 or more years ago", "stopped less than 5 years ago", "current"),
  hrt_type = c("oestrogen only", "combined"),
  genetic_test = c("none", "negative", "BRCA1", "BRCA2"),
  father_genetic_test = c("none", "negative", "BRCA1", "BRCA2")
)

# Codes as a factor with labelled levels; a code without a label keeps its number as its level,
# so that nothing read from a file is lost.
as_coded_factor <- function(codes, labels) {
  known <- !is.na(codes) & codes >= 0 & codes < length(labels) & codes == floor(codes)
  other <- sort(unique(codes[!known & !is.na(codes)]))
  text <- ifelse(known, labels[codes + 1], format_code(codes))
  factor(text, levels = c(labels, format_code(other)))
}

format_code <- function(codes) formatC(codes, format = "fg", digits = 15)

# A column of a frame as the core takes its cells: numbers as they are (NA: not known); otherwise
# list(numbers, kinds, texts) with each cell's kind (0 number, 1 missing, 2 text, 3 logical),
# labels of a coded column taken as their codes. What a cell may hold is the core's rule: a
# text other than "?" and "u", or a logical, gives that woman's row a problem, not an error.
# A column that holds numbers and missing values alone (labels included) goes as plain numbers,
# which the compiled half reads in place.
column_cells <- function(values, frame, column, labels = NULL) {
  if (is.numeric(values)) return(values)
  if (is.factor(values)) {
    # Each level looked up once, not each cell: the factors of read_patients() hold labels only.
    codes <- if (is.null(labels)) rep(NA_real_, nlevels(values)) else match(levels(values), labels) - 1
    if (!anyNA(codes)) return(codes[as.integer(values)])
    values <- as.character(values)
  }
  n <- length(values)
  numbers <- rep(0, n)
  texts <- rep("", n)
  if (is.logical(values)) {
    kinds <- rep(3L, n)
    texts <- ifelse(values, "TRUE", "FALSE")
  } else if (is.character(values)) {
    kinds <- rep(2L, n)
    texts <- values
    if (!is.null(labels)) {
      code <- match(values, labels) - 1
      coded <- !is.na(code)
      numbers[coded] <- code[coded]
      kinds[coded] <- 0L
    }
  } else {
    frame_error(frame, NULL, column, paste0("expected numbers, found a column of class ", class(values)[1]))
  }
  missing <- is.na(values)
  if (!any(kinds[!missing] != 0L)) {
    numbers[missing] <- NA_real_
    return(numbers)
  }
  kinds[missing] <- 1L
  texts[missing] <- ""
  list(numbers, kinds, texts)
}

check_data_frame <- function(value, name) {
  if (!is.data.frame(value)) {
    corvane_abort(paste0(name, " must be a data frame, not ", class(value)[1]), "corvane_frame_error", frame = name)
  }
}

# The women's frame as a list: the ids, then each personal column in the core's order (NULL when
# absent: the core gives it the value of a new record).
women_columns <- function(women) {
  check_data_frame(women, "women")
  layout <- layout_of()
  n <- nrow(women)
  ids <- if ("id" %in% names(women)) as.character(women$id) else rep("*", n)
  columns <- list(ids)
  for (i in seq_along(layout$personal)) {
    name <- layout$personal[i]
    columns[i + 1] <- list(if (name %in% names(women)) column_cells(women[[name]], "women", name, code_labels[[name]]))
  }
  columns
}

relative_columns <- function(relatives, women_rows) {
  layout <- layout_of()
  if (is.null(relatives)) relatives <- data.frame(woman = integer(0), relation = character(0))
  check_data_frame(relatives, "relatives")
  for (name in c("woman", "relation")) {
    if (!name %in% names(relatives)) frame_error("relatives", NULL, name, "this column is needed")
  }
  woman <- relatives$woman
  if (is.factor(woman) || !is.numeric(woman)) woman <- suppressWarnings(as.numeric(as.character(woman)))
  # The common case, whole rows within range, in a pass or two; the first bad row only when there is one.
  taken <- length(woman) == 0 ||
    (!anyNA(woman) && min(woman) >= 1 && max(woman) <= women_rows && (is.integer(woman) || all(woman == floor(woman))))
  if (!taken) {
    bad <- which(is.na(woman) | woman < 1 | woman > women_rows | woman != floor(woman))
    frame_error("relatives", bad[1], "woman", paste0("expected a row of women from 1 to ", women_rows,
                                                      ", found ", relatives$woman[bad[1]]))
  }
  cells <- function(name, labels = NULL) {
    if (name %in% names(relatives)) column_cells(relatives[[name]], "relatives", name, labels)
  }
  columns <- list(woman, as.character(relatives$relation), cells("group"), cells("member"))
  for (name in layout$relative_items) {
    columns[length(columns) + 1] <- list(cells(name, if (name == "genetic_test") code_labels$genetic_test))
  }
  columns
}

# The plain columns of read_patients() and import_pedigree() as two data frames, the coded
# columns as factors.
frames_of <- function(tables) {
  layout <- layout_of()
  women <- tables$women
  for (i in seq_along(layout$personal)) {
    name <- layout$personal[i]
    women[[name]] <- if (!is.null(code_labels[[name]])) {
      as_coded_factor(women[[name]], code_labels[[name]])
    } else if (layout$kinds[i] == "number") {
      women[[name]]
    } else {
      as.integer(women[[name]])
    }
  }
  relatives <- tables$relatives
  relatives$woman <- as.integer(relatives$woman)
  for (name in c("group", "member", layout$relative_items)) relatives[[name]] <- as.integer(relatives[[name]])
  relatives$genetic_test <- as_coded_factor(relatives$genetic_test, code_labels$genetic_test)
  list(women = as.data.frame(women, stringsAsFactors = FALSE),
       relatives = as.data.frame(relatives, stringsAsFactors = FALSE))
}

# The results of the compiled half as a data frame.
results_frame <- function(columns) {
  frame <- data.frame(
    position = as.integer(columns$position), id = columns$id, age = as.integer(columns$age),
    risk10 = columns$risk10, risk10_population = columns$risk10_population,
    lifetime_risk = columns$lifetime_risk, lifetime_risk_population = columns$lifetime_risk_population,
    brca1 = columns$brca1, brca2 = columns$brca2,
    status = columns$status, reason = columns$reason,
    stringsAsFactors = FALSE)
  for (i in seq_along(columns$to_age)) {
    age <- columns$to_age[i]
    frame[[paste0("risk_to_", age)]] <- columns$to_age_risk[[i]]
    frame[[paste0("risk_to_", age, "_population")]] <- columns$to_age_population[[i]]
  }
  attr(frame, "model_version") <- corvane_version()
  frame
}

check_to_age <- function(to_age) {
  if (is.null(to_age)) return(integer(0))
  if (!is.numeric(to_age) || length(to_age) == 0 || anyNA(to_age) || any(to_age != floor(to_age)) ||
      any(to_age < 1) || any(to_age > 110)) {
    stop("to_age takes whole ages from 1 to 110", call. = FALSE)
  }
  if (anyDuplicated(to_age)) stop("to_age names an age twice", call. = FALSE)
  as.integer(to_age)
}

check_jobs <- function(jobs) {
  if (is.null(jobs)) return(0L)
  if (!is.numeric(jobs) || length(jobs) != 1 || is.na(jobs) || jobs != floor(jobs) || jobs < 1 || jobs > 256) {
    stop("jobs must be a whole number from 1 to 256, or NULL for every core", call. = FALSE)
  }
  as.integer(jobs)
}

check_path <- function(path) {
  if (!is.character(path) || length(path) != 1 || is.na(path)) {
    stop("path must be one file name", call. = FALSE)
  }
  path.expand(path)
}
