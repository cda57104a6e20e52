# Building for the browser (and for node) with Debian's emscripten. SDL2, Bullet and Dear ImGui
# are built from Debian's sources into build/web-deps by scripts/web, with the headers the game
# takes from Debian's -dev packages (fmt, nlohmann/json, stb) copied into a folder of their own:
# the host's /usr/include, glibc's headers, never reaches this build.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(_ostwick_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(OSTWICK_WEB_DEPS "${_ostwick_root}/build/web-deps")
if(NOT EXISTS "${OSTWICK_WEB_DEPS}/prefix/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "No web libraries in ${OSTWICK_WEB_DEPS}: run scripts/web")
endif()

# pkg-config answers from the web libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${OSTWICK_WEB_DEPS}/prefix/lib/pkgconfig:${OSTWICK_WEB_DEPS}/bullet/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Config packages (fmt, nlohmann_json) and find_path/find_library look in the web prefix too.
list(APPEND CMAKE_FIND_ROOT_PATH "${OSTWICK_WEB_DEPS}/prefix")
# The libraries named by absolute paths in the package files are found where they are (only
# static archives count here, so no library of the host's can match).
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(fmt_DIR "${OSTWICK_WEB_DEPS}/prefix/lib/cmake/fmt")
set(nlohmann_json_DIR "${OSTWICK_WEB_DEPS}/prefix/lib/cmake/nlohmann_json")

# The C++ library here is libc++ 13: <coroutine> and std::bit_cast come from cmake/web/include,
# which maps clang's coroutine types into std and adds bit_cast beside the real <bit>.
# Exceptions are WebAssembly's own (node and every browser with WebGL 2 run them): the top
# CMakeLists.txt gives their flags.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${_ostwick_root}/cmake/web/include -Wno-deprecated-experimental-coroutine -flto")
set(CMAKE_C_FLAGS_INIT "-flto")
# The game and Bullet (scripts/build-bullet) are optimised as one at the link: under node the
# headless run is some 7% faster, and the code smaller.
# (The libraries named bare, as stb is, are found there too.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-flto -L${OSTWICK_WEB_DEPS}/prefix/lib")
