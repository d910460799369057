# SPDX-License-Identifier: Apache-2.0
# cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P VersionText.cmake
#
# Writes OUTPUT, a header defining CORVANE_VERSION_TEXT: VERSION, followed by " (git 1a2b3c4)"
# when the revision is known. Run at every build, so a new commit changes the text without a new
# configure; OUTPUT is rewritten only when the text changes, so an unchanged revision rebuilds
# nothing.
#
# The revision comes from git when SOURCE_DIR is the top of a clone (a tree merely unpacked inside
# some other clone has no .git of its own), else from cmake/Revision.txt, which `git archive` fills
# in for an exported tree. Without either the text is VERSION alone.

cmake_minimum_required(VERSION 3.25)

set(revision "")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=7 HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE hash RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(result EQUAL 0 AND hash MATCHES "^[0-9a-f]+$")
    set(revision "${hash}")
  endif()
endif()
if(revision STREQUAL "" AND EXISTS "${SOURCE_DIR}/cmake/Revision.txt")
  file(STRINGS "${SOURCE_DIR}/cmake/Revision.txt" exported LIMIT_COUNT 1)
  # Unexported, the file still holds its placeholder.
  if(exported MATCHES "^[0-9a-f]+$")
    set(revision "${exported}")
  endif()
endif()

set(text "${VERSION}")
if(NOT revision STREQUAL "")
  string(APPEND text " (git ${revision})")
endif()
set(content "#pragma once\n#define CORVANE_VERSION_TEXT \"${text}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
