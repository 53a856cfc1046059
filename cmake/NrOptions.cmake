# Compiler settings shared by every target of the project.
add_library(nr_options INTERFACE)
target_compile_options(nr_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor)
target_include_directories(nr_options INTERFACE ${PROJECT_SOURCE_DIR})
# GCC 12 reports std::string copies as overlapping memcpy at -O3 (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(nr_options INTERFACE -Wno-restrict)
endif()
if(NR_SANITIZE)
    target_compile_options(nr_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(nr_options INTERFACE -fsanitize=address,undefined)
endif()
if(NR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "NR_FUZZ needs clang and its libFuzzer (cmake --preset fuzz)")
    endif()
    # clang 14 cannot emit UBSan's function-type check for coroutines built with coverage
    # ("Cannot represent a difference across sections"); every other check stays.
    target_compile_options(nr_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
