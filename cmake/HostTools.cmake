# Programs that the build itself runs (the artwork packer, ...) must run on the machine that builds,
# which is not the target of a cross build. A native build defines them with tornevik_host_tool()
# and writes them to HostTools.cmake in its folder (tornevik_export_host_tools(), target
# host_tools); a cross build defines none of them and imports that file, named by
# TORNEVIK_HOST_TOOLS. Either way a build step names a tool as host::NAME, for example
#   add_custom_command(... COMMAND host::artwork-pack ... DEPENDS host::artwork-pack)
# so that a new build-time tool is one tornevik_host_tool() call and works in both.

set(TORNEVIK_HOST_TOOLS "" CACHE FILEPATH
    "HostTools.cmake of a native build of this source tree: the build-time tools of a cross build")

if(CMAKE_CROSSCOMPILING)
    if(NOT TORNEVIK_HOST_TOOLS OR NOT EXISTS "${TORNEVIK_HOST_TOOLS}")
        message(FATAL_ERROR "A cross build runs the build-time tools of a native build: build the "
            "target host_tools in a native build folder of this source tree and pass its file with "
            "-DTORNEVIK_HOST_TOOLS=<native build>/HostTools.cmake (scripts/package.sh --arch arm64 "
            "does both).")
    endif()
    include("${TORNEVIK_HOST_TOOLS}")
endif()

# tornevik_host_tool(NAME SOURCES file... [INCLUDES dir...] [LIBS target...])
function(tornevik_host_tool NAME)
    cmake_parse_arguments(H "" "" "SOURCES;INCLUDES;LIBS" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        if(NOT TARGET host::${NAME})
            message(FATAL_ERROR "${TORNEVIK_HOST_TOOLS} has no ${NAME}: build the target host_tools "
                "of that native build again from this source tree")
        endif()
        return()
    endif()
    add_executable(${NAME} ${H_SOURCES})
    target_include_directories(${NAME} PRIVATE ${H_INCLUDES})
    target_link_libraries(${NAME} PRIVATE ${H_LIBS})
    add_executable(host::${NAME} ALIAS ${NAME})
    set_property(GLOBAL APPEND PROPERTY TORNEVIK_HOST_TOOL_TARGETS ${NAME})
endfunction()

# Called once every tool is defined: the file a cross build imports, and the target that builds
# every tool.
function(tornevik_export_host_tools)
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    get_property(tools GLOBAL PROPERTY TORNEVIK_HOST_TOOL_TARGETS)
    export(TARGETS ${tools} NAMESPACE host:: FILE ${PROJECT_BINARY_DIR}/HostTools.cmake)
    add_custom_target(host_tools DEPENDS ${tools})
endfunction()
