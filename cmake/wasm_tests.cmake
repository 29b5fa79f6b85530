# The engine's tests on WebAssembly: each run builds this project with Emscripten in a build
# folder of its own (incrementally) and runs the GoogleTest suite under Node.js.
add_test(NAME wasm.engine_tests
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wasm/run_engine_tests.sh ${CMAKE_BINARY_DIR}/wasm)
set_tests_properties(wasm.engine_tests PROPERTIES LABELS wasm TIMEOUT 900 PROCESSORS 8)

# The number text as the WebAssembly build has it (exact conversions in place of the
# floating-point std::to_chars/from_chars), on the desktop too: so the same cases run
# in the sanitizer pass, which the WebAssembly build has none of.
add_executable(number_text_exact_tests
  ${CMAKE_SOURCE_DIR}/tests/engine/number_text_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/engine/section_number_test.cpp
  ${CMAKE_SOURCE_DIR}/src/sketch/section_text.cpp
  ${CMAKE_SOURCE_DIR}/src/sketch/long_spelling.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/number_text.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/number_text_exact.cpp)
target_include_directories(number_text_exact_tests PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(number_text_exact_tests PRIVATE HORODISK_STD_FLOAT_CHARCONV=0)
target_link_libraries(number_text_exact_tests PRIVATE GTest::gtest_main)
gtest_discover_tests(number_text_exact_tests TEST_PREFIX exact-number-text. DISCOVERY_TIMEOUT 60
  NO_PRETTY_VALUES)
# Labelled as engine tests and on their own. gtest_discover_tests passes its PROPERTIES on
# as a flat list, so two labels are set by a script CTest reads after the discovered tests.
set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/number_text_exact_labels.cmake)
file(WRITE ${labels_script} [[
foreach(name ${number_text_exact_tests_TESTS})
  set_tests_properties(${name} PROPERTIES LABELS "engine;exact-number-text")
endforeach()
]])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
