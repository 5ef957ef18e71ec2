# The browser build (emcmake cmake, as scripts/web runs it): the same engine, game and app
# sources, linked into build/web/index.html with sauria.js, sauria.wasm and sauria.data.
# SDL2, Bullet and Recast come from SAURIA_WEB_PREFIX, where scripts/web builds them with
# Emscripten; nlohmann_json and stb are header-only and come from Debian's /usr/include.

set(SAURIA_WEB_PREFIX "" CACHE PATH "Where scripts/web installed SDL2, Bullet and Recast for Emscripten")
if(NOT SAURIA_WEB_PREFIX OR NOT EXISTS "${SAURIA_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The web build needs the libraries scripts/web builds: run scripts/web")
endif()

# Emscripten's toolchain searches its own sysroot only; the prefix is another root.
list(APPEND CMAKE_FIND_ROOT_PATH "${SAURIA_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${SAURIA_WEB_PREFIX}")

# Emscripten's sysroot has an SDL2 config of its own, for the port it would download: not that.
find_package(SDL2 CONFIG REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH PATHS "${SAURIA_WEB_PREFIX}/lib/cmake/SDL2")
find_package(Recast REQUIRED)
set(SAURIA_WEB_BULLET_LIBS)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  find_library(SAURIA_WEB_${lib} ${lib} REQUIRED NO_DEFAULT_PATH PATHS "${SAURIA_WEB_PREFIX}/lib")
  list(APPEND SAURIA_WEB_BULLET_LIBS "${SAURIA_WEB_${lib}}")
endforeach()
add_library(sauria_web_bullet INTERFACE)
target_link_libraries(sauria_web_bullet INTERFACE ${SAURIA_WEB_BULLET_LIBS})
target_include_directories(sauria_web_bullet SYSTEM INTERFACE "${SAURIA_WEB_PREFIX}/include/bullet")

# The header-only libraries, from the build machine's Debian packages: only their own folders are
# seen, through links, so no other host header is ever found in place of Emscripten's.
find_path(SAURIA_WEB_JSON nlohmann/json.hpp REQUIRED NO_CMAKE_FIND_ROOT_PATH PATHS /usr/include)
find_path(SAURIA_WEB_STB stb_image.h REQUIRED NO_CMAKE_FIND_ROOT_PATH PATHS /usr/include/stb)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-include)
file(CREATE_LINK ${SAURIA_WEB_JSON}/nlohmann ${CMAKE_BINARY_DIR}/host-include/nlohmann SYMBOLIC)
add_library(sauria_web_headers INTERFACE)
target_include_directories(sauria_web_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-include ${SAURIA_WEB_STB})
# Debian's libstb holds the code of the stb parts the game uses; here it is built from the headers.
file(WRITE ${CMAKE_BINARY_DIR}/stb.cpp [[
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
]])
add_library(sauria_web_stb STATIC ${CMAKE_BINARY_DIR}/stb.cpp)
target_link_libraries(sauria_web_stb PRIVATE sauria_web_headers)
set_source_files_properties(${CMAKE_BINARY_DIR}/stb.cpp PROPERTIES COMPILE_OPTIONS -w)

# Exceptions are off by default under Emscripten; the game throws and catches them.
add_compile_options(-fexceptions)
# Emscripten 3.1's libc++ has coroutines under their Coroutines TS names only, which clang 14
# still takes, with this warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(sauria_engine STATIC ${ENGINE_SOURCES})
target_include_directories(sauria_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sauria_engine PUBLIC SDL2::SDL2-static sauria_web_headers sauria_web_stb sauria_web_bullet
  Recast::Recast Recast::DetourCrowd Recast::Detour)
target_compile_definitions(sauria_engine PUBLIC SAURIA_VERSION="${PROJECT_VERSION}")
include(SauriaShaders)
sauria_shaders(sauria_engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(sauria_game STATIC ${GAME_SOURCES})
target_link_libraries(sauria_game PUBLIC sauria_engine)

# The content is packed into sauria.data and mounted at /content; the page keeps the data folder
# in the browser's IndexedDB, mounted at /data before main starts.
set(SAURIA_WEB_OUT ${CMAKE_BINARY_DIR})
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_executable(sauria ${APP_SOURCES})
target_link_libraries(sauria PRIVATE sauria_game)
target_compile_definitions(sauria PRIVATE SAURIA_CONTENT_DIR="/content" SAURIA_INSTALLED_CONTENT="/content"
  SAURIA_BUG_REPORT="the Sauria team's bug tracker")
file(WRITE ${CMAKE_BINARY_DIR}/sdl2-js-helpers.json [=[["$autoResumeAudioContext", "$dynCall"]]=])
find_file(SAURIA_WEB_FONT DejaVuSans-Bold.ttf REQUIRED NO_CMAKE_FIND_ROOT_PATH PATHS /usr/share/fonts/truetype/dejavu)
set(SAURIA_WEB_SHELL ${CMAKE_SOURCE_DIR}/packaging/web/index.html)
target_link_options(sauria PRIVATE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,ccall,UTF8ToString
  # The page reads the game's state dump (its own checks, tests/web).
  -sEXPORTED_FUNCTIONS=_main,_sauria_dump
  # SDL2's browser audio calls these helpers of Emscripten's JS library, which only its port asks for.
  # (Read from a file: a '$' does not live through the shell.)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl2-js-helpers.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The UI's font where the desktop finds it (fonts-dejavu-core), unless the content has its own.
  "SHELL:--preload-file ${SAURIA_WEB_FONT}@${SAURIA_WEB_FONT}")
set_target_properties(sauria PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SAURIA_WEB_OUT}
  LINK_DEPENDS ${SAURIA_WEB_SHELL})
# The page is our own, not one Emscripten makes: it loads sauria.js, which fetches the rest.
add_custom_command(TARGET sauria POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${SAURIA_WEB_SHELL} ${SAURIA_WEB_OUT}/index.html
  VERBATIM)

# The same game for node, on the machine's own files (NODERAWFS): the headless runs, scripts and
# replays of the desktop build, e.g. node build/web/sauria-node.js --content content --replay FILE --verify
add_executable(sauria-node ${APP_SOURCES})
target_link_libraries(sauria-node PRIVATE sauria_game)
target_compile_definitions(sauria-node PRIVATE SAURIA_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
  SAURIA_INSTALLED_CONTENT="${CMAKE_SOURCE_DIR}/content" SAURIA_BUG_REPORT="the Sauria team's bug tracker")
target_link_options(sauria-node PRIVATE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -fexceptions -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl2-js-helpers.json")
set_target_properties(sauria-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SAURIA_WEB_OUT})
