# SPDX-License-Identifier: Apache-2.0
# cmake -DREADME=README.md -DPANDOC=pandoc -DOUTPUT=corvane-help.html -P MakeHelpPage.cmake
#
# The window's help page: the README's sections for the people who use the program (the window,
# the report page, the valid ranges, the patient file), each with its subsections, as one HTML
# page with a table of contents.
cmake_minimum_required(VERSION 3.25)
set(sections "The window" "The report page" "Valid ranges" "The patient file")

# Read whole and cut by position: the README's semicolons must not become list separators.
file(READ "${README}" readme ENCODING UTF-8)
set(text "")
foreach(section IN LISTS sections)
  string(FIND "${readme}" "\n## ${section}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "${README}: the help's section \"${section}\" was not found")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${readme}" ${start} -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} part)
  string(APPEND text "${part}\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${README}: none of the help's sections was found")
endif()

get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(WRITE "${OUTPUT}.md" "${text}")
execute_process(
  COMMAND "${PANDOC}" --from=gfm --to=html5 --standalone --toc --toc-depth=2
          --metadata=title:Corvane\ Help --metadata=lang:en "--output=${OUTPUT}" "${OUTPUT}.md"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE "${OUTPUT}.md")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pandoc could not make the help page: ${errors}")
endif()
