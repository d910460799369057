\name{from_pedigree_frame}
\alias{from_pedigree_frame}
\title{Take pedigrees kept as a data frame}
\usage{
from_pedigree_frame(pedigree, year = NULL)
}
\arguments{
\item{pedigree}{A data frame with one row per person and the columns \code{family} (the family's id), \code{person} (the person's id, unique in her family), \code{mother} and \code{father} (their ids; both \code{NA}, "" or 0 for a person whose parents are not in the family), \code{sex} ("F" or "M"; also "female", "male"), \code{age} (at last follow-up, whole years 1 to 125; \code{NA} or 0 not known), \code{breast} and \code{ovarian} (age at first breast cancer and at ovarian cancer; \code{NA} or 0 not affected, "AU" affected at an unknown age), optionally \code{breast2} (age at cancer of the other breast), \code{brca1} and \code{brca2} (genetic test results: "P" or "positive", "N" or "negative", \code{NA} or "" for none) and \code{target} (\code{TRUE} or 1 for the woman assessed, one per family). Other columns are ignored.}
\item{year}{The year of the import (default this year), as for \code{\link{import_pedigree}()}.}
}
\description{
\code{from_pedigree_frame()} takes pedigrees in long form, one row per person, as they are kept for
other risk programs, and gives the women and their relatives as \code{\link{read_patients}()} does: one
woman per family (the woman assessed), her relatives placed by their relation to her exactly
as \code{\link{import_pedigree}()} places a CanRisk file's family, with the same list of what the patient
record cannot hold.
}
\value{
A list of the data frames \code{women} and \code{relatives}, one woman per family in the order of the families' first rows (her \code{id} the family's id), with the attribute \code{losses} and the warning of class \code{corvane_pedigree_loss} of \code{\link{import_pedigree}()}. A value that cannot be taken raises \code{corvane_frame_error} (with \code{row} and \code{column}); rows that cannot be a pedigree (a parent missing from the family, a person twice) or a family that cannot be imported (no woman assessed, more than seven in a group) raise \code{corvane_pedigree_error}.
}
\examples{
pedigree <- data.frame(
  family = "F1", person = c("me", "mum", "dad", "sis"),
  mother = c("mum", NA, NA, "mum"), father = c("dad", NA, NA, "dad"),
  sex = c("F", "F", "M", "F"), age = c(45, 70, 72, 50),
  breast = c(NA, 52, NA, 44), ovarian = NA, target = c(TRUE, FALSE, FALSE, FALSE))
patients <- suppressWarnings(from_pedigree_frame(pedigree, year = 2025))
evaluate_frame(patients$women, patients$relatives)[, c("id", "risk10", "brca1")]
}
