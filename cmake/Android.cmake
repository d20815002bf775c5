# The Android build's dependencies, each built for the ABI with the NDK's toolchain file and
# installed under TW_ANDROID_DEPS/<abi> (the README's "Android" section says how).
if(NOT TW_ANDROID_DEPS)
  message(FATAL_ERROR "TW_ANDROID_DEPS must name the folder of the libraries built for Android "
                      "(android/gradle.properties, twAndroidDeps)")
endif()
set(TW_ANDROID_PREFIX ${TW_ANDROID_DEPS}/${ANDROID_ABI})
if(NOT IS_DIRECTORY ${TW_ANDROID_PREFIX}/lib)
  message(FATAL_ERROR "no libraries built for ${ANDROID_ABI} in ${TW_ANDROID_PREFIX}: see the README, Android")
endif()
# The NDK's toolchain file lets find_* look only below its sysroot: the prefix joins it.
list(APPEND CMAKE_FIND_ROOT_PATH ${TW_ANDROID_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TW_ANDROID_PREFIX})
set(OPENSSL_ROOT_DIR ${TW_ANDROID_PREFIX})
set(OPENSSL_USE_STATIC_LIBS ON)
set(ENV{OPENALDIR} ${TW_ANDROID_PREFIX})
# fribidi and HarfBuzz install pkg-config files; the host's must not answer for them.
set(ENV{PKG_CONFIG_LIBDIR} ${TW_ANDROID_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# zlib is the NDK's own (libz.so is part of the platform); the rest are static libraries.
# OpenAL Soft is linked statically: its header must not ask for DLL-style imports, and it
# plays through OpenSL ES.
add_compile_definitions(AL_LIBTYPE_STATIC)
set(TW_ANDROID_SYSTEM_LIBS android log OpenSLES)
# Static builds of SDL2_image and SDL2_ttf name their targets "-static"; the game links the
# plain names, as on the desktop.
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
foreach(lib SDL2_image SDL2_ttf)
  if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
