# SPDX-License-Identifier: Apache-2.0
# The women's and the relatives' data frames and the plain columns the compiled half takes. Only
# types are converted here: what a value means is the core's business.

# The labels of the coded columns' codes 0, 1, 2, ..., by column, as the core names them.
code_labels <- function() layout_of()$code_labels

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
# labels of a coded column taken as their codes, and the levels of a factor of numbers
# (factor(c(0, 1))) as those numbers. A logical is a 0/1 answer's FALSE or TRUE (flag); elsewhere,
# as a text other than "?" and "u", the core's rule gives that woman's row a problem, not an error.
# A column that holds numbers and missing values alone (labels included) goes as plain numbers,
# which the compiled half reads in place.
column_cells <- function(values, frame, column, labels = NULL, flag = FALSE) {
  if (is.numeric(values)) return(values)
  if (is.logical(values) && flag) return(as.numeric(values))
  if (is.factor(values)) {
    # Each level looked up once, not each cell: the factors of read_patients() hold labels only.
    codes <- if (is.null(labels)) rep(NA_real_, nlevels(values)) else match(levels(values), labels) - 1
    numbers <- suppressWarnings(as.numeric(levels(values)))
    codes[is.na(codes)] <- numbers[is.na(codes)]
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
    columns[i + 1] <- list(if (name %in% names(women)) {
      column_cells(women[[name]], "women", name, code_labels()[[name]], layout$kinds[i] == "flag")
    })
  }
  columns
}

# The women's ids as the key that ties relatives to them, or NULL where relatives name their
# woman by her row: a frame without an `id` column, or whose ids are all missing. A key survives
# sorting and filtering; a row number does not, so a frame with ids must give every woman one id
# of her own.
woman_keys <- function(women) {
  if (!"id" %in% names(women)) return(NULL)
  ids <- as.character(women$id)
  missing <- is.na(ids) | ids %in% c("", "*")
  if (all(missing)) return(NULL)
  fix <- "relatives name their woman by her id: give each woman an id of her own, or remove the id column to link them by row"
  if (any(missing)) {
    frame_error("women", which(missing)[1], "id", paste0("this woman has no id; ", fix))
  }
  twice <- anyDuplicated(ids)
  if (twice > 0) {
    first <- match(ids[twice], ids)
    corvane_abort(paste0("women row ", twice, ", column 'id': the id '", ids[twice], "' appears twice (also row ",
                         first, "); ", fix),
                  "corvane_frame_error", frame = "women", row = twice, column = "id", other_row = first)
  }
  ids
}

# Each relative's woman as her row of women, from 1: by id where women has ids, else by row.
relative_rows <- function(relatives, women) {
  woman <- relatives$woman
  if (length(woman) == 0) return(numeric(0))
  keys <- woman_keys(women)
  if (!is.null(keys)) {
    rows <- match(as.character(woman), keys)
    if (anyNA(rows)) {
      bad <- which(is.na(rows))[1]
      frame_error("relatives", bad, "woman", paste0("no woman has the id '", woman[bad], "'"))
    }
    return(rows)
  }
  women_rows <- nrow(women)
  if (is.factor(woman) || !is.numeric(woman)) woman <- suppressWarnings(as.numeric(as.character(woman)))
  # The common case, whole rows within range, in a pass or two; the first bad row only when there is one.
  taken <- !anyNA(woman) && min(woman) >= 1 && max(woman) <= women_rows && (is.integer(woman) || all(woman == floor(woman)))
  if (!taken) {
    bad <- which(is.na(woman) | woman < 1 | woman > women_rows | woman != floor(woman))
    frame_error("relatives", bad[1], "woman", paste0("expected a row of women from 1 to ", women_rows,
                                                      ", found ", relatives$woman[bad[1]],
                                                      " (women has no id column: relatives name their woman by her row)"))
  }
  woman
}

