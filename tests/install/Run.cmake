# run(EXPECTED_STATUS command...): runs the command and fails the test unless it ends with the
# status; its output is in `output` afterwards.
function(run expected)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL expected)
        message(FATAL_ERROR "${ARGN}\nexit ${status}, expected ${expected}\n${out}${err}")
    endif()
    set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(need program package)
    find_program(found_${program} ${program})
    if(NOT found_${program})
        message(FATAL_ERROR "${program} is missing: scripts/deps.sh installs it (Debian package ${package})")
    endif()
endfunction()

set(APP_ID com.tornevik.Tornevik)
# Every file of the installation, relative to the prefix.
set(INSTALLED_FILES
    bin/tornevik
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/icons/hicolor/48x48/apps/${APP_ID}.png
    share/icons/hicolor/128x128/apps/${APP_ID}.png
    share/icons/hicolor/256x256/apps/${APP_ID}.png
    share/man/man1/tornevik.1.gz
    share/doc/tornevik/copyright
    share/doc/tornevik/changelog.Debian.gz)
