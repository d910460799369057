# SPDX-License-Identifier: Apache-2.0
test_that("a file read and written again is the same bytes", {
  patients <- read_patients(example_file())
  expect_identical(nrow(patients$women), 8L)
  path <- tempfile(fileext = ".txt")
  write_patients(patients$women, patients$relatives, path)
  again <- tempfile(fileext = ".txt")
  write_patients(patients$women, patients$relatives, again)
  expect_identical(readBin(path, "raw", 1e6), readBin(example_file(), "raw", 1e6))
  expect_identical(read_patients(path), patients)
})

test_that("errors are conditions of their own classes", {
  bad <- readLines(example_file())
  bad[5] <- sub("^(\\S+\\t\\S+\\t)\\S+", "\\1x", bad[5])
  path <- text_file(bad)
  for (call in list(function() read_patients(path), function() evaluate_file(path))) {
    error <- tryCatch(call(), corvane_file_error = function(e) e)
    expect_s3_class(error, "corvane_file_error")
    expect_identical(error$record, 3L)
    expect_identical(error$id, "Ashk-03")
    expect_identical(error$field, "age_at_menarche")
    expect_match(conditionMessage(error), path, fixed = TRUE)
  }
  expect_error(read_patients(file.path(tempdir(), "no-such-file.txt")), class = "corvane_open_error")
  patients <- read_patients(example_file())
  relatives <- patients$relatives
  relatives$relation[4] <- "aunts"
  error <- tryCatch(write_patients(patients$women, relatives, tempfile(fileext = ".txt")),
                    corvane_frame_error = function(e) e)
  expect_s3_class(error, "corvane_frame_error")
  expect_identical(c(error$frame, error$column), c("relatives", "relation"))
  expect_identical(error$row, 4L)
  expect_false(inherits(error, "corvane_file_error"))
  expect_error(evaluate(patient(read_patients(fixture("impossible_values.txt")), 2)), class = "corvane_not_evaluable")
})

test_that("check_frame() lists a bad cell with its frame, row and column", {
  patients <- read_patients(example_file())
  expect_identical(nrow(check_frame(patients$women, patients$relatives)), 0L)
  relatives <- patients$relatives
  relatives$member[relatives$relation == "sisters"][1] <- 9L
  relatives$age[1] <- 42.5
  problems <- check_frame(patients$women, relatives)
  expect_identical(problems$frame[1:2], c("relatives", "relatives"))
  expect_identical(problems$column[1:2], c("age", "member"))
  expect_identical(problems$row[1:2], c(1L, which(relatives$relation == "sisters")[1]))
  expect_match(problems$message[1], "found 42.5", fixed = TRUE)
})

test_that("a bad cell gives its woman NA figures and a reason, and spares the others", {
  patients <- read_patients(example_file())
  expected <- evaluate_frame(patients$women, patients$relatives)
  women <- patients$women
  women$age_at_menarche[c(1, 4)] <- NA
  women$age_at_first_child[5] <- 24.5
  results <- evaluate_frame(women, patients$relatives)
  unknown <- patients$women
  unknown$age_at_menarche[c(1, 4)] <- -99
  expect_identical(results[-5, ], evaluate_frame(unknown, patients$relatives)[-5, ])
  expect_identical(as.character(results$status[5]), "bad_value")
  expect_true(all(is.na(results[5, c("risk10", "lifetime_risk", "brca1", "brca2")])))
  expect_match(results$reason[5], "column 'age_at_first_child'", fixed = TRUE)
  expect_identical(results[-c(1, 4, 5), c("risk10", "brca1")], expected[-c(1, 4, 5), c("risk10", "brca1")])
})

test_that("to_age gives the lifetime risk at 80 and the 10-year risk ten years on", {
  patients <- read_patients(example_file())
  results <- evaluate_frame(patients$women, patients$relatives, to_age = c(50, 80))
  ok <- results$status == "ok" & results$age <= 70
  expect_true(any(ok))
  expect_identical(results$risk_to_80[ok], results$lifetime_risk[ok])
  forty <- results$status == "ok" & results$age == 40
  expect_identical(results$risk_to_50[forty], results$risk10[forty])
  expect_error(evaluate_frame(patients$women, to_age = 200), "to_age")
})

