# SPDX-License-Identifier: Apache-2.0
# cmake -DPROGRAM=corvane-cli -DCHECK=corvane-golden-check -DPATIENTS=file.txt -DGOLDEN=table.tsv
#       -DWORK_DIR=dir -P BatchGolden.cmake
# Runs "batch" on PATIENTS and "evaluate --json" for each patient (the lifetime risk is not in the
# risk file), writes what they give as a table into WORK_DIR and compares it with GOLDEN.
execute_process(COMMAND ${PROGRAM} batch ${PATIENTS} --jobs 2
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "batch exited with ${status}\n${out}${err}")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")

set(table "id\trisk10\trisk10Population\tlifetimeRisk\tbrca1\tbrca2\n")
set(patient 0)
foreach(line IN LISTS lines)
  math(EXPR patient "${patient} + 1")
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 5)
    message(FATAL_ERROR "line ${patient} of the risk file has ${count} fields: ${line}")
  endif()
  list(GET fields 0 id)
  list(GET fields 1 risk10)
  list(GET fields 2 population)
  list(GET fields 3 brca1)
  list(GET fields 4 brca2)
  execute_process(COMMAND ${PROGRAM} evaluate ${PATIENTS} --patient ${patient} --json
                  RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "evaluate --patient ${patient} exited with ${status}\n${err}")
  endif()
  string(JSON lifetime GET "${json}" lifetimeRisk)
  string(APPEND table "${id}\t${risk10}\t${population}\t${lifetime}\t${brca1}\t${brca2}\n")
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/measured.tsv "${table}")
execute_process(COMMAND ${CHECK} ${GOLDEN} ${WORK_DIR}/measured.tsv
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${out}${err}")
endif()
message(STATUS "${out}")
