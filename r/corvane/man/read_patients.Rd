\name{read_patients}
\alias{read_patients}
\alias{write_patients}
\title{Read and write patient files}
\usage{
read_patients(path)

write_patients(women, relatives, path)
}
\arguments{
\item{path}{The patient file.}
\item{women}{One row per woman: \code{id}, then her personal fields \code{age}, \code{age_at_menarche}, \code{parity}, \code{age_at_first_child}, \code{menopause_status}, \code{age_at_menopause}, \code{height_m}, \code{weight_kg}, \code{hyperplasia}, \code{atypical_hyperplasia}, \code{lcis}, \code{ovarian_cancer}, \code{age_at_ovarian_cancer}, \code{ashkenazi}, \code{hrt_use}, \code{hrt_type}, \code{hrt_years_used}, \code{hrt_years_intended}, \code{hrt_years_since_use}, \code{genetic_test}, \code{father_genetic_test}. Unknown values are coded as in the patient file: -99 for "?", 0 (-90 for a height or a weight) for "u". The coded columns are factors (see Details).

The columns, their units, codes and the ranges the model takes (\code{check_frame()} lists a value outside them): \code{id} text ("*" for none); \code{age} whole years, 1 to 110; \code{age_at_menarche} years, 5 to 30; \code{parity} 0 nulliparous, 1 parous (with \code{age_at_first_child} 0: not known whether she has children); \code{age_at_first_child} years, 5 to 75; \code{menopause_status} premenopausal, perimenopausal, postmenopausal, no information; \code{age_at_menopause} years, 10 to 75 (postmenopausal); \code{height_m} metres, 0.3 to 2.5 (or centimetres above 100 up to 250); \code{weight_kg} kilograms, 2 to 600; \code{hyperplasia}, \code{atypical_hyperplasia}, \code{lcis}, \code{ovarian_cancer}, \code{ashkenazi} 0 or 1; \code{age_at_ovarian_cancer} years, 1 to 110; \code{hrt_use} never, stopped 5 or more years ago, stopped less than 5 years ago, current; \code{hrt_type} oestrogen only, combined; \code{hrt_years_used}, \code{hrt_years_intended}, \code{hrt_years_since_use} years, 0 to 80; \code{genetic_test}, \code{father_genetic_test} none, negative, BRCA1, BRCA2. A relative's ages are whole years, 1 to 125.}
\item{relatives}{One row per relative (long form): \code{woman} (her woman's \code{id}; see Details), \code{relation} (\code{mother}, \code{sisters}, \code{paternal_grandmother}, \code{maternal_grandmother}, \code{paternal_aunts}, \code{maternal_aunts}, \code{daughters}, \code{nieces}, \code{paternal_half_sisters}, \code{maternal_half_sisters}, \code{paternal_cousins}, \code{maternal_cousins}, \code{paternal_uncle_daughters}, \code{maternal_uncle_daughters}), \code{group} (1 to 7 for the group sets nieces, cousins and uncle daughters, else \code{NA}), \code{member} (1 to 7 within a group, without gaps; \code{NA} for one person, and in a row that only says a group of a set exists), and her \code{affected_breast}, \code{bilateral}, \code{affected_ovary}, \code{age}, \code{age_at_second_breast}, \code{age_at_ovarian_cancer} and \code{genetic_test}.}
}
\description{
\code{read_patients()} reads a Corvane patient file ("v6", "v6Beta" or without a header) into two
data frames; \code{write_patients()} writes two such frames as a "v6" patient file, byte for byte as
the Corvane window saves it.
}
\details{
The coded columns are factors with labelled levels: \code{menopause_status} ("premenopausal", "perimenopausal", "postmenopausal", "no information"), \code{hrt_use} ("never", "stopped 5 or more years ago", "stopped less than 5 years ago", "current"), \code{hrt_type} ("oestrogen only", "combined") and the genetic tests \code{genetic_test} and \code{father_genetic_test} of the woman and \code{genetic_test} of a relative ("none", "negative", "BRCA1", "BRCA2"), the levels in the order of their codes 0, 1, 2, .... A code without a label read from a file keeps its number as its level. Frames given to the package's functions may hold these columns as factors, labels or codes; a 0/1 column (\code{lcis}, \code{ashkenazi}, \code{affected_breast}, ...) may also be logical (\code{FALSE}, \code{TRUE}), and a factor of numbers (\code{factor(c(0, 1))}) gives its numbers.

Relatives name their woman by her \code{id}, so that sorting or filtering \code{women} keeps each woman's family: every woman must then have an id of her own (a missing or repeated id raises \code{corvane_frame_error}). Only where \code{women} has no \code{id} column, or no woman has an id ("*", "" or \code{NA}), does \code{woman} give her row in \code{women}, from 1; such frames must keep their order. \code{read_patients()} gives \code{woman} as the id where the file gives every woman an id of her own; otherwise as the row, with a warning of class \code{corvane_id_warning} when some ids are missing or repeated (the frames are then refused until the ids are made unique or the id column is removed).
}
\value{
\code{read_patients()}: a list of the data frames \code{women} and \code{relatives}, the women in file order. A file that Corvane refuses raises a condition of class \code{corvane_file_error} with the fields \code{record} (from 1), \code{id} and \code{field} (named as the column of \code{women} or \code{relatives} that holds it, e.g. "age_at_menarche", "sisters"); a file that cannot be read, \code{corvane_open_error}. \code{write_patients()}: \code{path}, invisibly. The file is replaced only once the new one is complete; a failure raises \code{corvane_write_error}, a frame that cannot be taken \code{corvane_frame_error}.
}
\examples{
patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
head(patients$women[, c("id", "age", "menopause_status")])
path <- tempfile(fileext = ".txt")
write_patients(patients$women, patients$relatives, path)
}
