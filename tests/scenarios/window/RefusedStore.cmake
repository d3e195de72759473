# A start for a window refuses a store that is none with exit 2 and the reason, and leaves the file
# as it is: no window is made before the store is known to be good (a window made first would run
# until the time limit ends it).
# Needs -DTORNEVIK=<binary> -DWORK=<a folder of its own>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder.db)
file(WRITE ${WORK}/text.db "not a database\n")

function(expect_refused store pattern)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen DISPLAY=:tornevik-test
                            HOME=${WORK} XDG_CONFIG_HOME=${WORK}/config
                            ${TORNEVIK} --store ${store}
                            --server http://127.0.0.1:9 --graph http://127.0.0.1:9
                    TIMEOUT 20 RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got EQUAL 2)
        message(FATAL_ERROR "${store}: exit ${got}, expected 2\n${out}${err}")
    endif()
    if(NOT "${err}" MATCHES "${pattern}")
        message(FATAL_ERROR "${store}: the output does not match \"${pattern}\":\n${err}")
    endif()
endfunction()

expect_refused(${WORK}/folder.db "cannot use ${WORK}/folder.db as the store: it is a folder")
expect_refused(${WORK}/text.db "cannot use ${WORK}/text.db as the store: it is not a Tornevik store")
file(READ ${WORK}/text.db kept)
if(NOT kept STREQUAL "not a database\n")
    message(FATAL_ERROR "the refused store was changed:\n${kept}")
endif()
