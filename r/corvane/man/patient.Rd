\name{patient}
\alias{patient}
\title{One woman of the tables}
\usage{
patient(patients, i)
}
\arguments{
\item{patients}{A list of the data frames \code{women} and \code{relatives}, as \code{\link{read_patients}()} gives.}
\item{i}{Her row in \code{women}, from 1.}
}
\description{
One woman of the tables.
}
\value{
A list of her row of \code{women} and her rows of \code{relatives} (their \code{woman} her id, or 1 where she has none; \code{NULL} when \code{patients$relatives} is), with the attribute \code{position} set to \code{i}: what \code{\link{evaluate}()} takes.
}
