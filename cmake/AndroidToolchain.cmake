# The android-arm64 preset's toolchain: the NDK's own toolchain file, found through
# ANDROID_NDK_HOME or ANDROID_NDK_ROOT. Without an NDK the configure stops here and says so. The
# ABI, API level and C++ runtime are the preset's cache variables, which the Gradle build reads too.
set(_nr_ndk "$ENV{ANDROID_NDK_HOME}")
if(NOT _nr_ndk)
    set(_nr_ndk "$ENV{ANDROID_NDK_ROOT}")
endif()
if(NOT _nr_ndk OR NOT EXISTS "${_nr_ndk}/build/cmake/android.toolchain.cmake")
    message(FATAL_ERROR
        "The android-arm64 preset needs the Android NDK (r25 or later): set ANDROID_NDK_HOME to "
        "the NDK's folder (the one holding build/cmake/android.toolchain.cmake). "
        "ANDROID_NDK_HOME is '$ENV{ANDROID_NDK_HOME}', ANDROID_NDK_ROOT is '$ENV{ANDROID_NDK_ROOT}'.")
endif()
include("${_nr_ndk}/build/cmake/android.toolchain.cmake")
