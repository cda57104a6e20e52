# The mesh kit: the renderer's mesh builder and mesh file and what they stand on (the maths and
# the asset reader), free of any graphics API, and the game's texts (the signs are drawn with
# them). The game's platform library is built over it, and
# the asset generator links it to build its figures with the same code as the game's built-in
# shapes, in the format the game reads. Included by the game's CMakeLists.txt and by the asset
# generator's (which also builds on its own); the first to include it makes the library.
if(NOT TARGET ostwick_meshkit)
  get_filename_component(_ostwick_meshkit_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(OSTWICK_MESHKIT_SOURCES
    ${_ostwick_meshkit_root}/platform/scene/AssetReader.cpp
    ${_ostwick_meshkit_root}/platform/scene/Files.cpp
    ${_ostwick_meshkit_root}/platform/scene/Math.cpp
    ${_ostwick_meshkit_root}/platform/scene/SteadyMath.cpp
    ${_ostwick_meshkit_root}/platform/scene/Texts.cpp
    ${_ostwick_meshkit_root}/platform/render/Matrix.cpp
    ${_ostwick_meshkit_root}/platform/render/MeshData.cpp
    ${_ostwick_meshkit_root}/platform/render/MeshFile.cpp)
  add_library(ostwick_meshkit STATIC ${OSTWICK_MESHKIT_SOURCES})
  target_include_directories(ostwick_meshkit PUBLIC ${_ostwick_meshkit_root})
  target_compile_features(ostwick_meshkit PUBLIC cxx_std_20)
  if(DEFINED OSTWICK_WARNINGS)
    target_compile_options(ostwick_meshkit PRIVATE ${OSTWICK_WARNINGS})
  else()
    target_compile_options(ostwick_meshkit PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
endif()
