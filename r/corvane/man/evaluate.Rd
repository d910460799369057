\name{evaluate}
\alias{evaluate}
\title{Evaluate one woman in full}
\usage{
evaluate(patient, to_age = NULL)
}
\arguments{
\item{patient}{One woman: a list of a one-row \code{women} frame and her \code{relatives} (as \code{\link{patient}()} gives), or a one-row \code{women} frame alone (no relatives).}
\item{to_age}{\code{NULL}, or one or more whole ages from 1 to 110, as for \code{\link{evaluate_frame}()}.}
}
\description{
Evaluate one woman in full.
}
\value{
A list: \code{id}, \code{position} (her place in her file, 0 when not known), \code{age}, \code{risks} (the fractions \code{risk10}, \code{risk10_population}, \code{lifetime_risk}, \code{lifetime_risk_population}, \code{no_brca}, \code{brca1}, \code{brca2}, \code{no_brca_population}, \code{brca1_population}, \code{brca2_population}), \code{texts} (the same ten as the results window shows them, "7.030\%"), \code{horizon} (years of the lifetime risk), \code{chart} (a data frame of the risk chart's points: \code{age}, \code{personal}, \code{population}, the first at her present age with risk 0), \code{posterior} (the 6 x 3 genotype probabilities), \code{version} and, with \code{to_age}, \code{to_age} (a data frame: \code{age}, \code{risk}, \code{population_risk}, her risk from her present age up to each age, 0 at her own age and \code{NA} below it, the same figures as \code{\link{evaluate_frame}()} gives). A woman who cannot be evaluated raises \code{corvane_not_evaluable} with her \code{reason}.
}
\examples{
patients <- read_patients(system.file("extdata", "families.txt", package = "corvane"))
results <- evaluate(patient(patients, 3))
results$texts
results$chart
}
