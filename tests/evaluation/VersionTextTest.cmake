# SPDX-License-Identifier: Apache-2.0
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P VersionTextTest.cmake
#
# Runs cmake/VersionText.cmake on made-up trees: a clone before and after a new commit, the same
# tree exported with `git archive`, and an unpacked tree that lies inside some other clone.
cmake_minimum_required(VERSION 3.25)
find_program(GIT git)
if(NOT GIT)
  message("git not found: skipped")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
set(clone "${WORK_DIR}/clone")
file(MAKE_DIRECTORY "${clone}/cmake")
file(COPY "${SOURCE_DIR}/cmake/VersionText.cmake" "${SOURCE_DIR}/cmake/Revision.txt" DESTINATION "${clone}/cmake")
file(COPY "${SOURCE_DIR}/.gitattributes" DESTINATION "${clone}")

function(git)
  execute_process(COMMAND "${GIT}" -c user.name=test -c user.email=test@localhost -c commit.gpgsign=false ${ARGN}
    WORKING_DIRECTORY "${clone}" OUTPUT_VARIABLE out RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} failed")
  endif()
  set(git_out "${out}" PARENT_SCOPE)
endfunction()

function(expect_text tree expected)
  set(header "${WORK_DIR}/version.h")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DVERSION=6.0.0 -DOUTPUT=${header}
    -P "${tree}/cmake/VersionText.cmake" RESULT_VARIABLE result)
  file(READ "${header}" content)
  if(NOT result EQUAL 0 OR NOT content MATCHES "CORVANE_VERSION_TEXT \"${expected}\"")
    message(FATAL_ERROR "${tree}: expected \"${expected}\", got:\n${content}")
  endif()
endfunction()

git(init -q)
git(add -A)
git(commit -q -m first)
git(rev-parse --short=7 HEAD)
set(first "${git_out}")
expect_text("${clone}" "6\\.0\\.0 \\(git ${first}\\)")

# A new commit: the text follows without a new configure.
file(WRITE "${clone}/later.txt" "later\n")
git(add -A)
git(commit -q -m second)
git(rev-parse --short=7 HEAD)
set(second "${git_out}")
expect_text("${clone}" "6\\.0\\.0 \\(git ${second}\\)")

# Exported with git archive: the revision comes from cmake/Revision.txt.
git(archive -o "${WORK_DIR}/export.tar" HEAD)
file(MAKE_DIRECTORY "${WORK_DIR}/export")
file(ARCHIVE_EXTRACT INPUT "${WORK_DIR}/export.tar" DESTINATION "${WORK_DIR}/export")
file(READ "${WORK_DIR}/export/cmake/Revision.txt" exported)
string(STRIP "${exported}" exported)
string(SUBSTRING "${second}" 0 7 prefix)
expect_text("${WORK_DIR}/export" "6\\.0\\.0 \\(git ${exported}\\)")
string(FIND "${exported}" "${prefix}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "exported revision ${exported} is not ${second}")
endif()

# A copied tree without .git inside another clone: no revision, never the other clone's.
file(COPY "${clone}/cmake" DESTINATION "${clone}/unpacked")
expect_text("${clone}/unpacked" "6\\.0\\.0")
