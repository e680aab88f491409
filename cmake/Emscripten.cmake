# The browser build's setup, included by the top level before any folder is added (configured
# with emscripten's emcmake: emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release):
# the Qt-free libraries, the site and the tests that run in WebAssembly under node; no Qt,
# sanitizers, hardening or packaging there.

# The JSON library is header-only. Its Debian package lies under /usr/include, which must not be
# on the include path (the host's C headers would take the place of emscripten's own), so its
# folder is copied into the build tree.
find_path(TIMER555_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
file(COPY ${TIMER555_NLOHMANN_INCLUDE}/nlohmann DESTINATION ${PROJECT_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${PROJECT_BINARY_DIR}/host-include)

# Debian's node is not the one emscripten's own scripts expect at link time: they find their
# modules (acorn) through NODE_PATH.
set(TIMER555_NODE_MODULES /usr/share/nodejs CACHE PATH "Where emscripten's link step finds acorn")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TIMER555_NODE_MODULES})

# The tests run under node itself: test discovery and ctest start each test program as
# `node program.js`.
find_program(TIMER555_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TIMER555_NODE})

# Programs run under node read their WebAssembly from the file beside them, compiled at once
# (node 20's loader would try fetch() on the file path otherwise), and grow their memory.
set(TIMER555_NODE_LINK_OPTIONS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                               -sALLOW_MEMORY_GROWTH=1)

# WebAssembly's 128-bit vectors, which every current browser runs: the fills and the conversion of
# the images to the page's bytes take four pixels at a step.
add_compile_options(-msimd128)

if(TIMER555_BUILD_TESTS)
  # GoogleTest from the sources of Debian's libgtest-dev, built for WebAssembly; without threads,
  # which the programs here do not start.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(TIMER555_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
  add_subdirectory(${TIMER555_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

