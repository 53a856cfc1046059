# The resources are packed into an archive in a folder that does not exist yet (the phone build
# has it written into its assets folder): the folder is made, and the archive holds every file with
# its path under the resource root and its bytes.
cmake_minimum_required(VERSION 3.25)

function(fail)
    message(FATAL_ERROR "PackArchiveTest: ${ARGN}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/resources/index.txt "meshes/index.txt\n")
file(WRITE ${WORK}/resources/meshes/index.txt "crate.mesh\n")
file(WRITE ${WORK}/resources/meshes/crate.mesh "mesh bytes")
set(archive ${WORK}/assets/debug/resources.zip)

execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${WORK}/resources -DARCHIVE=${archive} -P ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT EXISTS ${archive})
    fail("packing into a new folder failed:\n${out}")
endif()
if(EXISTS ${archive}.partial)
    fail("the partial archive was left behind")
endif()

file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/unpacked)
file(GLOB_RECURSE unpacked LIST_DIRECTORIES false RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT unpacked)
if(NOT unpacked STREQUAL "index.txt;meshes/crate.mesh;meshes/index.txt")
    fail("the archive holds '${unpacked}'")
endif()
file(READ ${WORK}/unpacked/meshes/crate.mesh bytes)
if(NOT bytes STREQUAL "mesh bytes")
    fail("a file's bytes changed in the archive: '${bytes}'")
endif()
file(REMOVE_RECURSE ${WORK})
