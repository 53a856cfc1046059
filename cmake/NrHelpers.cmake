# nr_library(NAME DIR [LIBS ...]): a static library of every .cpp below DIR.
function(nr_library name dir)
    cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC nr_options ${A_LIBS})
endfunction()

# nr_test_suite(NAME DIR [LIBS ...]): one GoogleTest executable of every .cpp below DIR, each test
# registered with CTest.
function(nr_test_suite name dir)
    cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE nr_options nr_test_support ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # gtest_discover_tests splits its property list three more times before CTest reads it: only
    # separators escaped that deep keep the four variables in one ENVIRONMENT value.
    set(sep "\\\\\\\\\\\\\\;")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "NR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data${sep}NR_RESOURCE_DIR=${NR_RESOURCE_DIR}${sep}ALSOFT_DRIVERS=null${sep}SDL_VIDEODRIVER=offscreen"
                         DISCOVERY_TIMEOUT 60)
endfunction()

# The command that starts a program built here, for tests that start the game themselves: the
# program's path, after the emulator that runs it in a cross build.
function(nr_target_command var target)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " runner)
    if(runner)
        set(runner "${runner} ")
    endif()
    set(${var} "${runner}$<TARGET_FILE:${target}>" PARENT_SCOPE)
endfunction()
