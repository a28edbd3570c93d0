#pragma once
// The plate solution of one frame: a gnomonic projection about CRVAL, the CD matrix and SIP
// distortion polynomials up to the third order. Conversions only read the record, so any
// number of threads may convert through one record at once.

#include <array>
#include <cstdint>

// Positions count the first pixel's centre as 0.5 (star centroids, plate solutions); pixel
// indexes, as the resampling kernels and coordinate grids use them, count it as 0.
inline constexpr double kPixelCentre = 0.5;

struct PixelPosition {
  double x = 0.0;
  double y = 0.0;
};

// Degrees.
struct SkyPosition {
  double ra = 0.0;
  double dec = 0.0;
};

// Native spherical (phi, theta) or tangent-plane (xi, eta) coordinates, degrees.
struct PlaneAngles {
  double first = 0.0;
  double second = 0.0;
};

// Coefficient X_p_q multiplies u^p v^q; its index in a SIP set.
enum SipTerm : std::size_t {
  kSip00,
  kSip01,
  kSip10,
  kSip02,
  kSip03,
  kSip11,
  kSip12,
  kSip20,
  kSip21,
  kSip30,
  kSipTermCount
};

using SipCoefficients = std::array<double, kSipTermCount>;

// Sum of all ten terms.
double EvaluateSip(const SipCoefficients& terms, double u, double v);

PlaneAngles GnomonicProject(PlaneAngles native);
PlaneAngles GnomonicDeproject(PlaneAngles plane);

struct WCSSolution {
  // 0 none, 1 linear, 2 SIP to the second order, 3 to the third. The conversions ignore it.
  std::int32_t kind = 0;
  double CRPIX1 = 0.0, CRPIX2 = 0.0;
  double CRVAL1 = 0.0, CRVAL2 = 0.0;
  double CD1_1 = 0.0, CD1_2 = 0.0, CD2_1 = 0.0, CD2_2 = 0.0;
  SipCoefficients A{}, B{}, AP{}, BP{};
  // Row order 11, 12, 21, 22.
  std::array<double, 4> cdInverse{};

  void Clear() { *this = WCSSolution{}; }
  void CopyFrom(const WCSSolution& source) { *this = source; }
  // From the CD matrix, without a test of its determinant.
  void ComputeCdInverse();

  PixelPosition SkyToPixel(double ra, double dec) const;
  SkyPosition PixelToSky(double x, double y) const;
  PlaneAngles SkyToNative(double ra, double dec) const;
  SkyPosition NativeToSky(PlaneAngles native) const;
};
