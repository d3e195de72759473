# Builds the Debian package of the build folder with CPack, checks its files and dependencies,
# and has lintian find no error in it.
# Needs -DBUILD=<build folder> -DWORK=<folder> -DVERSION=<project version>
# -DARCHITECTURE=<Debian architecture of the package>.
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
need(dpkg-deb dpkg)
need(dpkg-shlibdeps dpkg-dev)
need(lintian lintian)
file(REMOVE_RECURSE ${WORK})

run(0 cpack --config ${BUILD}/CPackConfig.cmake -G DEB -B ${WORK})
file(GLOB packages ${WORK}/tornevik_${VERSION}-*_${ARCHITECTURE}.deb)
list(LENGTH packages found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "cpack made no single package tornevik_${VERSION}-*_${ARCHITECTURE}.deb:\n${output}")
endif()
run(0 dpkg-deb --field ${packages} Architecture)
if(NOT output STREQUAL "${ARCHITECTURE}\n")
    message(FATAL_ERROR "the package is for architecture ${output}, not ${ARCHITECTURE}")
endif()

run(0 dpkg-deb --contents ${packages})
foreach(path ${INSTALLED_FILES})
    if(NOT output MATCHES " \\./usr/${path}\n")
        message(FATAL_ERROR "the package lacks /usr/${path}:\n${output}")
    endif()
endforeach()

# Dependencies found from the libraries the program links, plus the fonts its artwork names and the
# libcurl it opens at its first download.
run(0 dpkg-deb --field ${packages} Depends)
foreach(dependency libsdl2-2.0-0 libcairo2 libpangocairo-1.0-0 libsqlite3-0 libcurl4 libpugixml1v5
        fonts-dejavu-core)
    if(NOT output MATCHES "(^|, )${dependency}( |,|\n)")
        message(FATAL_ERROR "the package does not depend on ${dependency}: ${output}")
    endif()
endforeach()

run(0 lintian --fail-on error ${packages})
if(output MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian finds errors:\n${output}")
endif()
message(STATUS "lintian:\n${output}")
