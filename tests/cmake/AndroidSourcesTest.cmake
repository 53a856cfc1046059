# Where the phone build cannot be made, its configure stops and names what is missing: without an
# NDK, the NDK; with sources for some libraries only, every variable still unset or pointing at
# the wrong folder, and none of those that are right.
cmake_minimum_required(VERSION 3.25)

function(fail)
    message(FATAL_ERROR "AndroidSourcesTest: ${ARGN}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/no-ndk)

execute_process(COMMAND ${CMAKE_COMMAND} -E env ANDROID_NDK_HOME=${WORK}/no-ndk --unset=ANDROID_NDK_ROOT
                        ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/ndk -G ${GENERATOR}
                        --toolchain ${SOURCE}/cmake/AndroidToolchain.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(result EQUAL 0 OR NOT flat MATCHES "needs the Android NDK.*set ANDROID_NDK_HOME")
    fail("a configure without an NDK did not stop naming ANDROID_NDK_HOME:\n${out}")
endif()

# Two trees are there; SDL2's is named on its own and wrong.
file(WRITE ${WORK}/sources/fmt/include/fmt/format.h "")
file(WRITE ${WORK}/sources/glm/glm/glm.hpp "")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -DANDROID=ON
                        -DNR_ANDROID_SOURCES=${WORK}/sources -DNR_SDL2_SOURCE_DIR=${WORK}/elsewhere
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(result EQUAL 0)
    fail("the configure went on with sources missing:\n${out}")
endif()
foreach(var NR_SDL2_SOURCE_DIR NR_OPENAL_SOURCE_DIR NR_BULLET_SOURCE_DIR NR_RECAST_SOURCE_DIR NR_SQLITE_SOURCE_DIR
            NR_LIBZIP_SOURCE_DIR NR_STB_SOURCE_DIR NR_MBEDTLS_SOURCE_DIR NR_CURL_SOURCE_DIR NR_JSON_SOURCE_DIR
            NR_CLI11_SOURCE_DIR NR_TWEENY_SOURCE_DIR)
    if(NOT flat MATCHES "${var}: ")
        fail("${var} is missing but not named:\n${out}")
    endif()
endforeach()
if(NOT flat MATCHES "NR_SDL2_SOURCE_DIR: the SDL2 source tree \\(holding include/SDL.h\\); now '[^']*elsewhere'")
    fail("the wrong SDL2 folder is not shown:\n${out}")
endif()
foreach(var NR_FMT_SOURCE_DIR NR_GLM_SOURCE_DIR)
    if(flat MATCHES "${var}: ")
        fail("${var} is there but named as missing:\n${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
