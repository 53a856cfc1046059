# The phone build's libraries, built here from their source trees for the NDK's toolchain, under
# the same target names the desktop's Debian packages give (see NrDeps.cmake).
#
# Each tree is named by a variable (-D on the command line or in the environment). Unset ones
# default to a folder of that name under NR_ANDROID_SOURCES, when that is given. Anything missing
# stops the configure with every missing variable named at once.
#
#   variable                      source tree                         the folder must hold
set(_nr_android_sources
    "NR_SDL2_SOURCE_DIR           SDL2                                include/SDL.h"
    "NR_OPENAL_SOURCE_DIR         openal-soft                         include/AL/al.h"
    "NR_BULLET_SOURCE_DIR         bullet3                             src/btBulletDynamicsCommon.h"
    "NR_RECAST_SOURCE_DIR         recastnavigation                    Detour/Include/DetourNavMesh.h"
    "NR_SQLITE_SOURCE_DIR         sqlite-amalgamation                 sqlite3.c"
    "NR_FMT_SOURCE_DIR            fmt                                 include/fmt/format.h"
    "NR_LIBZIP_SOURCE_DIR         libzip                              lib/zip.h"
    "NR_STB_SOURCE_DIR            stb                                 stb_vorbis.c"
    "NR_MBEDTLS_SOURCE_DIR        mbedtls                             include/mbedtls/ssl.h"
    "NR_CURL_SOURCE_DIR           curl                                include/curl/curl.h"
    "NR_JSON_SOURCE_DIR           json                                single_include/nlohmann/json.hpp"
    "NR_GLM_SOURCE_DIR            glm                                 glm/glm.hpp"
    "NR_CLI11_SOURCE_DIR          CLI11                               include/CLI/CLI.hpp"
    "NR_TWEENY_SOURCE_DIR         tweeny                              include/tweeny.h")

set(NR_ANDROID_SOURCES "$ENV{NR_ANDROID_SOURCES}" CACHE PATH "Folder holding the libraries' source trees")
set(_nr_missing "")
foreach(row ${_nr_android_sources})
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 var)
    list(GET row 1 folder)
    list(GET row 2 marker)
    if(NOT ${var} AND DEFINED ENV{${var}})
        set(${var} "$ENV{${var}}")
    endif()
    if(NOT ${var} AND NR_ANDROID_SOURCES)
        set(${var} "${NR_ANDROID_SOURCES}/${folder}")
    endif()
    set(${var} "${${var}}" CACHE PATH "The ${folder} source tree for the Android build")
    if(NOT EXISTS "${${var}}/${marker}")
        string(APPEND _nr_missing "\n  ${var}: the ${folder} source tree (holding ${marker}); now '${${var}}'")
    endif()
endforeach()
if(_nr_missing)
    message(FATAL_ERROR "The Android build builds its libraries from their sources. Set each of these "
                        "(or NR_ANDROID_SOURCES to a folder holding them all under these names):${_nr_missing}")
endif()

# Each tree's own build, with its programs, tests and installation switched off.
function(nr_android_subproject dir)
    foreach(setting ${ARGN})
        string(REPLACE "=" ";" setting ${setting})
        list(GET setting 0 name)
        list(GET setting 1 value)
        set(${name} ${value} CACHE INTERNAL "")
    endforeach()
    get_filename_component(name ${dir} NAME)
    add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/deps/${name} EXCLUDE_FROM_ALL)
endfunction()
set(BUILD_SHARED_LIBS OFF CACHE INTERNAL "")
# The static libraries, the tree's and these, all end up in the shared libmain.so.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(BUILD_TESTING OFF CACHE INTERNAL "")

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)  # the NDK's
find_library(NR_GLES3_LIB GLESv3 REQUIRED)
find_library(NR_EGL_LIB EGL REQUIRED)
find_library(NR_LOG_LIB log REQUIRED)
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::GLESV2 PROPERTIES INTERFACE_LINK_LIBRARIES ${NR_GLES3_LIB})
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES ${NR_EGL_LIB})

# SDL2 as a shared library: SDL's Java activity loads libSDL2.so before the game's libmain.so.
nr_android_subproject(${NR_SDL2_SOURCE_DIR} SDL_SHARED=ON SDL_STATIC=OFF SDL_TEST=OFF)
if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 ALIAS SDL2)
endif()

nr_android_subproject(${NR_OPENAL_SOURCE_DIR} LIBTYPE=STATIC ALSOFT_UTILS=OFF ALSOFT_EXAMPLES=OFF
                      ALSOFT_TESTS=OFF ALSOFT_INSTALL=OFF ALSOFT_INSTALL_CONFIG=OFF ALSOFT_INSTALL_HRTF_DATA=OFF
                      ALSOFT_INSTALL_AMBDEC_PRESETS=OFF ALSOFT_INSTALL_EXAMPLES=OFF ALSOFT_INSTALL_UTILS=OFF)
if(NOT TARGET OpenAL::OpenAL)
    add_library(OpenAL::OpenAL ALIAS OpenAL)
endif()

nr_android_subproject(${NR_BULLET_SOURCE_DIR} BUILD_BULLET2_DEMOS=OFF BUILD_CPU_DEMOS=OFF BUILD_OPENGL3_DEMOS=OFF
                      BUILD_EXTRAS=OFF BUILD_UNIT_TESTS=OFF BUILD_PYBULLET=OFF BUILD_BULLET3=OFF
                      INSTALL_LIBS=OFF USE_GRAPHICAL_BENCHMARK=OFF USE_DOUBLE_PRECISION=OFF)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${NR_BULLET_SOURCE_DIR}/src
    INTERFACE_LINK_LIBRARIES "BulletDynamics;BulletCollision;LinearMath")

