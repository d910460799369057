# SPDX-License-Identifier: Apache-2.0
# One interface target carries the warning flags; every project target links it.
add_library(corvane_warnings INTERFACE)
target_compile_options(corvane_warnings INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wfloat-conversion)
# GCC 12 warns of overlapping copies inside std::string's operator+ when it optimises at -O3 (a
# known false positive on the library's own inlined code, not on ours): with it a Release build
# with -Werror would stop at the first concatenation of a literal and a string.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(corvane_warnings INTERFACE -Wno-restrict)
endif()
if(CORVANE_WERROR)
  target_compile_options(corvane_warnings INTERFACE -Werror)
endif()
