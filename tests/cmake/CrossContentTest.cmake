# A cross build takes its content generators from the host and never builds or runs its own: a
# pretend cross build (a CMAKE_SYSTEM_NAME given by hand makes CMake treat the build as a cross one)
# over a folder of stand-in generators packs exactly what they wrote, compiling nothing. Without
# one of the generators the configure stops and names it.
cmake_minimum_required(VERSION 3.25)

function(fail)
    message(FATAL_ERROR "CrossContentTest: ${ARGN}")
endfunction()

file(REMOVE_RECURSE ${WORK})
set(tools ${WORK}/tools)
file(MAKE_DIRECTORY ${tools})
# Each stand-in writes a file naming itself where the real one writes its index.
foreach(tool nr_soundgen nr_mesh_gen nr_sprite_gen nr_texture_gen)
    file(WRITE ${WORK}/${tool}
         "#!/bin/sh\nmkdir -p \"$1\" && echo ${tool} > \"$1/index.txt\" && touch \"$1/ui.png\" \"$1/ui.json\"\n")
    file(COPY ${WORK}/${tool} DESTINATION ${tools} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

function(configure build_dir result_var output_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build_dir} -G ${GENERATOR}
                            -DCMAKE_SYSTEM_NAME=Linux -DNR_HOST_TOOLS=${tools}
                            -DNR_BUILD_TESTS=OFF -DNR_BUILD_BENCH=OFF
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

configure(${WORK}/build result out)
if(NOT result EQUAL 0)
    fail("the pretend cross build did not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target nr_resource_archive --verbose
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    fail("packing the resources failed:\n${out}")
endif()
if(out MATCHES "[\n ]-o [^\n]*\\.o[\n ]" OR out MATCHES "Linking")
    fail("the cross build compiled something on its way to the resources:\n${out}")
endif()
foreach(pair sounds=nr_soundgen meshes=nr_mesh_gen sprites=nr_sprite_gen textures=nr_texture_gen)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 folder)
    list(GET pair 1 tool)
    set(index ${WORK}/build/resources/${folder}/index.txt)
    if(NOT EXISTS ${index})
        fail("${folder}/index.txt was not written")
    endif()
    file(READ ${index} written)
    if(NOT written MATCHES "^${tool}")
        fail("${folder}/index.txt was not written by the host's ${tool}: '${written}'")
    endif()
endforeach()
file(ARCHIVE_EXTRACT INPUT ${WORK}/build/resources.zip DESTINATION ${WORK}/unpacked PATTERNS meshes/index.txt)
file(READ ${WORK}/unpacked/meshes/index.txt packed)
if(NOT packed MATCHES "^nr_mesh_gen")
    fail("the archive does not hold the host's meshes index: '${packed}'")
endif()

# A folder short of one generator is refused at configure time, naming the one missing.
file(REMOVE ${tools}/nr_sprite_gen)
configure(${WORK}/short result out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")  # CMake wraps long messages anywhere
if(result EQUAL 0 OR NOT flat MATCHES "has no nr_sprite_gen")
    fail("a host tools folder without nr_sprite_gen was not refused by name:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
