# The web build's own parts (included from the top CMakeLists.txt when building with emscripten,
# the "web" and "web-node" presets; scripts/web drives both).
#
# OSTWICK_WINDOW on: the page's game in build/web: index.html (web/), ostwick.js, ostwick.wasm
# and ostwick.data, the assets preloaded into the page's file system under /assets.
# OSTWICK_WINDOW off: the headless game for node in build/web-node, reading and writing the
# machine's own files, run through build/web-node/ostwick with the native game's arguments.

# The C library's float functions are the game's steady ones (platform/web/SteadyLibm.cpp).
ostwick_backend(ostwick_web DIRS platform/web)
target_link_libraries(ostwick_app PUBLIC ostwick_web)

set(OSTWICK_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sEXIT_RUNTIME=1
  # The game keeps going after a thrown exception is caught (a bad scene file, a lost trace).
  -fexceptions)
if(OSTWICK_WINDOW)
  target_link_options(ostwick PRIVATE ${OSTWICK_WEB_LINK} -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -lopenal -lEGL
    -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets")
  # The page's own files (web/) beside the game's, and its texts from the table of texts.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/texts.js
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_texts.py ${OSTWICK_TEXTS_FILE}
      ${CMAKE_BINARY_DIR}/texts.js
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_texts.py ${OSTWICK_TEXTS_FILE}
    COMMENT "Writing the page's texts" VERBATIM)
  add_custom_target(ostwick_page_texts ALL DEPENDS ${CMAKE_BINARY_DIR}/texts.js)
  add_dependencies(ostwick ostwick_page_texts)
  add_custom_command(TARGET ostwick POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
    COMMENT "Copying the page")
else()
  target_link_options(ostwick PRIVATE ${OSTWICK_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1)
  # The same command as the native executable: arguments, standard streams and exit code.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/ostwick CONTENT
"#!/bin/sh
# The headless game built for the web, under node, with the native game's arguments and exit codes.
exec node --no-experimental-fetch \"$(dirname \"$0\")/ostwick.js\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
