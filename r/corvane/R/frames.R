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

# A column of a frame as numbers, NA for blanks: numbers and logicals as they are; labels of a
# coded column as their codes; texts that spell numbers as those numbers.
column_numbers <- function(values, frame, column, labels = NULL) {
  if (is.numeric(values) || is.logical(values)) return(as.double(values))
  if (is.factor(values)) values <- as.character(values)
  if (!is.character(values)) {
    frame_error(frame, NULL, column, paste0("expected numbers, found a column of class ", class(values)[1]))
  }
  numbers <- rep(NA_real_, length(values))
  if (!is.null(labels)) {
    code <- match(values, labels) - 1
    numbers[!is.na(code)] <- code[!is.na(code)]
  }
  rest <- is.na(numbers) & !is.na(values)
  numbers[rest] <- suppressWarnings(as.numeric(values[rest]))
  bad <- which(is.na(numbers) & !is.na(values))
  if (length(bad) > 0) {
    expected <- if (is.null(labels)) "a number" else paste0("a code or one of ", paste0('"', labels, '"', collapse = ", "))
    frame_error(frame, bad[1], column, paste0("expected ", expected, ", found '", values[bad[1]], "'"))
  }
  numbers
}

check_data_frame <- function(value, name) {
  if (!is.data.frame(value)) {
    corvane_abort(paste0(name, " must be a data frame, not ", class(value)[1]), "corvane_frame_error", frame = name)
  }
}

# The women's frame as a list: the ids, then each personal column in the core's order; absent
# columns take the values of a new record.
women_columns <- function(women) {
  check_data_frame(women, "women")
  layout <- layout_of()
  n <- nrow(women)
  ids <- if ("id" %in% names(women)) as.character(women$id) else rep("*", n)
  columns <- list(ids)
  for (i in seq_along(layout$personal)) {
    name <- layout$personal[i]
    columns[[i + 1]] <- if (name %in% names(women)) {
      column_numbers(women[[name]], "women", name, code_labels[[name]])
    } else {
      rep(layout$defaults[i], n)
    }
  }
  columns
}

relative_columns <- function(relatives, women_rows) {
  layout <- layout_of()
  if (is.null(relatives)) relatives <- data.frame(woman = integer(0), relation = character(0))
  check_data_frame(relatives, "relatives")
  n <- nrow(relatives)
  for (name in c("woman", "relation")) {
    if (!name %in% names(relatives)) frame_error("relatives", NULL, name, "this column is needed")
  }
  woman <- column_numbers(relatives$woman, "relatives", "woman")
  bad <- which(is.na(woman) | woman < 1 | woman > women_rows | woman != floor(woman))
  if (length(bad) > 0) {
    frame_error("relatives", bad[1], "woman", paste0("expected a row of women from 1 to ", women_rows,
                                                      ", found ", relatives$woman[bad[1]]))
  }
  relation <- match(as.character(relatives$relation), layout$relations)
  bad <- which(is.na(relation))
  if (length(bad) > 0) {
    frame_error("relatives", bad[1], "relation", paste0("not a relation: '", relatives$relation[bad[1]],
                                                         "' (relations: ", paste(layout$relations, collapse = ", "), ")"))
  }
  place <- function(name) {
    if (name %in% names(relatives)) column_numbers(relatives[[name]], "relatives", name) else rep(NA_real_, n)
  }
  group <- place("group")
  member <- place("member")
  # A row of a group set without a member only says that its group exists.
  declares <- layout$relation_kinds[relation] == "group set" & is.na(member)
  items <- lapply(seq_along(layout$relative_items), function(i) {
    name <- layout$relative_items[i]
    if (name %in% names(relatives)) {
      labels <- if (name == "genetic_test") code_labels$genetic_test else NULL
      column_numbers(relatives[[name]], "relatives", name, labels)
    } else {
      ifelse(declares, NA_real_, layout$relative_defaults[i])
    }
  })
  c(list(woman, relation - 1, group, member), items)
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
