# The engine's GoogleTest suite as one WebAssembly program for Node.js: what
# tests/CMakeLists.txt builds on Emscripten (run by tests/wasm/run_engine_tests.sh).

# GoogleTest from Debian's sources, compiled with Emscripten like everything else.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)

set(ENGINE_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/engine)
file(GLOB WASM_TEST_SUPPORT CONFIGURE_DEPENDS ${ENGINE_TEST_DIR}/support/*.cpp)
file(GLOB WASM_ENGINE_TESTS CONFIGURE_DEPENDS ${ENGINE_TEST_DIR}/*_test.cpp)
# The rasteriser's own tests too: the page's build takes its WebAssembly vector paths.
file(GLOB WASM_RASTER_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/raster/*_test.cpp)
add_executable(engine_tests ${WASM_ENGINE_TESTS} ${WASM_RASTER_TESTS} ${WASM_TEST_SUPPORT})
target_include_directories(engine_tests PRIVATE ${ENGINE_TEST_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(engine_tests PRIVATE horodisk_engine gtest gtest_main)
target_compile_definitions(engine_tests PRIVATE
  HORODISK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
# NODERAWFS: the tests' sketch files live in the host's real temporary folder.
# Synchronous start-up: this Emscripten would fetch() the .wasm, which Node.js 20
# cannot do from a file path.
# -O1 at the link leaves out wasm-opt: 1.6 s instead of 14 s per link, for 0.4 s more run time.
target_link_options(engine_tests PRIVATE
  -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 -O1)
horodisk_use_quadmath(engine_tests)
