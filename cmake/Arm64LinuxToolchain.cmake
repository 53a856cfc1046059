# aarch64 Linux on Debian's cross compiler, against a sysroot of Debian's arm64 packages
# (scripts/check-arm64.sh makes one). Programs built here run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(NR_ARM64_SYSROOT "$ENV{NR_ARM64_SYSROOT}" CACHE PATH "Root of the unpacked arm64 packages")
if(NOT IS_DIRECTORY "${NR_ARM64_SYSROOT}/usr/include")
    message(FATAL_ERROR "NR_ARM64_SYSROOT ('${NR_ARM64_SYSROOT}') is no arm64 sysroot: "
                        "scripts/check-arm64.sh makes one")
endif()
set(CMAKE_SYSROOT ${NR_ARM64_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files only (set for this configure, not for the host build
# of the content generators that the build starts).
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${NR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${NR_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${NR_ARM64_SYSROOT})

# Tests and the programs they start run under qemu, which finds the arm64 libraries in the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${NR_ARM64_SYSROOT})
