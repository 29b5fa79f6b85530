# The 113-bit references of the precision tests are __float128 with libquadmath: GCC's, which
# clang on x86-64 also links (tests/engine/quadmath_reference.h declares its functions where
# the header is GCC's own); Emscripten has no libquadmath. HORODISK_HAVE_QUADMATH says
# whether this compiler has them (the tests that need them skip, saying why, when not).
if(EMSCRIPTEN)
  # Emscripten has no libquadmath; asking em++ would cost a test link of several seconds.
  set(HORODISK_HAVE_QUADMATH "" CACHE INTERNAL "__float128 with libquadmath")
else()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LIBRARIES quadmath)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("
#include \"${CMAKE_SOURCE_DIR}/tests/engine/quadmath_reference.h\"
int main() { __float128 x = 2; return sqrtq(x) > 1 ? 0 : 1; }
" HORODISK_HAVE_QUADMATH)
  unset(CMAKE_REQUIRED_LIBRARIES)
  unset(CMAKE_REQUIRED_QUIET)
endif()

# Gives target the macro, and the library when there is one.
function(horodisk_use_quadmath target)
  if(HORODISK_HAVE_QUADMATH)
    target_compile_definitions(${target} PRIVATE HORODISK_HAVE_QUADMATH=1)
    target_link_libraries(${target} PRIVATE quadmath)
  else()
    target_compile_definitions(${target} PRIVATE HORODISK_HAVE_QUADMATH=0)
  endif()
endfunction()