test_that("evaluate() gives one woman's texts, figures and chart", {
  results <- evaluate(patient(read_patients(example_file()), 3))
  expect_identical(results$id, "Ashk-03")
  expect_identical(results$position, 3L)
  expect_identical(results$texts[["risk10"]], "7.030%")
  expect_identical(results$texts[["lifetime_risk"]], "19.805%")
  expect_equal(sum(results$posterior), 1, tolerance = 1e-12)
  expect_identical(results$chart$age[1], 45L)
  expect_identical(results$chart$personal[1], 0)
  expect_false(is.unsorted(results$chart$personal))
  expect_identical(results$risks[["risk10"]], evaluate_file(example_file())$risk10[3])
  alone <- patient(list(women = data.frame(age = 45), relatives = NULL), 1)
  expect_identical(evaluate(alone)$risks, evaluate(data.frame(age = 45))$risks)
})

test_that("a family goes out as a pedigree file and comes back", {
  patients <- read_patients(example_file())
  paths <- c(canrisk = tempfile(fileext = ".txt"), boadicea = tempfile(fileext = ".txt"))
  for (format in names(paths)) {
    path <- paths[[format]]
    written <- withCallingHandlers(export_pedigree(patients$women, patients$relatives, path, format, year = 2025),
                                   corvane_pedigree_loss = function(w) invokeRestart("muffleWarning"))
    expect_gt(nrow(attr(written, "losses")), 0)
    back <- suppressWarnings(import_pedigree(path, year = 2025))
    # Every family is written, Unknown-06's relatives with cancers at unknown ages too.
    expect_identical(back$women$id, patients$women$id)
    expect_identical(back$women$age, patients$women$age)
    # What a second trip loses, the first lost already: the families stay as they came back.
    again <- tempfile(fileext = ".txt")
    suppressWarnings(export_pedigree(back$women, back$relatives, again, format, year = 2025))
    expect_identical(suppressWarnings(import_pedigree(again, year = 2025))[c("women", "relatives")],
                     back[c("women", "relatives")])
  }
  expect_warning(import_pedigree(paths[["canrisk"]], year = 2025), class = "corvane_pedigree_loss")
  expect_error(import_pedigree(text_file("not a pedigree")), class = "corvane_pedigree_error")
})

test_that("check_frame() finds what the evaluation would refuse, in its words", {
  patients <- read_patients(example_file())
  women <- patients$women
  relatives <- patients$relatives
  women$age[2] <- 150
  women$age_at_menarche[2] <- 40
  women$height_m[4] <- 3
  sister <- which(relatives$relation == "mother" & relatives$woman == women$id[5])
  relatives$age[sister] <- 130
  problems <- check_frame(women, relatives)
  results <- suppressWarnings(evaluate_frame(women, relatives))
  expect_identical(problems$row, c(2L, 2L, 4L, 5L))
  expect_identical(problems$column, c("age", "age_at_menarche", "height_m", NA))
  expect_true(all(problems$frame == "women" & problems$status == "out_of_range"))
  # The first problem of each woman is her reason in the results, word for word.
  first <- !duplicated(problems$row)
  expect_identical(problems$message[first], results$reason[problems$row[first]])
  expect_identical(results$status[problems$row[first]], problems$status[first])
  expect_match(problems$message[2], "Menarche is 40, outside its valid range", fixed = TRUE)
  expect_match(problems$message[4], "Mother: Age is 130", fixed = TRUE)
  # Contradictory tests, and a bad cell that hides the ranges of her record.
  women$genetic_test[7] <- "BRCA1"
  women$father_genetic_test[7] <- "negative"
  relatives$genetic_test[relatives$relation == "mother" & relatives$woman == women$id[7]] <- "negative"
  women$age_at_menarche[2] <- 12.5
  problems <- check_frame(women, relatives)
  expect_identical(as.character(problems$status), c("bad_value", "out_of_range", "out_of_range", "inconsistent_tests"))
  expect_identical(problems$row, c(2L, 4L, 5L, 7L))
  expect_identical(problems$message[4], suppressWarnings(evaluate_frame(women, relatives))$reason[7])
})

