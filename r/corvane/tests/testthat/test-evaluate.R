# SPDX-License-Identifier: Apache-2.0
test_that("the example file gives the golden table's figures", {
  golden <- read.delim(fixture("families_golden.tsv"), comment.char = "#", stringsAsFactors = FALSE)
  tolerance <- golden[golden$id == "tolerance", ]
  golden <- golden[golden$id != "tolerance", ]
  risks <- evaluate_file(example_file(), jobs = 2)
  expect_equal(risks$id, golden$id)
  expect_equal(risks$position, seq_len(nrow(golden)))
  expect_true(all(risks$status == "ok") && all(is.na(risks$reason)))
  columns <- c(risk10 = "risk10", risk10_population = "risk10Population", lifetime_risk = "lifetimeRisk",
               brca1 = "brca1", brca2 = "brca2")
  for (column in names(columns)) {
    expected <- golden[[columns[[column]]]]
    relative <- abs(risks[[column]] - expected) / pmax(abs(expected), 1e-300)
    expect_true(all(relative <= tolerance[[columns[[column]]]] | risks[[column]] == expected), label = column)
  }
})

test_that("evaluate_file() equals the batch's risk file line for line", {
  expect_identical(risk_lines(evaluate_file(example_file(), jobs = 1)), readLines(fixture("families-risks.txt")))
  cli <- Sys.getenv("CORVANE_CLI")
  skip_if(cli == "" || !file.exists(cli), "corvane-cli is not built")
  for (file in c(example_file(), fixture("impossible_values.txt"))) {
    batch <- suppressWarnings(system2(cli, c("batch", shQuote(file), "--jobs", "2"), stdout = TRUE, stderr = FALSE))
    expect_identical(risk_lines(evaluate_file(file, jobs = 2)), batch)
  }
})

test_that("a woman who cannot be evaluated keeps her row with NA figures and the reason", {
  risks <- evaluate_file(fixture("impossible_values.txt"))
  expect_identical(risks$status, factor(c("ok", "out_of_range", "out_of_range"), levels = levels(risks$status)))
  expect_identical(levels(risks$status), c("ok", "out_of_range", "inconsistent_tests", "bad_value"))
  expect_true(all(is.na(risks[2:3, c("risk10", "brca1", "brca2", "lifetime_risk")])))
  expect_match(risks$reason[2], "Age at menopause is 442, outside its valid range", fixed = TRUE)
  expect_true(is.na(risks$reason[1]) && !is.na(risks$risk10[1]))
})

test_that("evaluate_frame() on the frames of a file equals evaluate_file()", {
  patients <- read_patients(example_file())
  expect_identical(evaluate_frame(patients$women, patients$relatives, jobs = 2), evaluate_file(example_file()))
})

test_that("the coded columns and their labels are the core's", {
  labels <- corvane:::layout_of()$code_labels
  expect_identical(labels$menopause_status, c("premenopausal", "perimenopausal", "postmenopausal", "no information"))
  women <- read_patients(example_file())$women
  coded <- names(women)[vapply(women, is.factor, logical(1))]
  expect_setequal(coded, names(labels))
  for (column in coded) {
    expect_identical(head(levels(women[[column]]), length(labels[[column]])), labels[[column]])
  }
})

test_that("coded columns are factors and take codes or labels alike", {
  patients <- read_patients(example_file())
  women <- patients$women
  expect_s3_class(women$menopause_status, "factor")
  expect_identical(levels(women$genetic_test), c("none", "negative", "BRCA1", "BRCA2"))
  expect_s3_class(patients$relatives$genetic_test, "factor")
  as_codes <- women
  as_labels <- women
  for (column in c("menopause_status", "hrt_use", "hrt_type", "genetic_test", "father_genetic_test")) {
    as_codes[[column]] <- as.integer(women[[column]]) - 1L
    as_labels[[column]] <- as.character(women[[column]])
  }
  relatives <- patients$relatives
  relatives$genetic_test <- as.character(relatives$genetic_test)
  expected <- evaluate_frame(women, patients$relatives)
  expect_identical(evaluate_frame(as_codes, patients$relatives), expected)
  expect_identical(evaluate_frame(as_labels, relatives), expected)
  # A missing value is "not known" as a code, a label or a factor's NA alike.
  as_codes$menopause_status[1] <- NA
  as_labels$menopause_status[1] <- NA
  women_na <- women
  women_na$menopause_status[1] <- NA
  unknown <- evaluate_frame(as_codes, patients$relatives)
  expect_identical(evaluate_frame(as_labels, relatives), unknown)
  expect_identical(evaluate_frame(women_na, patients$relatives), unknown)
  women$hrt_use <- as.character(women$hrt_use)
  women$hrt_use[2] <- "sometimes"
  results <- evaluate_frame(women, patients$relatives)
  expect_identical(as.character(results$status[2]), "bad_value")
  expect_match(results$reason[2], "column 'hrt_use'", fixed = TRUE)
  expect_identical(results[-2, ], expected[-2, ])
  # The same in a factor whose levels are not all labels, and in a column that takes no labels.
  women$hrt_use <- factor(women$hrt_use)
  expect_identical(evaluate_frame(women, patients$relatives), results)
  # A factor of numbers gives its numbers, a logical 0/1 answer its FALSE and TRUE; a logical
  # where a number belongs is refused.
  women$hrt_use <- patients$women$hrt_use
  women$parity <- factor(women$parity)
  women$lcis <- women$lcis == 1
  relatives <- patients$relatives
  relatives$affected_breast <- relatives$affected_breast == 1
  expect_identical(evaluate_frame(women, relatives), expected)
  women$age_at_menarche <- women$age_at_menarche > 12
  texts <- evaluate_frame(women, relatives)
  expect_true(all(texts$status == "bad_value"))
  expect_match(texts$reason[1], "column 'age_at_menarche'", fixed = TRUE)
})

