# Cross-building for 64-bit ARM Linux with Debian's GCC cross compiler and the target's
# libraries installed side by side (dpkg --add-architecture arm64; scripts/test-arm64 does it).
# Programs built here (the asset generator, the tests) run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers that are the same for every machine stay in /usr/include; libraries and their
# package files come only from the target's folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Bullet is not Debian's arm64 build, whose multiply-adds are fused, but ours from the same
# source without (scripts/build-bullet; the arm64 preset names its folder), so that the bodies
# land on the same floats as on x86-64. Its bullet.pc is found first. The checks CMake compiles
# read this file again in the same process, so they are given the folder too: otherwise they
# would set the search path back.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTWICK_BULLET_DIR)
if(OSTWICK_BULLET_DIR)
  if(NOT EXISTS "${OSTWICK_BULLET_DIR}/lib/pkgconfig/bullet.pc")
    message(FATAL_ERROR "No Bullet built in ${OSTWICK_BULLET_DIR}: run "
      "scripts/build-bullet ${OSTWICK_BULLET_DIR} cmake/aarch64-linux-gnu.cmake "
      "(scripts/test-arm64 does)")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${OSTWICK_BULLET_DIR}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
