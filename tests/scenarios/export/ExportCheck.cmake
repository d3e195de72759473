# Seeds a store through a headless run, exports it as CSV and as JSON with the tornevik binary,
# and checks the files written and that the store file is left as it was.
# Needs -DTORNEVIK=<binary> -DSEED=<script> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(store ${WORK}/tornevik.db)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nexit ${status}\n${out}${err}")
    endif()
endfunction()

function(expect_file path expected)
    file(READ ${path} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    if(NOT content STREQUAL expected)
        message(FATAL_ERROR "${path} holds:\n${content}\nexpected:\n${expected}")
    endif()
endfunction()

run(${TORNEVIK} --headless --script ${SEED} --store ${store}
    --server http://127.0.0.1:9 --graph http://127.0.0.1:9)
file(SHA256 ${store} before)

run(${TORNEVIK} export --csv ${WORK}/csv --store ${store})
expect_file(${WORK}/csv/controlSeries.csv
    "repeticiones,tiempo,fecha,msFecha\n40,65,2026-03-12,0\n25,30,2026-03-13,0\n")
expect_file(${WORK}/csv/controlPeso.csv "peso,fecha,msFecha\n80,2026-01-02,0\n78,2026-02-03,0\n")

run(${TORNEVIK} export --json ${WORK}/all.json --store ${store})
file(READ ${WORK}/all.json json)
string(JSON days GET "${json}" registroDias)
string(JSON mail GET "${json}" basicData email)
string(JSON weighIns LENGTH "${json}" controlPeso)
string(JSON flags LENGTH "${json}" logros)
if(NOT days EQUAL 1 OR NOT mail STREQUAL "ana@example.com" OR NOT weighIns EQUAL 2 OR NOT flags EQUAL 10)
    message(FATAL_ERROR "all.json: registroDias ${days}, email ${mail}, ${weighIns} weigh-ins, ${flags} flags:\n${json}")
endif()

# "-" sends the JSON to standard output, and nothing else goes there.
execute_process(COMMAND ${TORNEVIK} export --json - --store ${store}
                RESULT_VARIABLE status OUTPUT_VARIABLE piped ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT piped STREQUAL json)
    message(FATAL_ERROR "export --json -: exit ${status}\n${piped}\n${err}")
endif()

# A link at the target is refused with exit code 2, and what it points to is left alone.
file(WRITE ${WORK}/own.txt "the user's own file")
file(CREATE_LINK ${WORK}/own.txt ${WORK}/link.json SYMBOLIC)
execute_process(COMMAND ${TORNEVIK} export --json ${WORK}/link.json --store ${store}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/own.txt own)
if(NOT status EQUAL 2 OR NOT err MATCHES "link.json: it is a symbolic link" OR NOT own STREQUAL "the user's own file")
    message(FATAL_ERROR "export through a link: exit ${status}\n${err}\nthe file holds: ${own}")
endif()

file(SHA256 ${store} after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "the export changed the store file")
endif()
