# Compiler settings shared by every target of the project.
add_library(nr_options INTERFACE)
target_compile_options(nr_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor)
target_include_directories(nr_options INTERFACE ${PROJECT_SOURCE_DIR})
if(NR_SANITIZE)
    target_compile_options(nr_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(nr_options INTERFACE -fsanitize=address,undefined)
endif()
