# The libraries the web build compiles from source (third_party/), exposed under the
# same target names the desktop build gets from the system's packages, so the rest of
# the build does not know which one it is in. Included only when building with
# emscripten.

set(ZORVAN_THIRD_PARTY ${PROJECT_SOURCE_DIR}/third_party)

# Phones download the module on their networks and the frame's cost is the GPU's: the
# whole web build, libraries included, is optimised for size.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)

# SDL2: video, events, audio and timers through the browser; no threads.
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_THREADS OFF CACHE BOOL "" FORCE)
set(SDL_PTHREADS OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "" FORCE)
add_subdirectory(${ZORVAN_THIRD_PARTY}/SDL2 ${PROJECT_BINARY_DIR}/third_party/SDL2 EXCLUDE_FROM_ALL)

# SDL2_mixer: only the channel mixer is used (the game synthesises its sounds), so
# every decoder is left out.
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_DEPS_SHARED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_CMD OFF CACHE BOOL "" FORCE)
foreach(codec FLAC MOD MP3 MIDI OPUS)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_VORBIS "" CACHE STRING "" FORCE)
set(SDL2MIXER_WAVE ON CACHE BOOL "" FORCE)
add_subdirectory(${ZORVAN_THIRD_PARTY}/SDL2_mixer ${PROJECT_BINARY_DIR}/third_party/SDL2_mixer EXCLUDE_FROM_ALL)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer)
endif()

# FreeType with no optional compression or shaping libraries.
foreach(dep ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dep} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${ZORVAN_THIRD_PARTY}/freetype ${PROJECT_BINARY_DIR}/third_party/freetype EXCLUDE_FROM_ALL)
if(NOT TARGET Freetype::Freetype)
  add_library(Freetype::Freetype ALIAS freetype)
endif()

# Bullet's collision, dynamics and linear-math libraries, each from its one-file
# amalgamation (the library ships them for exactly this kind of build).
set(ZORVAN_BULLET_SRC ${ZORVAN_THIRD_PARTY}/bullet/src)
add_library(zorvan_bullet_web STATIC
  ${ZORVAN_BULLET_SRC}/btLinearMathAll.cpp
  ${ZORVAN_BULLET_SRC}/btBulletCollisionAll.cpp
  ${ZORVAN_BULLET_SRC}/btBulletDynamicsAll.cpp)
target_include_directories(zorvan_bullet_web SYSTEM PUBLIC ${ZORVAN_BULLET_SRC})
target_compile_options(zorvan_bullet_web PRIVATE -w)
add_library(zorvan_bullet INTERFACE)
target_link_libraries(zorvan_bullet INTERFACE zorvan_bullet_web)

# Header-only libraries.
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${ZORVAN_THIRD_PARTY}/glm)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZORVAN_THIRD_PARTY}/nlohmann_json/single_include)
# stb is included as <stb/stb_image.h>: its parent folder holds only the vendored
# libraries, all of which are included by their own folder name.
include_directories(SYSTEM ${ZORVAN_THIRD_PARTY})

# OpenGL ES 3 is WebGL 2, provided by the emscripten runtime.
add_library(zorvan_gl INTERFACE)
target_link_options(zorvan_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

# The game reports bad content and bad saves by exceptions, so they must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The web toolchain's coroutine library is the experimental one (see
# engine/core/coroutine.h); its deprecation notice says nothing about this code.
add_compile_options(-Wno-deprecated-experimental-coroutine)
