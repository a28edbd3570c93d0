#pragma once
// Four doubles at once with the 256-bit vector unit (AVX2 and FMA): masks, and the sine,
// cosine, arc tangent, logarithm and exponential the batch propagation needs, each within a
// unit or two in the last place of the C library's; the remainder by 2 pi is exact, as fmod's.
// Only for the sources built for that unit, with -ffp-contract=off so that a * b + c rounds
// twice there as it does in the scalar code.

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>
#include <numbers>

namespace lanes {

#define VARNU_LANES __attribute__((target("avx2,fma"), always_inline)) inline

using V = __m256d;
using M = decltype(V{} < V{});  // all ones per true lane

VARNU_LANES V Splat(double x) {
  return _mm256_set1_pd(x);
}
VARNU_LANES V Load(const double* at) {
  return _mm256_loadu_pd(at);
}
VARNU_LANES void Store(double* at, V x) {
  _mm256_storeu_pd(at, x);
}
VARNU_LANES M AllLanes() {
  return Splat(0.0) == Splat(0.0);
}
VARNU_LANES M NoLanes() {
  return Splat(0.0) != Splat(0.0);
}
// Bit k for lane k.
VARNU_LANES unsigned LaneBits(M m) {
  return static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<V>(m)));
}
VARNU_LANES bool Any(M m) {
  return LaneBits(m) != 0;
}
VARNU_LANES V Fma(V a, V b, V c) {
  return _mm256_fmadd_pd(a, b, c);
}
VARNU_LANES V Abs(V x) {
  return _mm256_andnot_pd(Splat(-0.0), x);
}
VARNU_LANES V Sqrt(V x) {
  return _mm256_sqrt_pd(x);
}
// The magnitude of a with the sign of b.
VARNU_LANES V CopySign(V a, V b) {
  const V sign = Splat(-0.0);
  return _mm256_or_pd(_mm256_andnot_pd(sign, a), _mm256_and_pd(sign, b));
}
// An integer-valued double of each lane as a 64-bit integer (|x| < 2^31).
VARNU_LANES __m256i ToInt64(V x) {
  return _mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(x));
}

