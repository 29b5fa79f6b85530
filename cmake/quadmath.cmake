# The 113-bit references of the precision tests are __float128 with libquadmath: GCC's, which
# clang on x86-64 also links (tests/engine/quadmath_reference.h declares its functions where
# the header is GCC's own). HORODISK_HAVE_QUADMATH says whether this compiler has both; the
# tests that need them skip, saying why, when not. The type comes with GCC and clang on x86;
# the library is looked for where the compiler links from, which costs nothing at configure
# time (a test link would cost 0.2 s on every fresh configure, seconds with em++). Emscripten
# has no libquadmath.
if(NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  find_library(HORODISK_QUADMATH_LIBRARY quadmath HINTS ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
endif()
if(HORODISK_QUADMATH_LIBRARY)
  set(HORODISK_HAVE_QUADMATH ON)
else()
  set(HORODISK_HAVE_QUADMATH OFF)
endif()

# Gives target the macro, and the library when there is one.
function(horodisk_use_quadmath target)
  if(HORODISK_HAVE_QUADMATH)
    target_compile_definitions(${target} PRIVATE HORODISK_HAVE_QUADMATH=1)
    target_link_libraries(${target} PRIVATE ${HORODISK_QUADMATH_LIBRARY})
  else()
    target_compile_definitions(${target} PRIVATE HORODISK_HAVE_QUADMATH=0)
  endif()
endfunction()