# Detour's headers are included as <recastnavigation/...>, as Debian installs them.
nr_android_subproject(${NR_RECAST_SOURCE_DIR} RECASTNAVIGATION_DEMO=OFF RECASTNAVIGATION_TESTS=OFF
                      RECASTNAVIGATION_EXAMPLES=OFF)
set(_nr_recast_include ${CMAKE_BINARY_DIR}/deps/include/recastnavigation)
file(MAKE_DIRECTORY ${_nr_recast_include})
foreach(part Recast Detour DetourCrowd DetourTileCache)
    file(GLOB headers ${NR_RECAST_SOURCE_DIR}/${part}/Include/*.h)
    file(COPY ${headers} DESTINATION ${_nr_recast_include})
endforeach()
add_library(nr_recast INTERFACE)
target_include_directories(nr_recast INTERFACE ${CMAKE_BINARY_DIR}/deps/include)
target_link_libraries(nr_recast INTERFACE DetourTileCache DetourCrowd Detour Recast)

add_library(nr_sqlite3 STATIC ${NR_SQLITE_SOURCE_DIR}/sqlite3.c)
target_include_directories(nr_sqlite3 PUBLIC ${NR_SQLITE_SOURCE_DIR})
target_compile_definitions(nr_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS nr_sqlite3)

nr_android_subproject(${NR_FMT_SOURCE_DIR} FMT_DOC=OFF FMT_TEST=OFF FMT_INSTALL=OFF)

nr_android_subproject(${NR_LIBZIP_SOURCE_DIR} BUILD_TOOLS=OFF BUILD_REGRESS=OFF BUILD_EXAMPLES=OFF BUILD_DOC=OFF
                      ENABLE_BZIP2=OFF ENABLE_LZMA=OFF ENABLE_ZSTD=OFF ENABLE_GNUTLS=OFF ENABLE_OPENSSL=OFF
                      ENABLE_MBEDTLS=OFF ENABLE_COMMONCRYPTO=OFF ENABLE_WINDOWS_CRYPTO=OFF)
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::LIBZIP PROPERTIES INTERFACE_LINK_LIBRARIES zip)

# libcurl on mbedTLS (the smallest of the TLS libraries curl takes), HTTP and HTTPS only, with no
# CA store of its own: the game hands it the bundle shipped in the resources.
nr_android_subproject(${NR_MBEDTLS_SOURCE_DIR} ENABLE_PROGRAMS=OFF ENABLE_TESTING=OFF
                      USE_SHARED_MBEDTLS_LIBRARY=OFF MBEDTLS_FATAL_WARNINGS=OFF)
set(MBEDTLS_INCLUDE_DIRS ${NR_MBEDTLS_SOURCE_DIR}/include CACHE INTERNAL "")
set(MBEDTLS_LIBRARY mbedtls CACHE INTERNAL "")
set(MBEDX509_LIBRARY mbedx509 CACHE INTERNAL "")
set(MBEDCRYPTO_LIBRARY mbedcrypto CACHE INTERNAL "")
nr_android_subproject(${NR_CURL_SOURCE_DIR} BUILD_CURL_EXE=OFF CURL_USE_OPENSSL=OFF CURL_USE_MBEDTLS=ON
                      HTTP_ONLY=ON CURL_CA_BUNDLE=none CURL_CA_PATH=none CURL_USE_LIBSSH2=OFF
                      CURL_USE_LIBPSL=OFF USE_LIBIDN2=OFF USE_NGHTTP2=OFF CURL_BROTLI=OFF CURL_ZSTD=OFF
                      ENABLE_MANUAL=OFF CURL_DISABLE_INSTALL=ON)
if(NOT TARGET CURL::libcurl)
    add_library(CURL::libcurl ALIAS libcurl)
endif()

# Header-only libraries.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${NR_JSON_SOURCE_DIR}/single_include)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${NR_GLM_SOURCE_DIR})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${NR_CLI11_SOURCE_DIR}/include)

# stb and tweeny are included as <stb/...> and <tweeny/...>, as Debian installs them; stb's
# Vorbis decoder (the audio codec) is compiled once into a library of its own.
set(_nr_header_root ${CMAKE_BINARY_DIR}/deps/include)
file(MAKE_DIRECTORY ${_nr_header_root}/stb ${_nr_header_root}/tweeny)
file(GLOB stb_headers ${NR_STB_SOURCE_DIR}/stb_*.h)
file(COPY ${stb_headers} DESTINATION ${_nr_header_root}/stb)
file(WRITE ${_nr_header_root}/stb/stb_vorbis.h
     "#pragma once\n#define STB_VORBIS_HEADER_ONLY\n#include \"${NR_STB_SOURCE_DIR}/stb_vorbis.c\"\n")
file(GLOB tweeny_headers ${NR_TWEENY_SOURCE_DIR}/include/*)
file(COPY ${tweeny_headers} DESTINATION ${_nr_header_root}/tweeny)
set(NR_STB_INCLUDE ${_nr_header_root})
set(NR_TWEENY_INCLUDE ${_nr_header_root})
add_library(nr_stb STATIC ${NR_STB_SOURCE_DIR}/stb_vorbis.c)
target_compile_options(nr_stb PRIVATE -w)
set(NR_STB_LIB nr_stb)
