#include "viewer/object_profile.h"

#include <algorithm>
#include <cmath>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_width.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kTagBytes = 4;
constexpr int kHalfStamp = kProfileStampSide / 2;
constexpr double kPlotHeightShare = 0.75;
constexpr std::uint32_t kApertureColor = 0x00FF00;
constexpr std::uint32_t kInnerAnnulusColor = 0x0000FF;
constexpr std::uint32_t kOuterAnnulusColor = 0xFF8000;

int BaseLine() {
  return kProfilePlotSide - kProfileBaseMargin;
}

// The plot row of a share of the plot's height above the base line.
int RowOf(double share) {
  return BaseLine() - static_cast<int>(share * (kPlotHeightShare * kProfilePlotSide));
}

double PeakSpan(const ObjectProfile& p) {
  return std::max(1.0, p.peak - p.noiseMin);
}

double GaussianAt(double r, double sigma) {
  if (!(sigma > 0.0)) return r == 0.0 ? 1.0 : 0.0;
  return std::exp(-r * r / (2.0 * sigma * sigma));
}

ProfileRow Row(const char* key, const char* format, double value) {
  return {key, PrintfText(format, value)};
}

}  // namespace

std::vector<unsigned char> EncodeObjectProfileSettings(const ObjectProfileSettings& s) {
  ByteWriter w;
  w.Int32(kObjectProfileSettingsTag);
  w.Int32(s.refreshMode);
  w.Byte(s.showApertures);
  w.Zeros(sizeof s.reserved1);
  w.Int32(s.profileZoom);
  w.Zeros(sizeof s.reserved2);
  w.Byte(s.halfGaussian);
  w.Zeros(sizeof s.reserved3);
  return w.Take();
}

bool DecodeObjectProfileSettings(std::span<const unsigned char> bytes, ObjectProfileSettings& s) {
  s = ObjectProfileSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> tag = r.Int32();
  if (!tag || *tag != kObjectProfileSettingsTag || r.remaining() < sizeof(ObjectProfileSettings))
    return false;
  s.refreshMode = *r.Int32();
  s.showApertures = *r.Byte();
  r.Skip(sizeof s.reserved1);
  s.profileZoom = *r.Int32();
  if (s.profileZoom == 0) s.profileZoom = 2;
  r.Skip(sizeof s.reserved2);
  s.halfGaussian = *r.Byte();
  return true;
}

bool ReadObjectProfileSettings(ObjectProfileSettings& settings) {
  settings = ObjectProfileSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kObjectProfileSettingsFile),
                                  kTagBytes + sizeof(ObjectProfileSettings));
  return bytes && DecodeObjectProfileSettings(*bytes, settings);
}

void WriteObjectProfileSettings(const ObjectProfileSettings& settings) {
  const std::string path = DataFolderFile(kObjectProfileSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeObjectProfileSettings(settings));
}

std::optional<int> ProfileRefreshMilliseconds(std::int32_t refreshMode) {
  if (refreshMode < 1 || refreshMode > 4) return std::nullopt;
  return 100 << (refreshMode - 1);
}

int ProfileZoomFactor(std::int32_t profileZoom) {
  if (profileZoom == 1) return 8;
  if (profileZoom == 3) return 32;
  return 16;
}

ProfileMeasurement ProfileMeasurementOf(const ApertureResult& r) {
  ProfileMeasurement m;
  m.snr = r.snr;
  m.flux = r.flux;
  m.peak = r.peakValue;
  m.median = r.skyMedian;
  m.average = r.skyMean;
  m.deviation = r.skyDeviation;
  m.noiseMax = r.skyUpper;
  m.noiseMin = r.skyLower;
  return m;
}

ObjectProfile MakeObjectProfile(const PixelFrame& frame, double x, double y, double sigma,
                                const ProfileMeasurement& m) {
  ObjectProfile p;
  p.peak = static_cast<std::int32_t>(m.peak);
  p.noiseMax = std::min(m.noiseMax, static_cast<double>(p.peak));
  p.noiseMin = m.noiseMin;
  p.sigma = sigma;
  const int left = static_cast<int>(x) - kHalfStamp, top = static_cast<int>(y) - kHalfStamp;
  for (int j = 0; j < kProfileStampSide; ++j)
    for (int i = 0; i < kProfileStampSide; ++i) {
      const int fx = left + i, fy = top + j;
      if (frame.Empty() || !frame.Contains(fx, fy)) continue;
      p.stamp[static_cast<std::size_t>(j * kProfileStampSide + i)] = frame.At(fx, fy);
    }
  p.centreX = x - std::trunc(x) + kHalfStamp - 0.5;
  p.centreY = y - std::trunc(y) + kHalfStamp - 0.5;
  return p;
}

