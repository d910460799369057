\name{evaluate_file}
\alias{evaluate_file}
\alias{evaluate_frame}
\alias{check_frame}
\title{Evaluate the patients of a file or of data frames}
\usage{
evaluate_file(path, jobs = NULL)

evaluate_frame(women, relatives = NULL, to_age = NULL, jobs = NULL)

check_frame(women, relatives = NULL)
}
\arguments{
\item{path}{A patient file.}
\item{jobs}{Worker threads, 1 to 256; \code{NULL} for every core. The figures are the same whatever the number.}
\item{women, relatives}{The women and their relatives, laid out as for \code{\link{write_patients}()}; \code{relatives} may be \code{NULL} (no relatives: each woman's mother and grandmothers unaffected, of unknown age). A column that is absent takes the value of a new record.}
\item{to_age}{\code{NULL}, or one or more whole ages from 1 to 110: for each, the columns \code{risk_to_<age>} and \code{risk_to_<age>_population} hold the risk from her present age up to that age and the population's, with the model's own projection over \code{to_age - age} years (the 10-year and lifetime figures are the cases 10 years ahead and age 80; \code{NA} for an age not above hers). The model has no competing mortality.}
}
\description{
\code{evaluate_file()} evaluates every patient of a patient file on Corvane's parallel batch engine,
as \code{corvane-cli batch} does, reading the file in bounded chunks so that memory stays small for
100,000 patients. \code{evaluate_frame()} evaluates the women of two data frames laid out as
\code{\link{read_patients}()} gives them. \code{check_frame()} lists what in those frames cannot be taken.
}
\value{
\code{evaluate_file()} and \code{evaluate_frame()}: a data frame with one row per woman, in order, and the columns \code{position} (from 1), \code{id} ("*" when empty), \code{age}, \code{risk10}, \code{risk10_population}, \code{lifetime_risk}, \code{lifetime_risk_population}, \code{brca1}, \code{brca2} (fractions from 0 to 1), \code{status} ("ok"; "out_of_range" for a value outside its valid range or a family beyond the model's limits; "inconsistent_tests" for contradictory genetic test results) and \code{reason} (\code{NA}, or why she was not evaluated, in words naming the field, its value and its range). A woman who cannot be evaluated keeps her row with \code{NA} figures, as the risk file keeps her line with \code{nan}. The attribute \code{model_version} holds \code{\link{corvane_version}()}. \code{risk10}, \code{risk10_population}, \code{brca1} and \code{brca2} are the numbers the risk file prints with \code{sprintf("\%.5g")}.

\code{check_frame()}: a data frame of the problems, one row each, with the columns \code{frame} ("women" or "relatives"), \code{row}, \code{column} and \code{message}; no rows when there is none.

A refused file raises \code{corvane_file_error} (with \code{record}, \code{id} and \code{field}), a frame that cannot be taken \code{corvane_frame_error} (with \code{frame}, \code{row} and \code{column}). A long run can be interrupted.
}
\examples{
file <- system.file("extdata", "families.txt", package = "corvane")
risks <- evaluate_file(file, jobs = 1)
risks[, c("id", "risk10", "brca1", "brca2")]
patients <- read_patients(file)
all.equal(evaluate_frame(patients$women, patients$relatives, jobs = 1), risks)
check_frame(patients$women, patients$relatives)
}
