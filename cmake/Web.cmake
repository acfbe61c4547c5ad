# The browser build (scripts/web.sh): the game's libraries and the web back-end compiled with
# emscripten, linked into kestrel-run.js and kestrel-run.wasm. The programs that make the game's
# pictures, sounds and packs at build time run natively: KESTREL_HOST_BUILD names the native build
# that holds kestrel-embed and the generated assets. libjpeg-turbo comes built for WebAssembly
# from KESTREL_JPEG_PREFIX (include/, lib/libjpeg.a).
set(KESTREL_HOST_BUILD "" CACHE PATH "Native build holding bin/kestrel-embed and assets/")
set(KESTREL_JPEG_PREFIX "" CACHE PATH "libjpeg-turbo built for WebAssembly")
if(NOT EXISTS ${KESTREL_HOST_BUILD}/bin/kestrel-embed OR NOT EXISTS ${KESTREL_HOST_BUILD}/assets/raw)
  message(FATAL_ERROR "KESTREL_HOST_BUILD must name a native build with kestrel-embed and its assets (scripts/web.sh)")
endif()
if(NOT EXISTS ${KESTREL_JPEG_PREFIX}/lib/libjpeg.a)
  message(FATAL_ERROR "KESTREL_JPEG_PREFIX must name libjpeg-turbo built for WebAssembly (scripts/web.sh)")
endif()
set(JPEG_INCLUDE_DIR ${KESTREL_JPEG_PREFIX}/include CACHE PATH "" FORCE)
set(JPEG_LIBRARY ${KESTREL_JPEG_PREFIX}/lib/libjpeg.a CACHE FILEPATH "" FORCE)

add_executable(kestrel-embed IMPORTED)
set_target_properties(kestrel-embed PROPERTIES IMPORTED_LOCATION ${KESTREL_HOST_BUILD}/bin/kestrel-embed)

# kestrel-run.js and kestrel-run.wasm, once the libraries are defined.
function(kestrel_add_web_program)
  set(page ${PROJECT_SOURCE_DIR}/src/platform/web/page)
  add_executable(kestrel-run src/web_main.cpp src/run_game.cpp)
  target_link_libraries(kestrel-run PRIVATE kestrel_game_screen kestrel_menus kestrel_sound kestrel_platform_web)
  kestrel_embed_resources(kestrel-run DIRECTORY ${KESTREL_HOST_BUILD}/assets
    DEPENDS ${KESTREL_HOST_BUILD}/assets/program-assets.stamp)
  # Asyncify lets the main loop, written for a device that never returns from it, hand control
  # back to the browser in the platform's BeginPass and carry on at the next animation frame.
  target_link_options(kestrel-run PRIVATE
    -sASYNCIFY=1
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=callMain,FS
    --pre-js ${page}/loader.js)
  set_target_properties(kestrel-run PROPERTIES SUFFIX .js LINK_DEPENDS ${page}/loader.js)
endfunction()