std::vector<ProfileRow> ProfileListRows(const ProfileMeasurement& m, double sigma,
                                        double fluxFactor, std::optional<double> pixelScale,
                                        double x, double y) {
  const std::string fwhm =
      pixelScale ? PrintfText("%.2f\"", sigma * kSigmaToFwhm * *pixelScale) : "<no WCS>";
  return {Row("SNR", "%.2f", m.snr),
          Row("Flux", "%.0f", m.flux * fluxFactor),
          Row("C", "%.3f", sigma),
          {"FWHM", fwhm},
          Row("Peak_ADU", "%.0f", m.peak),
          Row("Median", "%.0f", m.median),
          Row("Average", "%.0f", m.average),
          Row("Std_Dev", "%.2f", m.deviation),
          Row("Noise_Max", "%.0f", m.noiseMax),
          Row("Noise_Min", "%.0f", m.noiseMin),
          Row("X", "%.2f", x),
          Row("Y", "%.2f", y)};
}

std::vector<ProfilePoint> ProfileCurve(const ObjectProfile& p, const ObjectProfileSettings& s) {
  const double d = ProfileZoomFactor(s.profileZoom);
  // The level the curve settles on: the top of the background band.
  const double floor = (p.noiseMax - p.noiseMin) / PeakSpan(p);
  std::vector<ProfilePoint> curve;
  curve.reserve(kProfilePlotSide);
  for (int k = 0; k < kProfilePlotSide; ++k) {
    const double r = s.halfGaussian ? k / d : (k - kProfilePlotSide / 2) / d;
    curve.push_back({k, RowOf((1.0 - floor) * GaussianAt(r, p.sigma) + floor)});
  }
  return curve;
}

std::vector<ProfilePoint> ProfilePixelPoints(const ObjectProfile& p,
                                             const ObjectProfileSettings& s) {
  const double d = ProfileZoomFactor(s.profileZoom);
  const int halfZoom = static_cast<int>(d) / 2;
  std::vector<ProfilePoint> points;
  points.reserve(p.stamp.size());
  for (int j = 0; j < kProfileStampSide; ++j)
    for (int i = 0; i < kProfileStampSide; ++i) {
      const double dx = i + 0.5 - p.centreX, dy = j + 0.5 - p.centreY;
      double r = std::sqrt(dx * dx + dy * dy);
      if (i < kHalfStamp) r = -r;
      const double value = p.stamp[static_cast<std::size_t>(j * kProfileStampSide + i)];
      const int row = RowOf(std::max(0.0, value - p.noiseMin) / PeakSpan(p));
      const int x = s.halfGaussian ? std::abs(static_cast<int>(r * d) - halfZoom)
                                   : static_cast<int>(kProfilePlotSide / 2 + r * d) - halfZoom;
      points.push_back({x, row});
    }
  return points;
}

bool ProfilePointShown(ProfilePoint point) {
  return point.x > 2 && point.x < kProfilePlotSide - 3 && point.y > 2 &&
         point.y < kProfilePlotSide - 3;
}

std::vector<ProfileApertureLine> ProfileApertureLines(const ApertureSettings& aperture,
                                                      const ObjectProfileSettings& s) {
  const double d = ProfileZoomFactor(s.profileZoom);
  const ApertureShape& target = aperture.members[0];
  const double a = (target.semiAxisA + target.semiAxisB) / 2;
  const double inner = a + target.annulusGap;
  const double outer = inner + target.annulusOuter;
  std::vector<ProfileApertureLine> lines;
  for (const auto& [radius, colour] :
       {std::pair{a, kApertureColor}, std::pair{inner, kInnerAnnulusColor},
        std::pair{outer, kOuterAnnulusColor}}) {
    if (s.halfGaussian) {
      lines.push_back({static_cast<int>(radius * d), colour});
      continue;
    }
    lines.push_back({static_cast<int>(kProfilePlotSide / 2 + radius * d), colour});
    lines.push_back({static_cast<int>(kProfilePlotSide / 2 - radius * d), colour});
  }
  return lines;
}
