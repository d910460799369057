# Conditions with classes, so that tryCatch() can tell them apart.

corvane_abort <- function(message, class, ..., call = NULL) {
  stop(structure(class = c(class, "corvane_error", "error", "condition"),
                 list(message = message, call = call, ...)))
}

# Raises the condition for a failure the compiled half described; `path` names the file.
raise_failure <- function(failure, path = NULL, women = NULL, relatives = NULL) {
  where <- if (is.null(path)) "" else paste0(path, ": ")
  switch(failure$kind,
    open = corvane_abort(failure$message, "corvane_open_error", path = path),
    write = corvane_abort(failure$message, "corvane_write_error", path = path),
    refused = corvane_abort(paste0(where, failure$message), "corvane_file_error", path = path,
                            record = failure$record, id = failure$id, field = failure$field,
                            group = failure$group, member = failure$member, item = failure$item,
                            problem = failure$problem),
    pedigree = corvane_abort(paste0(where, failure$message), c("corvane_pedigree_error", "corvane_file_error"),
                             path = path),
    table = {
      message <- paste0(failure$table, " row ", failure$row, ", column '", failure$column, "': ", failure$message)
      if (!is.null(failure$other_row)) message <- paste0(message, " (also row ", failure$other_row, ")")
      corvane_abort(message, "corvane_frame_error", frame = failure$table, row = failure$row,
                    column = failure$column, other_row = failure$other_row)
    },
    not_evaluable = corvane_abort(failure$message, "corvane_not_evaluable", reason = failure$message),
    corvane_abort(paste0(where, failure$message), "corvane_run_error")
  )
}

frame_error <- function(frame, row, column, message) {
  where <- if (is.null(row)) frame else paste0(frame, " row ", row)
  if (!is.null(column)) where <- paste0(where, ", column '", column, "'")
  corvane_abort(paste0(where, ": ", message), "corvane_frame_error", frame = frame, row = row, column = column)
}

# The value of .Call(...)'s list(value, failure), or the condition of its failure.
value_or_raise <- function(result, path = NULL) {
  if (!is.null(result$failure)) raise_failure(result$failure, path)
  result$value
}
