# SPDX-License-Identifier: Apache-2.0
# The window's list without a window: open, save, and the risk-file run against the batch's
# (see WindowListBench.cpp); bench/window.sh times the window itself.
if(TARGET corvane_gui)
  add_executable(window_list_bench ${CMAKE_CURRENT_LIST_DIR}/WindowListBench.cpp)
  target_link_libraries(window_list_bench PRIVATE corvane_gui)
endif()
