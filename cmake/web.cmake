# The web build's own parts (included from the top CMakeLists.txt when building with emscripten,
# the "web" and "web-node" presets; scripts/web drives both).
#
# OSTWICK_WINDOW on: the page's game in build/web: index.html (web/), ostwick.js, ostwick.wasm,
# and the assets in ostwick.data, preloaded by ostwick-data.js into the page's files (/assets);
# the .wasm and the .data also gzipped (.gz), which the page fetches.
# OSTWICK_WINDOW off: the headless game for node in build/web-node, reading and writing the
# machine's own files, run through build/web-node/ostwick with the native game's arguments.

# The C library's float functions are the game's steady ones (platform/web/SteadyLibm.cpp).
ostwick_backend(ostwick_web DIRS platform/web)
target_link_libraries(ostwick_app PUBLIC ostwick_web)

# Exceptions are WebAssembly's own (-fwasm-exceptions, cmake/emscripten.cmake): a call costs
# nothing until something throws, so every file is built with them and a throw runs the
# destructors of every frame it leaves, as native, and reaches the catch the native game's does
# (a component's routine catches its own faults). One file is the exception: the scene reader
# throws its faults without unwinding code of its own. Its one long function would otherwise hold
# some 200 handlers, which V8's optimising compiler takes about 0.04 s to compile, 5% of the
# headless run on one core; a scene that fails to load ends the game, so what its throw leaves
# behind is only memory that is never used again.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/sceneio/SceneFile.cpp APPEND PROPERTY
  COMPILE_OPTIONS -fignore-exceptions)
