\name{import_pedigree}
\alias{import_pedigree}
\alias{export_pedigree}
\title{Import and export pedigree files}
\usage{
import_pedigree(path, year = NULL)

export_pedigree(women, relatives, path, format = c("canrisk", "boadicea", "ped"), year = NULL)
}
\arguments{
\item{path}{The pedigree file.}
\item{year}{The year of the import or export (default this year): ages are counted from years of birth with it, and years of birth from ages.}
\item{women, relatives}{The women and their relatives, laid out as for \code{\link{write_patients}()}.}
\item{format}{"canrisk", "boadicea" or "ped".}
}
\description{
\code{import_pedigree()} reads a CanRisk (versions 1 to 4) or BOADICEA (format 4.0) pedigree file,
one woman per family (the family's target), her relatives placed by their relation to her.
\code{export_pedigree()} writes each woman as one family of a CanRisk 2, BOADICEA 4.0 or PED file.
}
\value{
\code{import_pedigree()}: a list of the data frames \code{women} and \code{relatives}, as \code{\link{read_patients}()} gives, with the attribute \code{losses}: a data frame of what the patient record cannot hold, one row each, with the columns \code{kind} ("dropped" or "approximated"), \code{family}, \code{person}, \code{place} and \code{note}. When there is any, a warning of class \code{corvane_pedigree_loss} says how many. A malformed file, or a family that cannot be imported (the reasons are in the condition's \code{losses}), raises \code{corvane_pedigree_error}, also of class \code{corvane_file_error}.

\code{export_pedigree()}: \code{path}, invisibly, with the attribute \code{losses}: a data frame of what the format cannot hold (\code{family}, \code{person}, \code{note}), also given as a warning of class \code{corvane_pedigree_loss} when there is any.
}
\examples{
patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
path <- tempfile(fileext = ".txt")
losses <- attr(suppressWarnings(export_pedigree(patients$women, patients$relatives, path)), "losses")
head(losses)
back <- suppressWarnings(import_pedigree(path))
back$women[, c("id", "age")]
}
