# Installs the build into a folder of its own, validates the desktop entry and the AppStream
# metadata, and runs the installed program away from the source tree.
# Needs -DBUILD=<build folder> -DWORK=<folder> -DVERSION=<project version>.
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
need(desktop-file-validate desktop-file-utils)
need(appstreamcli appstream)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/usr)

run(0 ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
foreach(path ${INSTALLED_FILES})
    if(NOT EXISTS ${prefix}/${path})
        message(FATAL_ERROR "the installation lacks ${path}")
    endif()
endforeach()

run(0 desktop-file-validate ${prefix}/share/applications/${APP_ID}.desktop)
if(NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate reports:\n${output}")
endif()
run(0 appstreamcli validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
run(0 appstreamcli validate-tree --no-net ${WORK})

# The entry's icon is the installed one, and the metadata names the program's version.
file(STRINGS ${prefix}/share/applications/${APP_ID}.desktop icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "the desktop entry names ${icon}")
endif()
file(READ ${prefix}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
    message(FATAL_ERROR "the metadata does not name version ${VERSION}")
endif()
# The manual page names the same version, and the day of that version.
execute_process(COMMAND gzip -dc ${prefix}/share/man/man1/tornevik.1.gz OUTPUT_VARIABLE manual)
if(NOT manual MATCHES "^\\.TH TORNEVIK 1 \"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\" \"tornevik ${VERSION}\"")
    message(FATAL_ERROR "the manual page's title line does not name the date and version ${VERSION}")
endif()

# The installed program, started from a folder that is not the source tree, without the
# variables the test build sets: it needs nothing but its own file.
set(clean ${CMAKE_COMMAND} -E env --unset=TORNEVIK_SOURCE_DIR --unset=TORNEVIK_BINARY_DIR)
execute_process(COMMAND ${clean} ${prefix}/bin/tornevik --version WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "tornevik ${VERSION}\n")
    message(FATAL_ERROR "--version: exit ${status}, printed \"${out}\"")
endif()
execute_process(COMMAND ${clean} ${prefix}/bin/tornevik --headless --shots ${WORK}/shots
        --store ${WORK}/data/tornevik.db --server http://127.0.0.1:9 --graph http://127.0.0.1:9
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB shots ${WORK}/shots/*.png)
if(NOT status EQUAL 0 OR NOT shots)
    message(FATAL_ERROR "the installed program's headless run: exit ${status}\n${out}${err}")
endif()
