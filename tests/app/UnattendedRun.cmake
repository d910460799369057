# SPDX-License-Identifier: Apache-2.0
# cmake -DPROGRAM=corvane -DEXAMPLE=families.txt -DWORK=dir -P UnattendedRun.cmake
# A screenshot run on the offscreen platform never waits for an answer: a stale lock's note goes
# to standard error and the picture is saved (exit 0); a lock held by a running Corvane would need
# a question, so the run says so and ends with status 3.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${EXAMPLE} ${WORK}/families.txt)
file(WRITE ${WORK}/settings.ini "[Settings]\nShow%20screen=1\n")
cmake_host_system_information(RESULT host QUERY HOSTNAME)
set(run ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --settings ${WORK}/settings.ini)

function(expect status text)
  if(NOT actual EQUAL status)
    message(FATAL_ERROR "exit status ${actual}, expected ${status}\n${err}")
  endif()
  string(FIND "${err}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "standard error lacks '${text}':\n${err}")
  endif()
endfunction()

# A lock more than a day old is taken over with a note.
file(WRITE ${WORK}/.families.txt.lock "host=another-host\nuser=bo\npid=1\nsince=1000\n")
execute_process(COMMAND ${run} --screenshot ${WORK}/shot.png ${WORK}/families.txt
  RESULT_VARIABLE actual ERROR_VARIABLE err TIMEOUT 60)
expect(0 "was taken over")
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot written\n${err}")
endif()

# A lock held by a running Corvane on this computer (process 1 is always running).
string(TIMESTAMP now "%s" UTC)
file(WRITE ${WORK}/.families.txt.lock "host=${host}\nuser=bo\npid=1\nsince=${now}\n")
execute_process(COMMAND ${run} --screenshot ${WORK}/held.png ${WORK}/families.txt
  RESULT_VARIABLE actual ERROR_VARIABLE err TIMEOUT 60)
expect(3 "nobody can answer")
expect(3 "File in Use")
