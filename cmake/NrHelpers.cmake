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
    # The environment goes in through a launcher: gtest_discover_tests keeps only the first entry
    # of a list-valued ENVIRONMENT property.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;NR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;NR_RESOURCE_DIR=${NR_RESOURCE_DIR};ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
