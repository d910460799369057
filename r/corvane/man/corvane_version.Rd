\name{corvane_version}
\alias{corvane_version}
\title{The version text of the engine}
\usage{
corvane_version()
}
\description{
The version text of the engine.
}
\value{
The version of Corvane the package was built from, as its programs show it, for example "6.0.0 (git 1a2b3c4)".
}
