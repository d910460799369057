# SPDX-License-Identifier: Apache-2.0
# The batch risk file against its floors (see BatchBench.cpp); bench/batch.sh times the commands.
corvane_add_bench(batch_bench ${CMAKE_CURRENT_LIST_DIR}/BatchBench.cpp)
target_link_libraries(batch_bench PRIVATE corvane_patient_generator corvane_cli_lib)