test_that("to_age is taken by evaluate_file() too, and gives 0 at her own age", {
  risks <- evaluate_file(example_file(), to_age = c(45, 50))
  plain <- evaluate_file(example_file())
  attr(plain, "model_version") <- NULL
  expect_identical(risks[names(plain)], plain)
  patients <- read_patients(example_file())
  expect_identical(risks, evaluate_frame(patients$women, patients$relatives, to_age = c(45, 50)))
  expect_identical(risks$risk_to_45[risks$age == 45], 0)
  expect_true(all(is.na(risks$risk_to_45[risks$age > 45])))
  # evaluate() gives one woman's figures of the same run, to the last bit.
  third <- evaluate(patient(patients, 3), to_age = c(45, 50))
  expect_identical(third$to_age$age, c(45L, 50L))
  expect_identical(third$to_age$risk, c(risks$risk_to_45[3], risks$risk_to_50[3]))
  expect_identical(third$to_age$population_risk, c(risks$risk_to_45_population[3], risks$risk_to_50_population[3]))
})

test_that("errors = \"raise\" stops at the first cell that cannot be taken; progress can be asked for", {
  patients <- read_patients(example_file())
  women <- patients$women
  women$hrt_use <- as.character(women$hrt_use)
  women$hrt_use[4] <- "sometimes"
  expect_identical(as.character(evaluate_frame(women, patients$relatives)$status[4]), "bad_value")
  error <- expect_error(evaluate_frame(women, patients$relatives, errors = "raise"), class = "corvane_frame_error")
  expect_identical(list(error$frame, error$row, error$column), list("women", 4L, "hrt_use"))
  expect_match(conditionMessage(error), "women row 4, column 'hrt_use': ", fixed = TRUE)
  expect_error(evaluate_frame(women, errors = "ignore"), "should be one of")
  # A short run says nothing even when progress is asked for.
  expect_silent(evaluate_frame(patients$women, patients$relatives, progress = TRUE))
  expect_error(evaluate_file(example_file(), progress = NA), "progress must be TRUE or FALSE")
})

test_that("pedigrees in long form take the CanRisk import's places and losses", {
  patients <- read_patients(example_file())
  path <- tempfile(fileext = ".txt")
  suppressWarnings(export_pedigree(patients$women, patients$relatives, path, "canrisk", year = 2025))
  from_file <- suppressWarnings(import_pedigree(path, year = 2025))
  # The same people as one table, one row per person, in the columns a researcher keeps.
  lines <- readLines(path)
  header <- sub("^##", "", lines[grepl("^##FamID", lines)][1])
  people <- read.delim(text = c(header, lines[!grepl("^#", lines)]), colClasses = "character")
  result <- function(test) ifelse(sub(".*:", "", test) == "0", NA, sub(".*:", "", test))
  long <- data.frame(family = people$FamID, person = people$IndivID, mother = people$MothID,
                     father = people$FathID, sex = people$Sex, age = as.integer(people$Age),
                     breast = people$BC1, breast2 = people$BC2, ovarian = people$OC,
                     brca1 = result(people$BRCA1), brca2 = result(people$BRCA2), target = people$Target == "1")
  # The rows of a family need not be together (its people keep their order: sisters are numbered
  # in it); a brother's test is something the record cannot hold.
  long <- long[order(ave(seq_len(nrow(long)), long$family, FUN = seq_along)), ]
  brother <- data.frame(family = long$family[1], person = "Bro1", mother = "Mother", father = "Father", sex = "M",
                        age = 40L, breast = "0", breast2 = "0", ovarian = "0", brca1 = "P", brca2 = NA, target = FALSE)
  long <- rbind(long, brother)
  from_table <- withCallingHandlers(from_pedigree_frame(long, year = 2025),
                                    corvane_pedigree_loss = function(w) invokeRestart("muffleWarning"))
  expect_identical(from_table$women$id, from_file$women$id)
  expect_identical(from_table$women$age, from_file$women$age)
  expect_identical(from_table$relatives, from_file$relatives)
  losses <- attr(from_table, "losses")
  expect_identical(losses$person[losses$kind == "dropped"], "Bro1")

  bad <- long
  bad$father[bad$person == "Self"][1] <- "Nobody"
  expect_error(from_pedigree_frame(bad, year = 2025), "no person 'Nobody'", class = "corvane_pedigree_error")
  bad <- long
  bad$sex[2] <- "X"
  error <- tryCatch(from_pedigree_frame(bad, year = 2025), corvane_frame_error = function(e) e)
  expect_identical(list(error$row, error$column), list(2L, "sex"))
})
