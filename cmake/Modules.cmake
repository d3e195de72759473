# Every folder of a layer is a static library of its own, so that a piece under construction
# breaks only the targets that use it.

# tornevik_module(NAME DIRS dir... [DEPS target...])
function(tornevik_module NAME)
    cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir ${M_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${NAME} STATIC ${sources})
        target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${NAME} PUBLIC ${M_DEPS})
    else()
        add_library(${NAME} INTERFACE)
        target_include_directories(${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${NAME} INTERFACE ${M_DEPS})
    endif()
endfunction()

# tornevik_tests(NAME DIRS dir... [DEPS target...]): one executable, each test in its own process.
function(tornevik_tests NAME)
    cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir ${T_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    # Each test program runs in a private home (tests/support/home), never the user's own.
    add_executable(${NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/home/PrivateHome.cpp)
    target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${NAME} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
    # GCC takes an EXPECT_* under an unbraced if for a dangling else; googletest's macros already
    # guard against it, so the warning says nothing about test code.
    target_compile_options(${NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-else>)
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST
        # Two properties of one value each: a list value loses its second item on the way
        # through test discovery.
        PROPERTIES ENVIRONMENT "TORNEVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   ENVIRONMENT_MODIFICATION "TORNEVIK_BINARY_DIR=set:${PROJECT_BINARY_DIR}")
endfunction()