relative_columns <- function(relatives, women) {
  layout <- layout_of()
  if (is.null(relatives)) relatives <- data.frame(woman = integer(0), relation = character(0))
  check_data_frame(relatives, "relatives")
  for (name in c("woman", "relation")) {
    if (!name %in% names(relatives)) frame_error("relatives", NULL, name, "this column is needed")
  }
  woman <- relative_rows(relatives, women)
  cells <- function(name, labels = NULL, flag = FALSE) {
    if (name %in% names(relatives)) column_cells(relatives[[name]], "relatives", name, labels, flag)
  }
  columns <- list(woman, as.character(relatives$relation), cells("group"), cells("member"))
  for (i in seq_along(layout$relative_items)) {
    name <- layout$relative_items[i]
    labels <- if (name == "genetic_test") code_labels()$genetic_test
    columns[length(columns) + 1] <- list(cells(name, labels, layout$relative_item_kinds[i] == "flag"))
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
    women[[name]] <- if (!is.null(code_labels()[[name]])) {
      as_coded_factor(women[[name]], code_labels()[[name]])
    } else if (layout$kinds[i] == "number") {
      women[[name]]
    } else {
      as.integer(women[[name]])
    }
  }
  relatives <- tables$relatives
  relatives$woman <- as.integer(relatives$woman)
  # Relatives name their woman by her id, as the functions that take the frames link them, where
  # the file gives every woman an id of her own; else by her row.
  keys <- tryCatch(woman_keys(women), corvane_frame_error = function(e) e)
  if (inherits(keys, "corvane_frame_error")) {
    warning(structure(class = c("corvane_id_warning", "warning", "condition"),
                      list(message = paste0(sub(";.*", "", conditionMessage(keys)),
                                            ": relatives$woman holds her row, and the functions that take the ",
                                            "frames refuse them until each woman has an id of her own or the id ",
                                            "column is removed"), call = NULL)))
  } else if (!is.null(keys)) {
    relatives$woman <- keys[relatives$woman]
  }
  for (name in c("group", "member", layout$relative_items)) relatives[[name]] <- as.integer(relatives[[name]])
  relatives$genetic_test <- as_coded_factor(relatives$genetic_test, code_labels()$genetic_test)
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
    status = factor(columns$status, levels = layout_of()$status_codes), reason = columns$reason,
    stringsAsFactors = FALSE)
  for (i in seq_along(columns$to_age)) {
    age <- columns$to_age[i]
    frame[[paste0("risk_to_", age)]] <- columns$to_age_risk[[i]]
    frame[[paste0("risk_to_", age, "_population")]] <- columns$to_age_population[[i]]
  }
  # A figure not computed is NA, R's missing value, not the NaN the engine holds.
  for (name in names(frame)) {
    if (is.double(frame[[name]])) frame[[name]][is.nan(frame[[name]])] <- NA_real_
  }
  attr(frame, "model_version") <- corvane_version()
  frame
}

check_to_age <- function(to_age) {
  if (is.null(to_age)) return(integer(0))
  range <- layout_of()$to_age_range
  if (!is.numeric(to_age) || length(to_age) == 0 || anyNA(to_age) || any(to_age != floor(to_age)) ||
      any(to_age < range[1]) || any(to_age > range[2])) {
    stop(paste0("to_age takes whole ages from ", range[1], " to ", range[2]), call. = FALSE)
  }
  if (anyDuplicated(to_age)) stop("to_age names an age twice", call. = FALSE)
  as.integer(to_age)
}

check_jobs <- function(jobs) {
  if (is.null(jobs)) return(0L)
  range <- layout_of()$jobs_range
  if (!is.numeric(jobs) || length(jobs) != 1 || is.na(jobs) || jobs != floor(jobs) || jobs < range[1] ||
      jobs > range[2]) {
    stop(paste0("jobs must be a whole number from ", range[1], " to ", range[2], ", or NULL for every core"),
         call. = FALSE)
  }
  as.integer(jobs)
}

check_path <- function(path) {
  if (!is.character(path) || length(path) != 1 || is.na(path)) {
    stop("path must be one file name", call. = FALSE)
  }
  path.expand(path)
}
