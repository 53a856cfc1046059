# Packs every file under FOLDER into the zip ARCHIVE, paths relative to FOLDER, in a sorted order.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
set(partial ${ARCHIVE}.partial)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${partial} --format=zip --mtime=2000-01-01 ${files}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot pack ${FOLDER} into ${ARCHIVE}")
endif()
file(RENAME ${partial} ${ARCHIVE})
