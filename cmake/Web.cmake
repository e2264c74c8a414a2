# The game for a phone's browser: emscripten, the libraries built to WebAssembly in
# HEARTHLY_WEB_PREFIX (scripts/web.sh builds them), the content packed with the page. No OpenSSL,
# no game server, no fuzz targets, no tests: those are the desktop build's.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HEARTHLY_WEB needs emscripten's toolchain (configure with emcmake; see scripts/web.sh)")
endif()
set(HEARTHLY_WEB_PREFIX "" CACHE PATH "Where the libraries' WebAssembly builds are installed")
set(HEARTHLY_WEB_ASSETS "" CACHE PATH "The text fonts and the pre-rendered emoji sheet")
set(HEARTHLY_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, script, wasm and data go")
foreach(needed "${HEARTHLY_WEB_PREFIX}/lib/libSDL2.a" "${HEARTHLY_WEB_ASSETS}/emoji-sheet.png")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "Missing ${needed} (scripts/web.sh makes it)")
  endif()
endforeach()

# Exceptions on: the code catches JSON and file errors.
add_compile_options(-Wall -Wextra -fexceptions)
add_link_options(-fexceptions)

set(HEARTHLY_VERSION "${PROJECT_VERSION}")
set(HEARTHLY_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")
# The packed files' places in the page's file system.
set(HEARTHLY_WEB_EMOJI_SHEET "/assets/emoji-sheet.png")
set(HEARTHLY_WEB_SAVE_DIR "/save")

add_library(hearthly_web_libs INTERFACE)
target_include_directories(hearthly_web_libs INTERFACE "${HEARTHLY_WEB_PREFIX}/include"
  "${HEARTHLY_WEB_PREFIX}/include/SDL2")
foreach(lib SDL2_ttf SDL2_image SDL2_mixer SDL2 freetype png16 z sqlite3)
  target_link_libraries(hearthly_web_libs INTERFACE "${HEARTHLY_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()

# Rules and state, as on the desktop, less the desktop's HTTP client (the browser has no sockets).
file(GLOB_RECURSE HEARTHLY_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER HEARTHLY_CORE_SOURCES EXCLUDE REGEX "/src/Platform/(Sdl|Web)/")
list(FILTER HEARTHLY_CORE_SOURCES EXCLUDE REGEX "/HttpGameServerClient\\.cpp$")
add_library(hearthly_core STATIC ${HEARTHLY_CORE_SOURCES})
target_include_directories(hearthly_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(hearthly_core PUBLIC hearthly_web_libs)
target_compile_definitions(hearthly_core PUBLIC
  HEARTHLY_VERSION="${HEARTHLY_VERSION}"
  HEARTHLY_CONTENT_DIR="${HEARTHLY_CONTENT_DIR}")

file(GLOB HEARTHLY_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/Platform/Sdl/*.cpp
  ${CMAKE_SOURCE_DIR}/src/Platform/Web/*.cpp)
add_library(hearthly_sdl STATIC ${HEARTHLY_SDL_SOURCES})
target_link_libraries(hearthly_sdl PUBLIC hearthly_core)
# The item pictures come from the pre-rendered sheet instead of the colour-emoji font.
target_compile_definitions(hearthly_sdl PRIVATE HEARTHLY_EMOJI_SHEET="${HEARTHLY_WEB_EMOJI_SHEET}")

file(GLOB HEARTHLY_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/hearthly/*.cpp)
list(FILTER HEARTHLY_APP_SOURCES EXCLUDE REGEX "/hearthly/(main|GameMain|ScratchFolder|ServerConnection)\\.cpp$")
add_executable(hearthly ${HEARTHLY_APP_SOURCES})
target_include_directories(hearthly PRIVATE ${CMAKE_SOURCE_DIR}/apps/hearthly)
target_link_libraries(hearthly PRIVATE hearthly_sdl)
target_compile_definitions(hearthly PRIVATE HEARTHLY_WEB_SAVE_DIR="${HEARTHLY_WEB_SAVE_DIR}")
set_target_properties(hearthly PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${HEARTHLY_WEB_OUT}")

# Options with '$' or many quotes go through a response file: CMake escapes them differently by version.
set(HEARTHLY_WEB_LINK_FILE "${CMAKE_BINARY_DIR}/web-link.rsp")
file(WRITE "${HEARTHLY_WEB_LINK_FILE}"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall','$ENV']\n"
  "-sEXPORTED_FUNCTIONS=['_main','_hearthly_dump','_hearthly_press','_hearthly_key','_hearthly_resize','_hearthly_hidden','_hearthly_fetched','_hearthly_server','_hearthly_audio','_malloc','_free']\n"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']\n")
target_link_options(hearthly PRIVATE
  "SHELL:@${HEARTHLY_WEB_LINK_FILE}"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sSTACK_SIZE=2MB
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createHearthly
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@${HEARTHLY_CONTENT_DIR}"
  "SHELL:--preload-file ${HEARTHLY_WEB_ASSETS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${HEARTHLY_WEB_ASSETS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${HEARTHLY_WEB_ASSETS}/emoji-sheet.png@${HEARTHLY_WEB_EMOJI_SHEET}"
  "SHELL:--preload-file ${HEARTHLY_WEB_ASSETS}/emoji-sheet.png.index@${HEARTHLY_WEB_EMOJI_SHEET}.index")
file(GLOB_RECURSE HEARTHLY_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET hearthly APPEND PROPERTY LINK_DEPENDS ${HEARTHLY_CONTENT_FILES} "${CMAKE_SOURCE_DIR}/web/pre.js"
  "${CMAKE_SOURCE_DIR}/web/library.js" "${HEARTHLY_WEB_ASSETS}/emoji-sheet.png")
