# SPDX-License-Identifier: Apache-2.0
# cmake -DPROGRAM=... -DARGS=a;b -DEXPECTED_STATUS=n -DEXPECTED_OUTPUT=text [-DSTDOUT_FILE=path] -P ExpectExit.cmake
# Runs PROGRAM and fails unless it exits with EXPECTED_STATUS and its output contains EXPECTED_OUTPUT.
# With STDOUT_FILE, standard output goes to that file (a full device, for example).
if(STDOUT_FILE)
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_FILE ${STDOUT_FILE} ERROR_VARIABLE err)
  set(out "")
else()
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT status EQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECTED_OUTPUT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "output lacks '${EXPECTED_OUTPUT}':\n${out}${err}")
endif()
