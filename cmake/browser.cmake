# The browser front end (src/web) over the engine, built with Emscripten only: the ES module
# horodisk.mjs (+ horodisk.wasm) that the page imports, and the site folder around it.
set(HORODISK_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# WebAssembly's vectors (every browser the page runs in has them, and Node.js 20 for the
# engine's tests): the rasteriser takes its vector path, as on the desktop. They change no
# result: each lane rounds as the scalar operation does, and nothing is contracted.
set(HORODISK_WASM_CODE_FLAGS -msimd128)
# The shipped module is optimised across the layers' libraries as one program (the maths of
# platform/ inlined into the view's loops). Not for the engine's test build, whose link stays
# quick.
if(NOT HORODISK_TESTS)
  list(APPEND HORODISK_WASM_CODE_FLAGS -flto)
endif()
foreach(layer ${HORODISK_ENGINE_LAYERS})
  target_compile_options(horodisk_${layer} PRIVATE ${HORODISK_WASM_CODE_FLAGS})
endforeach()
file(GLOB WEB_FRONT_END_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
add_executable(horodisk ${WEB_FRONT_END_SOURCES})
target_link_libraries(horodisk PRIVATE horodisk_engine)
target_compile_options(horodisk PRIVATE ${HORODISK_WASM_CODE_FLAGS})
set_target_properties(horodisk PROPERTIES SUFFIX .mjs RUNTIME_OUTPUT_DIRECTORY ${HORODISK_SITE_DIR})
target_link_options(horodisk PRIVATE
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createHorodisk -lembind -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=FS -sENVIRONMENT=web
  ${HORODISK_WASM_CODE_FLAGS})

# The site folder: every file of web/page (folders kept), the module, and the help document.
# The page's files are copied at every build (they are few and small), so that one that
# changed or came new is always there; until the page has an index.html a placeholder stands in.
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/web/page)
file(GLOB_RECURSE WEB_PAGE_FILES CONFIGURE_DEPENDS RELATIVE ${WEB_PAGE_DIR} ${WEB_PAGE_DIR}/*)
set(SITE_COMMANDS "")
if(NOT "index.html" IN_LIST WEB_PAGE_FILES)
  set(placeholder ${CMAKE_BINARY_DIR}/placeholder/index.html)
  file(WRITE ${placeholder}
    "<!doctype html><meta charset=\"utf-8\"><title>Horodisk</title>\n"
    "<p>The page (web/page/index.html) is not written yet.</p>\n")
  list(APPEND SITE_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${placeholder} ${HORODISK_SITE_DIR}/)
endif()
if(WEB_PAGE_FILES)
  list(APPEND SITE_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_directory ${WEB_PAGE_DIR} ${HORODISK_SITE_DIR})
endif()
add_custom_target(site ALL
  ${SITE_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/horodisk.html
    ${HORODISK_SITE_DIR}/help/horodisk.html
  COMMENT "Site folder ${HORODISK_SITE_DIR}"
  VERBATIM)
add_dependencies(site horodisk)
