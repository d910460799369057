\name{evaluate_file}
\alias{evaluate_file}
\alias{evaluate_frame}
\alias{check_frame}
\title{Evaluate the patients of a file or of data frames}
\usage{
evaluate_file(path, jobs = NULL, to_age = NULL, progress = interactive())

evaluate_frame(women, relatives = NULL, to_age = NULL, jobs = NULL,
  errors = c("coerce", "raise"), progress = interactive())

check_frame(women, relatives = NULL)
}
\arguments{
\item{path}{A patient file.}
\item{jobs}{Worker threads, 1 to 256; \code{NULL} for every core. The figures are the same whatever the number.}
\item{women, relatives}{The women and their relatives, laid out as for \code{\link{write_patients}()}; \code{relatives} may be \code{NULL} (no relatives: each woman's mother and grandmothers unaffected, of unknown age). A column that is absent takes the value of a new record.}
\item{to_age}{\code{NULL}, or one or more whole ages from 1 to 110: for each, the columns \code{risk_to_<age>} and \code{risk_to_<age>_population} hold the risk from her present age up to that age and the population's, with the model's own projection over \code{to_age - age} years (the 10-year and lifetime figures are the cases 10 years ahead and age 80; 0 for her own age, and \code{NA} for an age below hers). The model has no competing mortality.}
\item{errors}{"coerce" (the default): a cell that cannot be taken does not stop the others; its woman gets \code{NA} figures, the status "bad_value" and a reason naming the row, the column, the value and what is expected. "raise": the first such cell raises \code{corvane_frame_error} (with \code{frame}, \code{row} and \code{column}), as \code{check_frame()} lists it.}
\item{progress}{\code{TRUE} (the default in an interactive session): a run that takes longer than a few seconds says how many women are done, as a message every few seconds. \code{FALSE}: no messages.}
}
\description{
\code{evaluate_file()} evaluates every patient of a patient file on Corvane's parallel batch engine,
as \code{corvane-cli batch} does, reading the file in bounded chunks so that memory stays small for
100,000 patients. \code{evaluate_frame()} evaluates the women of two data frames laid out as
\code{\link{read_patients}()} gives them. \code{check_frame()} lists what in those frames cannot be taken or evaluated, before a long run.
}
\value{
\code{evaluate_file()} and \code{evaluate_frame()}: a data frame with one row per woman, in order, and the columns \code{position} (from 1), \code{id} ("*" when empty), \code{age}, \code{risk10}, \code{risk10_population}, \code{lifetime_risk}, \code{lifetime_risk_population}, \code{brca1}, \code{brca2} (fractions from 0 to 1), \code{status} (a factor of the levels "ok", "out_of_range", "inconsistent_tests" and "bad_value": "ok"; "out_of_range" for a value outside its valid range or a family beyond the model's limits; "inconsistent_tests" for contradictory genetic test results; "bad_value" for a cell of \code{evaluate_frame()}'s frames that cannot be taken: a text other than "?" and "u" where a number belongs, a logical other than a 0/1 answer, a fraction for a whole number, a relative's row out of place) and \code{reason} (\code{NA}, or why she was not evaluated, in words naming the field, its value and its range). A woman who cannot be evaluated keeps her row with \code{NA} figures, as the risk file keeps her line with \code{nan}. The attribute \code{model_version} holds \code{\link{corvane_version}()}. \code{risk10}, \code{risk10_population}, \code{brca1} and \code{brca2} are the numbers the risk file prints with \code{sprintf("\%.5g")}.

\code{check_frame()}: a data frame of what \code{evaluate_frame()} would not evaluate, one row per problem, with the columns \code{frame} ("women" or "relatives"), \code{row}, \code{column}, \code{status} (a factor with the levels of the results' \code{status}) and \code{message}, in the words of the evaluation's \code{status} and \code{reason}: first every cell that cannot be taken ("bad_value", on the cell's own row and column), then for each other woman every value outside the model's valid range ("out_of_range": her age 1 to 110, a relative's ages 1 to 125, menarche, first child, menopause, height, weight and the years of HRT), or else a family beyond the model's limits ("out_of_range") or genetic test results that contradict each other ("inconsistent_tests"), on her row of \code{women} (\code{column} her own value's column, \code{NA} for a relative's, whom the message names). No rows when every woman would be evaluated.

A refused file raises \code{corvane_file_error} (with \code{record}, \code{id} and \code{field}), a frame that cannot be taken at all (not a data frame, no \code{woman} or \code{relation} column, a \code{woman} that names no woman, a woman's id missing or repeated where relatives name their woman by id: see \code{\link{read_patients}}) \code{corvane_frame_error} (with \code{frame}, \code{row} and \code{column}). In the frames, \code{NA} and the text "?" mean "not known" and "u" has the form's meaning. A long run can be interrupted.
}
\examples{
file <- system.file("extdata", "families.txt", package = "corvane")
risks <- evaluate_file(file, jobs = 1)
risks[, c("id", "risk10", "brca1", "brca2")]
patients <- read_patients(file)
all.equal(evaluate_frame(patients$women, patients$relatives, jobs = 1), risks)
check_frame(patients$women, patients$relatives)
}