test_that("absent columns take the values of a new record", {
  patients <- read_patients(example_file())
  full <- patients$women
  # A woman given only her age and menarche; every other field as a new record holds it.
  short <- data.frame(id = "Short", age = 45L, age_at_menarche = 12L)
  defaults <- evaluate_frame(short)
  expect_identical(as.character(defaults$status), "ok")
  layout <- full[1, ]
  rownames(layout) <- NULL
  layout$id <- "Short"
  layout$age <- 45L
  layout$age_at_menarche <- 12L
  new_record <- c(parity = 1, age_at_first_child = 0, age_at_menopause = -99, height_m = -99, weight_kg = -99,
                  hyperplasia = 0, atypical_hyperplasia = 0, lcis = 0, ovarian_cancer = 0,
                  age_at_ovarian_cancer = -99, ashkenazi = 0, hrt_years_used = 0, hrt_years_intended = 0,
                  hrt_years_since_use = 0)
  for (column in names(new_record)) layout[[column]] <- new_record[[column]]
  layout$menopause_status <- "no information"
  layout$hrt_use <- "never"
  layout$hrt_type <- "combined"
  layout$genetic_test <- "none"
  layout$father_genetic_test <- "none"
  expect_identical(evaluate_frame(layout), defaults)
})

test_that("relatives follow their woman's id when women is sorted or filtered", {
  patients <- read_patients(example_file())
  women <- patients$women
  relatives <- patients$relatives
  expect_type(relatives$woman, "character")
  expected <- evaluate_frame(women, relatives)
  by_id <- function(results) results[order(results$id), c("id", "risk10", "lifetime_risk", "brca1", "brca2", "status")]
  sorted <- women[order(women$age, decreasing = TRUE), ]
  kept <- women[women$age >= 40, ]
  for (frame in list(sorted, kept, sorted[, c("age", setdiff(names(women), "age"))])) {
    results <- evaluate_frame(frame, relatives[relatives$woman %in% frame$id, ])
    expect_identical(results$id, frame$id)
    ours <- by_id(results)
    theirs <- by_id(expected[expected$id %in% frame$id, ])
    rownames(ours) <- rownames(theirs) <- NULL
    expect_identical(ours, theirs)
  }
  # A sorted woman takes her family with her to evaluate() too.
  expect_identical(evaluate(patient(list(women = sorted, relatives = relatives), which(sorted$id == "Ashk-03")))$risks,
                   evaluate(patient(patients, 3))$risks)

  # Ids that cannot tell the women apart, and a relative of no woman, are refused by name.
  cases <- list(list(column = "id", row = 2L, women = within(women, id[2] <- id[1]), message = "appears twice"),
                list(column = "id", row = 3L, women = within(women, id[3] <- NA), message = "has no id"),
                list(column = "woman", row = 1L, women = women, relatives = within(relatives, woman[1] <- "Nobody"),
                     message = "no woman has the id 'Nobody'"))
  for (case in cases) {
    error <- tryCatch(evaluate_frame(case$women, if (is.null(case$relatives)) relatives else case$relatives),
                      corvane_frame_error = function(e) e)
    expect_s3_class(error, "corvane_frame_error")
    expect_identical(c(error$row, error$column), c(case$row, case$column))
    expect_match(conditionMessage(error), case$message, fixed = TRUE)
  }
  # Without ids, relatives name their woman by row.
  no_ids <- women[, names(women) != "id"]
  rows <- within(relatives, woman <- match(woman, women$id))
  expect_identical(evaluate_frame(no_ids, rows)$risk10, expected$risk10)
  # A file whose ids repeat gives rows, with a warning.
  lines <- readLines(example_file())
  twice <- text_file(sub("Ashk-03", "YoungW-01", lines, fixed = TRUE))
  expect_warning(repeated <- read_patients(twice), class = "corvane_id_warning")
  expect_type(repeated$relatives$woman, "integer")
  expect_identical(evaluate(patient(repeated, 3))$risks, evaluate(patient(patients, 3))$risks)
})
