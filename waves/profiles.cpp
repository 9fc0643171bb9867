/*
 * Computes the built-in waves as plain functions of a position x in length units. Nothing is kept
 * between calls; formulas that scale with c divide by waveScale.c, directly or through quarterK,
 * so c must not be zero. The wave table lists the periods separately, so changing a formula here
 * may call for a new period there.
 */
#include "waves/profiles.h"

#include <cmath>
#include <numbers>

#include "waves/wave_scale.h"

namespace {

constexpr double PI = std::numbers::pi;

// k = pi / (2c) of the profiles built on a quarter of 4c.
inline double quarterK() {
  return PI / (2 * waveScale.c);
}

}  // namespace

// Folds |z| into 0..4, then rises by 4r - 4 and falls by 12 - 4r, the two meeting at 4 when r is
// 2. For z = -5, r is 1 and the result 0.
double tri(double z) {
  const double a = std::fabs(z);
  const double r = a - 4 * std::trunc(a / 4);
  return r < 2 ? 4 * r - 4 : 12 - 4 * r;
}

double zeroProfile(double) {
  return 0;
}

double profile0(double x) {
  return 4 * std::sin(PI * x);
}
double profile1(double x) {
  return 4 * std::cos(PI * x / waveScale.c);
}
double profile2(double x) {
  return tri(x);
}
double profile3(double x) {
  return tri(2 * x / waveScale.c);
}
double profile4(double x) {
  return 3 * std::cos(x) + 2 * std::cos(2 * x) + std::cos(3 * x);
}
double profile5(double x) {
  return 3 * std::cos(tri(2.5 * x / waveScale.c));
}
double profile6(double x) {
  return std::exp(std::cos(x / 2) + std::cos(5 * x / 2));
}
double profile7(double x) {
  return std::cos(x) + std::cos(2 * x) + std::cos(3 * x) + std::cos(4 * x);
}

double profile8(double x) {
  // floor keeps r non-negative for negative x: x = -4.5 gives r = 5.5, on the falling edge, and 24
  // - 22 = 2.
  const double r = x - 10 * std::floor(x / 10);
  if (r <= 1) return 4 * r;
  if (r < 5) return 4;
  if (r < 6) return 24 - 4 * r;
  return 0;
}

double profile9(double x) {
  const double r = x - 8 * std::floor(x / 8);
  // The cutoff is pi / 3, where the first arch of sin(3r) returns to zero, so the pulse ends
  // without a jump.
  return r < 1.0471975511965976 ? 4 * std::sin(3 * r) : 0;
}

double profile10(double x) {
  return 3 * std::sin(x);
}
double profile11(double x) {
  return 4 * std::cos(PI * x / waveScale.c);
}
// cos(kx) repeats every 4c and cos(4kx) every c, so the sum repeats every 4c, 20 units at c = 5.
double profile12(double x) {
  const double k = quarterK();
  return 2 * std::cos(k * x) + std::cos(4 * k * x);
}
double profile13(double x) {
  const double k = quarterK();
  return 2 * std::cos(k * x) - std::cos(4 * k * x) + std::cos(7 * k * x);
}
double profile14(double x) {
  return 4 * std::cos(PI * x / waveScale.c) + std::cos(2 * PI * x / waveScale.c);
}
double profile15(double x) {
  return 4 * std::cos(PI * x / waveScale.c) + 0.125 * std::cos(2 * PI * x);
}
double profile16(double x) {
  return 4 * std::cos(PI * x / waveScale.c) - std::cos(PI * x);
}
double profile17(double x) {
  return -2 * std::cos(PI * x / 2) - std::cos(PI * x / 3);
}
double profile18(double x) {
  return 4 * std::cos(PI * x / 2);
}
double profile19(double x) {
  return 2 * std::cos(PI * x) - std::cos(PI * x / 5);
}
double profile20(double x) {
  return 3 * std::cos(PI * x);
}
double profile21(double x) {
  return 2 * std::cos(PI * x) - std::cos(2 * PI * x);
}
double profile22(double x) {
  return 2 * std::cos(PI * x) - std::sin(PI * x / 5);
}
double profile23(double x) {
  return std::sin(4 * PI * x / waveScale.c) + 4 * std::cos(PI * x / waveScale.c);
}

double companion10(double x) {
  return 6 * std::cos(x / 2);
}
double companion11(double x) {
  return 4 * std::sin(PI * x / waveScale.c);
}
double companion12(double x) {
  const double k = quarterK();
  return 2 * std::sin(k * x) - std::sin(4 * k * x);
}
double companion13(double x) {
  const double k = quarterK();
  return -2 * std::sin(k * x) + std::sin(4 * k * x) + std::sin(7 * k * x);
}
double companion14(double x) {
  return -4 * std::sin(PI * x / waveScale.c);
}
double companion15(double x) {
  return 2 * std::sin(PI * x / waveScale.c) + 0.125 * std::sin(2 * PI * x);
}
double companion16(double x) {
  return std::sin(PI * x);
}
double companion17(double x) {
  return 3 * std::sin(PI * x / 2) - std::sin(PI * x / 3);
}
double companion18(double x) {
  return std::sin(PI * x / 3);
}
double companion19(double x) {
  return 2 * std::sin(PI * x) + std::sin(PI * x / 5);
}
// The terms repeat every 6, 12 and 4, so the sum repeats every 12.
double companion20(double x) {
  return std::sin(PI * x / 3) + std::sin(PI * x / 6) + std::sin(PI * x / 2);
}
double companion21(double x) {
  return 3 * std::sin(PI * x / waveScale.c) + std::sin(PI * x);
}
double companion22(double x) {
  return std::sin(2 * PI * x) + std::sin(PI * x / 5);
}
double companion23(double x) {
  return 4 * std::sin(PI * x / waveScale.c);
}
