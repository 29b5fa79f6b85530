#pragma once
// The 113-bit reference arithmetic of the precision tests: __float128 with libquadmath.
// GCC keeps <quadmath.h> in its own include folder, which clang does not search; clang on
// x86-64 has the type and links the same library, so for it the functions the tests use are
// declared here, as the library's C interface has them. CMake looks for the library
// (HORODISK_HAVE_QUADMATH); Emscripten has none.
#if __has_include(<quadmath.h>)
#include <quadmath.h>
#else
extern "C" {
__float128 acosq(__float128);
__float128 acoshq(__float128);
__float128 asinq(__float128);
__float128 asinhq(__float128);
__float128 atanq(__float128);
__float128 atan2q(__float128, __float128);
__float128 atanhq(__float128);
__float128 cosq(__float128);
__float128 coshq(__float128);
__float128 expq(__float128);
__float128 fabsq(__float128);
__float128 fmaxq(__float128, __float128);
__float128 fminq(__float128, __float128);
__float128 frexpq(__float128, int*);
__float128 hypotq(__float128, __float128);
__float128 ldexpq(__float128, int);
__float128 logq(__float128);
__float128 sinq(__float128);
__float128 sinhq(__float128);
__float128 sqrtq(__float128);
__float128 tanhq(__float128);
}
#endif
