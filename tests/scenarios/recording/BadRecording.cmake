# The app started with --sensor file:PATH on a recording with a bad line: exit code 2 and one
# message naming the file and the line, before any window or store is opened.
# Needs -DTORNEVIK=<binary> -DDIR=<this folder> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TORNEVIK} --headless --sensor file:${DIR}/bad-line.txt --store ${WORK}/unused.db
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT got EQUAL 2)
    message(FATAL_ERROR "exit ${got}, expected 2\n${out}${err}")
endif()
if(NOT "${err}" MATCHES "bad-line\\.txt: line 4: the z value is not a number")
    message(FATAL_ERROR "the message does not name the file and the line:\n${err}")
endif()
if(EXISTS ${WORK}/unused.db)
    message(FATAL_ERROR "a store was opened although the start was refused")
endif()
