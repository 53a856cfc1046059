# Every library comes from a Debian package; see scripts/debian-packages.txt. The phone build
# builds them from their sources instead (NrAndroidDeps.cmake).
if(ANDROID)
    include(NrAndroidDeps)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# What the content generators use: all a host build of them (NR_HOST_TOOLS_ONLY) needs.
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_path(NR_STB_INCLUDE stb/stb_image.h REQUIRED)
# libstb ships the stb implementations compiled; the headers come from NR_STB_INCLUDE.
find_library(NR_STB_LIB NAMES stb REQUIRED)
if(NR_HOST_TOOLS_ONLY)
    return()
endif()

find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)

foreach(lib Recast Detour DetourCrowd DetourTileCache)
    find_library(NR_${lib}_LIB NAMES ${lib} REQUIRED)
endforeach()
add_library(nr_recast INTERFACE)
target_link_libraries(nr_recast INTERFACE ${NR_DetourTileCache_LIB} ${NR_DetourCrowd_LIB} ${NR_Detour_LIB}
                                          ${NR_Recast_LIB})

find_path(NR_TWEENY_INCLUDE tweeny/tweeny.h REQUIRED)

if(NR_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(NR_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
