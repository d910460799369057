# SPDX-License-Identifier: Apache-2.0
library(testthat)
library(corvane)

test_check("corvane")
