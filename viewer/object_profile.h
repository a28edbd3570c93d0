#pragma once
// The radial profile of the object at the viewer's centre: the Object Profile window's
// settings record and file, the 50 x 50 stamp around the centroid, the key/value list of the
// measurement and the plot geometry (Gaussian curve, pixel squares, aperture lines).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "improc/pixel_frame.h"

struct ApertureResult;
struct ApertureSettings;

inline constexpr std::int32_t kObjectProfileSettingsTag = 0x20000;
inline constexpr const char* kObjectProfileSettingsFile = "/settings_obj_profile.dat";

struct ObjectProfileSettings {
  std::int32_t refreshMode = 0;  // 0 manual, 1 to 4 every 100, 200, 400, 800 ms
  std::uint8_t showApertures = 0;
  std::uint8_t reserved1[35] = {};
  std::int32_t profileZoom = 2;  // 1 "Zoom 1x", 2 "Zoom 2x", 3 "Zoom 4x"
  std::uint8_t reserved2[12] = {};
  std::uint8_t halfGaussian = 0;
  std::uint8_t reserved3[7] = {};
};
static_assert(sizeof(ObjectProfileSettings) == 64);
static_assert(offsetof(ObjectProfileSettings, profileZoom) == 40);
static_assert(offsetof(ObjectProfileSettings, halfGaussian) == 56);

std::vector<unsigned char> EncodeObjectProfileSettings(const ObjectProfileSettings& settings);
// False, with the defaults, for another tag or a short file. A zoom of 0 reads as 2.
bool DecodeObjectProfileSettings(std::span<const unsigned char> bytes,
                                 ObjectProfileSettings& settings);
bool ReadObjectProfileSettings(ObjectProfileSettings& settings);
// Nothing happens when the file cannot be written.
void WriteObjectProfileSettings(const ObjectProfileSettings& settings);

// The timer period of a refresh mode; none for manual (and unknown) modes.
std::optional<int> ProfileRefreshMilliseconds(std::int32_t refreshMode);
// Plot pixels per image pixel: 8, 16 or 32.
int ProfileZoomFactor(std::int32_t profileZoom);

inline constexpr int kProfileStampSide = 50;
inline constexpr int kProfilePlotSide = 328;
inline constexpr int kProfileBaseMargin = 30;  // the base line lies this far above the bottom

// The values of a measurement that the profile shows.
struct ProfileMeasurement {
  double snr = 0.0, flux = 0.0, peak = 0.0;
  double median = 0.0, average = 0.0, deviation = 0.0;
  double noiseMax = 0.0, noiseMin = 0.0;
};
ProfileMeasurement ProfileMeasurementOf(const ApertureResult& result);

struct ObjectProfile {
  // Column i, row j at [j * side + i]; 0 outside the frame.
  std::array<std::uint16_t, kProfileStampSide * kProfileStampSide> stamp{};
  double centreX = 0.0, centreY = 0.0;  // the centroid inside the stamp
  double sigma = 1.0;
  std::int32_t peak = 0;
  double noiseMin = 0.0, noiseMax = 0.0;
};
// The stamp around (x, y) of the frame with the measurement's peak and noise band; the noise
// maximum is held at the peak at most.
ObjectProfile MakeObjectProfile(const PixelFrame& frame, double x, double y, double sigma,
                                const ProfileMeasurement& m);

struct ProfileRow {
  std::string key, value;
};
// pixelScale: the first frame's arcseconds per pixel when it is plate solved.
std::vector<ProfileRow> ProfileListRows(const ProfileMeasurement& m, double sigma,
                                        double fluxFactor, std::optional<double> pixelScale,
                                        double x, double y);

struct ProfilePoint {
  int x = 0, y = 0;
};
// The fitted Gaussian, one point per plot column.
std::vector<ProfilePoint> ProfileCurve(const ObjectProfile& p, const ObjectProfileSettings& s);
// Every stamp pixel's place in the plot, in stamp order; drawn only when ProfilePointShown.
std::vector<ProfilePoint> ProfilePixelPoints(const ObjectProfile& p,
                                             const ObjectProfileSettings& s);
bool ProfilePointShown(ProfilePoint point);

struct ProfileApertureLine {
  int x = 0;
  std::uint32_t colorRef = 0;
};
// The aperture and its two annulus radii as vertical lines.
std::vector<ProfileApertureLine> ProfileApertureLines(const ApertureSettings& aperture,
                                                      const ObjectProfileSettings& s);
