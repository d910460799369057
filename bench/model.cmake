# SPDX-License-Identifier: Apache-2.0
corvane_add_bench(model_bench ${CMAKE_CURRENT_LIST_DIR}/ModelBench.cpp)
target_include_directories(model_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
