#pragma once

// The elementary functions whose results are stored in sketch files and written to the
// log. The C libraries of the desktop and of the WebAssembly build round these
// differently in the last bit; these are computed here from +, -, *, / and sqrt alone
// (compiled without contraction into fused multiply-adds), so that every target gets
// the same bits. Each result is within one unit in the last place of the true value,
// for every double argument, with the usual values at zeros, infinities and NaN.
// sin and cos reduce arguments below 1e6 by a fast three-part pi/2 and larger ones
// exactly but more slowly.
namespace horodisk::pmath {

double sin(double x);
double cos(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);
double exp(double x);
double log(double x);
double tanh(double x);
double atanh(double x);
double asinh(double x);
double hypot(double x, double y);

}  // namespace horodisk::pmath
