# Programs that the build itself runs (the artwork packer, ...) must run on the machine that builds,
# which is not the target of a cross build. A native build defines them with tornevik_host_tool()
# and writes them to HostTools.cmake in its folder (tornevik_export_host_tools(), target
# host_tools). A cross build (CMAKE_CROSSCOMPILING) defines none of them: it imports that file from
# the native build named by TORNEVIK_HOST_TOOLS, or, without one, from a native build of this tree
# that it makes in its own host-tools/ folder, and brings that build up to date before any step
# runs a tool. Either way a build step names a tool host::NAME, for example
#   add_custom_command(... COMMAND host::artwork-pack ... DEPENDS host::artwork-pack)
# so that a new build-time tool is one tornevik_host_tool() call and works in both.

set(TORNEVIK_HOST_TOOLS "" CACHE FILEPATH
    "HostTools.cmake of a native build of this source tree, for a cross build (default: host-tools/)")

# host_tools_run(what command...): a step of making the native build at configure time.
function(host_tools_run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The native build of the host tools failed to ${what} (exit ${status}); "
            "it needs this machine's own -dev packages, as a native build does (scripts/deps.sh).")
    endif()
endfunction()

if(CMAKE_CROSSCOMPILING)
    set(host_tools_file "${TORNEVIK_HOST_TOOLS}")
    if(NOT host_tools_file)
        set(host_tools_dir ${PROJECT_BINARY_DIR}/host-tools)
        # The native build must not inherit this build's compilers or toolchain file.
        host_tools_run(configure ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CC
            --unset=CXX --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
            ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${host_tools_dir} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF)
        host_tools_run(build ${CMAKE_COMMAND} --build ${host_tools_dir} --target host_tools)
        set(host_tools_file ${host_tools_dir}/HostTools.cmake)
    endif()
    if(NOT EXISTS "${host_tools_file}")
        message(FATAL_ERROR "${host_tools_file} does not exist: TORNEVIK_HOST_TOOLS names the "
            "HostTools.cmake of a native build of this source tree, made by its target host_tools")
    endif()
    include("${host_tools_file}")
    get_filename_component(host_tools_dir "${host_tools_file}" DIRECTORY)
endif()

# tornevik_host_tool(NAME SOURCES file... [INCLUDES dir...] [LIBS target...])
function(tornevik_host_tool NAME)
    cmake_parse_arguments(H "" "" "SOURCES;INCLUDES;LIBS" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        if(NOT TARGET host::${NAME})
            message(FATAL_ERROR "${host_tools_file} has no ${NAME}: that native build is of another "
                "version of this source tree")
        endif()
        get_target_property(configs host::${NAME} IMPORTED_CONFIGURATIONS)
        list(GET configs 0 config)
        get_target_property(location host::${NAME} IMPORTED_LOCATION_${config})
        set_property(GLOBAL APPEND PROPERTY TORNEVIK_HOST_TOOL_FILES ${location})
        return()
    endif()
    add_executable(${NAME} ${H_SOURCES})
    target_include_directories(${NAME} PRIVATE ${H_INCLUDES})
    target_link_libraries(${NAME} PRIVATE ${H_LIBS})
    add_executable(host::${NAME} ALIAS ${NAME})
    set_property(GLOBAL APPEND PROPERTY TORNEVIK_HOST_TOOL_TARGETS ${NAME})
endfunction()

# Called once every tool is declared: the target host_tools, which builds every tool. A native build
# also writes the file that cross builds import; a cross build's host_tools brings its native build
# up to date first, and names the tools' files as its products so that a step that runs a rebuilt
# tool runs again.
function(tornevik_export_host_tools)
    if(CMAKE_CROSSCOMPILING)
        get_property(files GLOBAL PROPERTY TORNEVIK_HOST_TOOL_FILES)
        add_custom_target(host_tools
            COMMAND ${CMAKE_COMMAND} --build ${host_tools_dir} --target host_tools
            BYPRODUCTS ${files}
            COMMENT "Bringing the host tools of ${host_tools_dir} up to date"
            VERBATIM)
        return()
    endif()
    get_property(tools GLOBAL PROPERTY TORNEVIK_HOST_TOOL_TARGETS)
    export(TARGETS ${tools} NAMESPACE host:: FILE ${PROJECT_BINARY_DIR}/HostTools.cmake)
    add_custom_target(host_tools DEPENDS ${tools})
endfunction()
