# The engine's tests on WebAssembly: each run builds web/ with Emscripten in a build
# folder of its own (incrementally) and runs the GoogleTest suite under Node.js.
add_test(NAME wasm.engine_tests
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wasm/run_engine_tests.sh ${CMAKE_BINARY_DIR}/wasm)
set_tests_properties(wasm.engine_tests PROPERTIES LABELS wasm TIMEOUT 900 PROCESSORS 8)