set(OSTWICK_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sEXIT_RUNTIME=1)
if(OSTWICK_WINDOW)
  # The page downloads the assets packed smaller (tools/assetpack: Ogg Vorbis sounds, JPEG
  # pictures), made by the packer built for this machine.
  set(OSTWICK_HOST_ASSETPACK "" CACHE FILEPATH "tools/assetpack's ostwick_assetpack, built for the build machine")
  if(NOT OSTWICK_HOST_ASSETPACK)
    message(FATAL_ERROR "The page's build needs OSTWICK_HOST_ASSETPACK (scripts/web builds and passes it)")
  endif()
  set(OSTWICK_PACKED_ASSETS ${CMAKE_BINARY_DIR}/packed-assets)
  add_custom_target(ostwick_packed_assets ALL
    COMMAND ${OSTWICK_HOST_ASSETPACK} ${CMAKE_BINARY_DIR}/assets ${OSTWICK_PACKED_ASSETS}
    BYPRODUCTS ${OSTWICK_PACKED_ASSETS}.stamp
    COMMENT "Packing the assets for the download" VERBATIM)
  # Everything the build writes into its asset folder: textures, sounds and meshes, the scenes, the
  # font's cut.
  foreach(maker ostwick_assets ostwick_scenes ostwick_korean_font)
    if(TARGET ${maker})
      add_dependencies(ostwick_packed_assets ${maker})
    endif()
  endforeach()
  # The game's frames go on once main has been left (app/WindowRun.cpp): main keeps the session
  # out of its own frame.
  target_compile_definitions(ostwick PRIVATE OSTWICK_IN_PAGE)
  target_link_options(ostwick PRIVATE ${OSTWICK_WEB_LINK} -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -lopenal -lEGL
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -sFORCE_FILESYSTEM=1 -lidbfs.js)
  # The assets, packed into ostwick.data anew whenever they may have changed (a quick copy), and
  # preloaded by ostwick-data.js into the page's file system under /assets before the game starts.
  add_custom_target(ostwick_data ALL
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      python3 /usr/share/emscripten/tools/file_packager.py ${CMAKE_BINARY_DIR}/ostwick.data
      --preload ${OSTWICK_PACKED_ASSETS}@/assets --js-output=${CMAKE_BINARY_DIR}/ostwick-data.js
    COMMAND gzip -9 -n -k -f ostwick.data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packing the assets for the page")
  add_dependencies(ostwick_data ostwick_packed_assets ostwick_scenes)
  # The code and the assets also gzipped (above for the assets), as the page fetches them and
  # inflates them itself: the download is as small from a server that compresses nothing. -n
  # keeps the bytes the same from build to build (no name, no time).
  add_custom_command(TARGET ostwick POST_BUILD
    COMMAND gzip -9 -n -k -f ostwick.wasm
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Compressing the game's code" VERBATIM)
  # The page's own files (web/) beside the game's, and its texts from the table of texts.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/texts.js
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_texts.py ${OSTWICK_TEXTS_FILE}
      ${CMAKE_BINARY_DIR}/texts.js
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_texts.py ${OSTWICK_TEXTS_FILE}
    COMMENT "Writing the page's texts" VERBATIM)
  add_custom_target(ostwick_page_texts ALL DEPENDS ${CMAKE_BINARY_DIR}/texts.js)
  add_dependencies(ostwick ostwick_page_texts)
  add_custom_target(ostwick_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
    COMMENT "Copying the page")
  # The app's icons (web/manifest.webmanifest names them), drawn by the asset generator built for
  # this machine (scripts/web passes it).
  if(NOT OSTWICK_HOST_ASSETGEN)
    message(FATAL_ERROR "The page's icons need OSTWICK_HOST_ASSETGEN, the asset generator built for this machine (scripts/web passes it)")
  endif()
  add_custom_target(ostwick_icons ALL
    COMMAND ${OSTWICK_HOST_ASSETGEN} --icons ${CMAKE_BINARY_DIR}
    COMMENT "Drawing the app's icons" VERBATIM)
  # The service worker last, as its version is the digest of every file it caches.
  add_custom_target(ostwick_service_worker ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/service_worker.py ${CMAKE_BINARY_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/cmake/sw.js.in
    COMMENT "Writing the service worker" VERBATIM)
  add_dependencies(ostwick_service_worker ostwick ostwick_data ostwick_page ostwick_page_texts ostwick_icons)
else()
  target_link_options(ostwick PRIVATE ${OSTWICK_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1)
  # Node's engine runs a function's code unoptimised first and optimises it, on threads of its
  # own, once it has run long enough. By default that is soon: in a headless run, which is over
  # within a second or two, it spends more time optimising the scene loader and everything run
  # a few times than the optimised code saves. A later start (the budget in bytes of code run)
  # leaves that to the game's steps: the perfect playthrough takes about 8% less time, a long
  # random one 7%. And it optimises on as many threads as it likes, which on a machine of few
  # cores take the game's own thread's turn: it is given one core fewer than this process may
  # use (at least one), which leaves the game a core of its own (on two cores the perfect
  # playthrough takes 5% less time). Each passed only where this node knows it.
  set(OSTWICK_NODE_FLAGS --no-experimental-fetch)
  set(OSTWICK_NODE_TASKS "")
  execute_process(COMMAND node --v8-options OUTPUT_VARIABLE node_options ERROR_QUIET)
  if(node_options MATCHES "--wasm-tiering-budget")
    list(APPEND OSTWICK_NODE_FLAGS --wasm-tiering-budget=40000000)
  endif()
  list(JOIN OSTWICK_NODE_FLAGS " " OSTWICK_NODE_FLAGS)
  if(node_options MATCHES "--wasm-num-compilation-tasks")
    set(OSTWICK_NODE_TASKS "tasks=$(( $(nproc 2>/dev/null || echo 2) - 1 ))
[ \"$tasks\" -ge 1 ] || tasks=1
")
    string(APPEND OSTWICK_NODE_FLAGS " --wasm-num-compilation-tasks=$tasks")
  endif()
  # The same command as the native executable: arguments, standard streams and exit code.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/ostwick CONTENT
"#!/bin/sh
# The headless game built for the web, under node, with the native game's arguments and exit codes.
${OSTWICK_NODE_TASKS}exec node ${OSTWICK_NODE_FLAGS} \"$(dirname \"$0\")/ostwick.js\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
