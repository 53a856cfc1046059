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
# Optimised builds leave out the code and data nothing refers to: each function and object goes in
# a section of its own, and the linker keeps only the sections reachable from the entry point and
# the static initialisers.
set(_nr_optimised "$<CONFIG:Release,MinSizeRel,RelWithDebInfo>")
target_compile_options(nr_options INTERFACE $<${_nr_optimised}:-ffunction-sections -fdata-sections>)
target_link_options(nr_options INTERFACE $<${_nr_optimised}:LINKER:--gc-sections>)
# Their relative relocations are packed into a compact table where the linker and the loader take
# it (glibc 2.36's DT_RELR; Android's own packed form, which every phone from API 23 reads).
include(CheckLinkerFlag)
if(ANDROID)
    check_linker_flag(CXX "LINKER:--pack-dyn-relocs=android" NR_LINKER_PACKS_RELOCATIONS)
    set(_nr_pack_relocations "LINKER:--pack-dyn-relocs=android")
else()
    check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" NR_LINKER_PACKS_RELOCATIONS)
    set(_nr_pack_relocations "LINKER:-z,pack-relative-relocs")
endif()
if(NR_LINKER_PACKS_RELOCATIONS)
    target_link_options(nr_options INTERFACE $<${_nr_optimised}:${_nr_pack_relocations}>)
endif()
