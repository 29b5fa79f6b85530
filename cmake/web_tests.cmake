# The browser front end's tests (label "web", plain pass only): the page built with
# Emscripten in ${CMAKE_BINARY_DIR}/web (incrementally, by the fixture web.setup, which
# also runs `npm ci` for playwright-core when needed) and driven in the chromium found on
# PATH (or HORODISK_CHROMIUM) by the Node.js scripts tests/web/<name>.test.mjs, one test
# web.<name> each. Included from tests/CMakeLists.txt, so only with HORODISK_TESTS.

# The desktop side of the cross-front-end check: plays a session's steps in Form1,
# offscreen, and writes the log and the sketch files it saved.
add_executable(web_session_player ${CMAKE_SOURCE_DIR}/tests/web/desktop/session_player.cpp)
target_link_libraries(web_session_player PRIVATE horodisk_window Qt6::Test)
target_include_directories(web_session_player PRIVATE ${CMAKE_SOURCE_DIR}/tests)

set(WEB_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/web)
set(WEB_SITE_BUILD ${CMAKE_BINARY_DIR}/web)
add_test(NAME web.setup COMMAND bash ${WEB_TEST_DIR}/setup.sh ${WEB_SITE_BUILD})
set_tests_properties(web.setup PROPERTIES LABELS web TIMEOUT 900 PROCESSORS 8
  FIXTURES_SETUP web_site)

file(GLOB WEB_TESTS CONFIGURE_DEPENDS ${WEB_TEST_DIR}/*.test.mjs)
foreach(script ${WEB_TESTS})
  get_filename_component(file ${script} NAME)
  string(REGEX REPLACE "\\.test\\.mjs$" "" name ${file})
  add_test(NAME web.${name}
    COMMAND node ${script} --site ${WEB_SITE_BUILD}/site
            --player $<TARGET_FILE:web_session_player>
            --full-sketch $<TARGET_FILE:web_full_sketch>
            --work ${CMAKE_CURRENT_BINARY_DIR}/web/${name})
  set_tests_properties(web.${name} PROPERTIES LABELS web TIMEOUT 600
    FIXTURES_REQUIRED web_site
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/xdg-runtime;LANG=C.UTF-8")
endforeach()

# The browser benchmarks' full sketch file and hover spots (tests/bench/web/run.sh), from
# the desktop benchmarks' own full sketch. Not a test; built with everything, so that it
# keeps building.
add_executable(web_full_sketch
  ${CMAKE_SOURCE_DIR}/tests/bench/web/make_full_sketch.cpp
  ${CMAKE_SOURCE_DIR}/tests/bench/full_sketch.cpp)
target_include_directories(web_full_sketch PRIVATE ${CMAKE_SOURCE_DIR}/tests/bench)
target_link_libraries(web_full_sketch PRIVATE engine_test_support)

# The module's API under Node.js, without a browser.
add_test(NAME web.module_api
  COMMAND node ${WEB_TEST_DIR}/module/module_api.mjs ${WEB_SITE_BUILD}/site/horodisk.mjs
          ${WEB_TEST_DIR}/module/flow.txt)
set_tests_properties(web.module_api PROPERTIES LABELS web TIMEOUT 120 FIXTURES_REQUIRED web_site)
