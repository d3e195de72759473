# The import end to end, through the tornevik binary: a store seeded by a headless run is exported,
# the export imported into a fresh store (from a file and through a pipe) and exported again to
# the same file; a refused file and a second import without --replace end with their exit codes
# and leave the store as it was.
# Needs -DTORNEVIK=<binary> -DSEED=<script> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL expected)
        message(FATAL_ERROR "${ARGN}\nexit ${status}, expected ${expected}\n${out}${err}")
    endif()
    set(output "${out}${err}" PARENT_SCOPE)
endfunction()

run(0 ${TORNEVIK} --headless --script ${SEED} --store ${WORK}/seeded.db
    --server http://127.0.0.1:9 --graph http://127.0.0.1:9)
run(0 ${TORNEVIK} export --json ${WORK}/first.json --store ${WORK}/seeded.db)
run(0 ${TORNEVIK} import --json ${WORK}/first.json --store ${WORK}/fresh.db)
run(0 ${TORNEVIK} export --json ${WORK}/second.json --store ${WORK}/fresh.db)
file(READ ${WORK}/first.json first)
file(READ ${WORK}/second.json second)
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the export of the imported store differs:\n${first}\n---\n${second}")
endif()

# Through a pipe: export to standard output, import from standard input.
execute_process(COMMAND ${TORNEVIK} export --json - --store ${WORK}/seeded.db
    COMMAND ${TORNEVIK} import --json - --store ${WORK}/piped.db
    RESULTS_VARIABLE statuses ERROR_VARIABLE err)
if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "export | import: exit ${statuses}\n${err}")
endif()
run(0 ${TORNEVIK} export --json ${WORK}/piped.json --store ${WORK}/piped.db)
file(READ ${WORK}/piped.json piped)
if(NOT first STREQUAL piped)
    message(FATAL_ERROR "the export of the store imported through a pipe differs:\n${piped}")
endif()

run(1 ${TORNEVIK} import --json ${WORK}/first.json --store ${WORK}/fresh.db)
if(NOT output MATCHES "--replace")
    message(FATAL_ERROR "the refusal does not name --replace: ${output}")
endif()
file(WRITE ${WORK}/bad.json "{\"registroDias\": \"many\"}")
run(2 ${TORNEVIK} import --json ${WORK}/bad.json --store ${WORK}/fresh.db --replace)
if(NOT output MATCHES "registroDias must be a whole number")
    message(FATAL_ERROR "the refusal does not name the fault: ${output}")
endif()
run(0 ${TORNEVIK} export --json ${WORK}/third.json --store ${WORK}/fresh.db)
file(READ ${WORK}/third.json third)
if(NOT first STREQUAL third)
    message(FATAL_ERROR "a refused import changed the store:\n${third}")
endif()
