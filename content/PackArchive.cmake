# Packs every file under FOLDER into the zip ARCHIVE, paths relative to FOLDER, in a sorted order.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
# The archive may go to a folder of its own (the phone build's assets folder), made here.
get_filename_component(archive_dir ${ARCHIVE} DIRECTORY)
file(MAKE_DIRECTORY ${archive_dir})
set(partial ${ARCHIVE}.partial)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${partial} --format=zip --mtime=2000-01-01 ${files}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot pack ${FOLDER} into ${ARCHIVE}")
endif()
file(RENAME ${partial} ${ARCHIVE})
