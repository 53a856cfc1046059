# The content generators: programs the build runs to write the resources. They always run on the
# build machine. A native build compiles them itself; a cross build never runs its own (target)
# code, so it takes them from a build for the build machine: the executables in NR_HOST_TOOLS
# when that names a folder, else a host build of this tree made under host-tools/ in the build
# folder. Either way the resources a cross build ships are the bytes the host's generators write.
#
# A new generator joins this list, declares its executable inside `if(NR_BUILD_CONTENT_TOOLS)`,
# and writes its files through nr_content_step().
set(NR_CONTENT_TOOLS nr_soundgen nr_mesh_gen nr_sprite_gen nr_texture_gen)

set(NR_HOST_TOOLS "" CACHE PATH "Folder of content generators built for the build machine (cross builds)")

# nr_content_step(TARGET TOOL tool OUTPUT files... [ARGS args...] COMMENT text): TARGET runs
# the generator TOOL with ARGS to write OUTPUT, again whenever the tool changes. The resource
# archive waits for every such step.
function(nr_content_step target)
    cmake_parse_arguments(A "" "TOOL;COMMENT" "OUTPUT;ARGS" ${ARGN})
    if(NOT A_TOOL IN_LIST NR_CONTENT_TOOLS)
        message(FATAL_ERROR "${A_TOOL} writes resources: add it to NR_CONTENT_TOOLS in "
                            "cmake/NrContentTools.cmake so that cross builds take it from the host")
    endif()
    if(NR_BUILD_CONTENT_TOOLS)
        set(tool_file ${A_TOOL})
    else()
        set(tool_file $<TARGET_FILE:${A_TOOL}>)
    endif()
    add_custom_command(OUTPUT ${A_OUTPUT}
                       COMMAND ${A_TOOL} ${A_ARGS}
                       DEPENDS ${tool_file}
                       COMMENT "${A_COMMENT}"
                       VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${A_OUTPUT})
    if(TARGET nr_host_tools)
        add_dependencies(${target} nr_host_tools)
    endif()
    set_property(GLOBAL APPEND PROPERTY NR_CONTENT_STEPS ${target})
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
    set(NR_BUILD_CONTENT_TOOLS ON)
else()
    set(NR_BUILD_CONTENT_TOOLS OFF)
    if(NR_HOST_TOOLS)
        set(_nr_tool_dir ${NR_HOST_TOOLS})
        foreach(tool ${NR_CONTENT_TOOLS})
            if(NOT EXISTS ${_nr_tool_dir}/${tool})
                message(FATAL_ERROR "NR_HOST_TOOLS (${NR_HOST_TOOLS}) has no ${tool}: build the content "
                                    "generators for this machine there, or leave NR_HOST_TOOLS empty to "
                                    "let this build make them")
            endif()
        endforeach()
    else()
        include(ExternalProject)
        set(_nr_host_build ${CMAKE_BINARY_DIR}/host-tools)
        set(_nr_tool_dir ${_nr_host_build}/bin)
        set(_nr_tool_files ${NR_CONTENT_TOOLS})
        list(TRANSFORM _nr_tool_files PREPEND ${_nr_tool_dir}/)
        # The host build runs at every build (a no-op when nothing changed); the generated files
        # depend on the tools' files, so they are written again only when a tool changed.
        ExternalProject_Add(nr_host_tools
            SOURCE_DIR ${PROJECT_SOURCE_DIR}
            BINARY_DIR ${_nr_host_build}
            CMAKE_ARGS -DNR_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
                       -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${_nr_tool_dir} -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
            BUILD_COMMAND ${CMAKE_COMMAND} --build ${_nr_host_build} --target ${NR_CONTENT_TOOLS}
            BUILD_BYPRODUCTS ${_nr_tool_files}
            INSTALL_COMMAND ""
            BUILD_ALWAYS ON)
    endif()

    foreach(tool ${NR_CONTENT_TOOLS})
        add_executable(${tool} IMPORTED GLOBAL)
        set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${_nr_tool_dir}/${tool})
    endforeach()
endif()