// fmod(x, 2 pi) exactly: x - q 2pi for the truncated quotient q is a double, and the fused
// multiply-add gives it unrounded; q one off where x / 2pi rounds across an integer is put right.
VARNU_LANES V FmodTwoPi(V x) {
  const V p = Splat(2.0 * std::numbers::pi);
  const V a = Abs(x);
  const V q = _mm256_round_pd(a / p, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  V r = _mm256_fnmadd_pd(q, p, a);
  r = r < 0.0 ? r + p : r;
  r = r >= p ? r - p : r;
  return CopySign(r, x);
}

// Sine and cosine: the argument less the nearest multiple of pi/2 in three parts, then the
// kernels of the fdlibm library on [-pi/4, pi/4].
VARNU_LANES void SinCos(V x, V& sine, V& cosine) {
  const V q =
      _mm256_round_pd(x * (2.0 / std::numbers::pi), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  V r = _mm256_fnmadd_pd(q, Splat(0x1.921fb54442d18p+0), x);
  r = _mm256_fnmadd_pd(q, Splat(0x1.1a62633145c07p-54), r);
  r = _mm256_fnmadd_pd(q, Splat(-0x1.f1976b7ed8fbcp-110), r);
  const V z = r * r;
  V ps = Fma(z, Splat(1.58969099521155010221e-10), Splat(-2.50507602534068634195e-08));
  ps = Fma(z, ps, Splat(2.75573137070700676789e-06));
  ps = Fma(z, ps, Splat(-1.98412698298579493134e-04));
  ps = Fma(z, ps, Splat(8.33333333332248946124e-03));
  const V s = r + (z * r) * Fma(z, ps, Splat(-1.66666666666666324348e-01));
  V pc = Fma(z, Splat(-1.13596475577881948265e-11), Splat(2.08757232129817482790e-09));
  pc = Fma(z, pc, Splat(-2.75573143513906633035e-07));
  pc = Fma(z, pc, Splat(2.48015872894767294178e-05));
  pc = Fma(z, pc, Splat(-1.38888888888741095749e-03));
  pc = Fma(z, pc, Splat(4.16666666666666019037e-02));
  const V hz = 0.5 * z;
  const V w = 1.0 - hz;
  const V c = w + (((1.0 - w) - hz) + z * (z * pc));
  // Quadrant n: sin = s, c, -s, -c and cos = c, -s, -c, s; n's low bits are those of the
  // mantissa of q + 1.5 2^52.
  const __m256i n = _mm256_castpd_si256(q + 0x1.8p52);
  const M swap = reinterpret_cast<M>(_mm256_and_si256(n, _mm256_set1_epi64x(1))) != 0;
  const V sinSign = reinterpret_cast<V>(_mm256_slli_epi64(n, 62) & _mm256_set1_epi64x(INT64_MIN));
  const V cosSign =
      reinterpret_cast<V>(_mm256_slli_epi64(_mm256_add_epi64(n, _mm256_set1_epi64x(1)), 62) &
                          _mm256_set1_epi64x(INT64_MIN));
  sine = _mm256_xor_pd(swap ? c : s, sinSign);
  cosine = _mm256_xor_pd(swap ? s : c, cosSign);
}
VARNU_LANES V Sin(V x) {
  V s, c;
  SinCos(x, s, c);
  return s;
}
VARNU_LANES V Cos(V x) {
  V s, c;
  SinCos(x, s, c);
  return c;
}

// atan(a / b) for a, b >= 0 (b zero too), by the reductions and rational function of Cephes,
// each reduced argument taken by one division.
VARNU_LANES V AtanOfQuotient(V a, V b) {
  constexpr double kMoreBits = 6.123233995736765886130e-17;
  const M big = a > 2.41421356237309504880 * b;
  const M middle = (a > 0.66 * b) & ~big;
  const V x = (big ? -b : middle ? a - b : a) / (big ? a : middle ? a + b : b);
  const V base = big      ? Splat(std::numbers::pi / 2)
                 : middle ? Splat(std::numbers::pi / 4)
                          : Splat(0.0);
  const V extra = big ? Splat(kMoreBits) : middle ? Splat(0.5 * kMoreBits) : Splat(0.0);
  const V z = x * x;
  V p = Fma(z, Splat(-8.750608600031904122785e-01), Splat(-1.615753718733365076637e+01));
  p = Fma(z, p, Splat(-7.500855792314704667340e+01));
  p = Fma(z, p, Splat(-1.228866684490136173410e+02));
  p = Fma(z, p, Splat(-6.485021904942025371773e+01));
  V q = z + 2.485846490142306297962e+01;
  q = Fma(z, q, Splat(1.650270098316988542046e+02));
  q = Fma(z, q, Splat(4.328810604912902668951e+02));
  q = Fma(z, q, Splat(4.853903996359136964868e+02));
  q = Fma(z, q, Splat(1.945506571482613964425e+02));
  return base + (Fma(x, z * p / q, x) + extra);
}

// atan2(y, x) for (x, y) not both zero.
VARNU_LANES V Atan2(V y, V x) {
  const V a = AtanOfQuotient(Abs(y), Abs(x));
  const V turned = (Splat(std::numbers::pi) - a) + 1.2246467991473532e-16;
  return CopySign(x < 0.0 ? turned : a, y);
}

// asin and acos on [-1, 1].
VARNU_LANES V Asin(V x) {
  return Atan2(x, Sqrt((1.0 - x) * (1.0 + x)));
}
VARNU_LANES V Acos(V x) {
  return Atan2(Sqrt((1.0 - x) * (1.0 + x)), x);
}

// The natural logarithm of positive normal numbers, as fdlibm's: log(1 + f) = 2 atanh(s).
VARNU_LANES V Log(V x) {
  const __m256i bits = _mm256_castpd_si256(x);
  // The biased exponent as a double by the 2^52 trick.
  const __m256i exponent =
      _mm256_or_si256(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(0x4330000000000000));
  V k = _mm256_castsi256_pd(exponent) - (0x1p52 + 1023.0);
  V m = _mm256_castsi256_pd(
      _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffff)),
                      _mm256_set1_epi64x(0x3ff0000000000000)));
  const M high = m > std::numbers::sqrt2;
  m = high ? 0.5 * m : m;
  k = high ? k + 1.0 : k;
  const V f = m - 1.0;
  const V s = f / (2.0 + f);
  const V z = s * s;
  const V w = z * z;
  const V t1 = w * Fma(w, Fma(w, Splat(1.531383769920937332e-01), Splat(2.222219843214978396e-01)),
                       Splat(3.999999999940941908e-01));
  const V t2 =
      z * Fma(w,
              Fma(w, Fma(w, Splat(1.479819860511658591e-01), Splat(1.818357216161805012e-01)),
                  Splat(2.857142874366239149e-01)),
              Splat(6.666666666666735130e-01));
  const V r = t2 + t1;
  const V hfsq = 0.5 * f * f;
  return k * 6.93147180369123816490e-01 -
         ((hfsq - (s * (hfsq + r) + k * 1.90821492927058770002e-10)) - f);
}

// e^x for |x| < 700, as fdlibm's.
VARNU_LANES V Exp(V x) {
  constexpr double kLn2High = 6.93147180369123816490e-01, kLn2Low = 1.90821492927058770002e-10;
  const V k = _mm256_round_pd(x * 1.44269504088896338700e+00,
                              _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const V hi = x - k * kLn2High;
  const V lo = k * kLn2Low;
  const V r = hi - lo;
  const V t = r * r;
  V p = Fma(t, Splat(4.13813679705723846039e-08), Splat(-1.65339022054652515390e-06));
  p = Fma(t, p, Splat(6.61375632143793436117e-05));
  p = Fma(t, p, Splat(-2.77777777770155933842e-03));
  p = Fma(t, p, Splat(1.66666666666666019037e-01));
  const V c = r - t * p;
  const V y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
  const __m256i scale =
      _mm256_slli_epi64(_mm256_add_epi64(ToInt64(k), _mm256_set1_epi64x(1023)), 52);
  return y * _mm256_castsi256_pd(scale);
}

// x^y for positive x.
VARNU_LANES V Pow(V x, double y) {
  return Exp(y * Log(x));
}

}  // namespace lanes

#endif
