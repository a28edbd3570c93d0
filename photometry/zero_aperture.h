#pragma once
// The zero-aperture series: one observation of the object at the view centre for each whole
// circular aperture radius from a minimum to a maximum, and the tool's settings file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "astrometry/aperture_measurement.h"

inline constexpr std::string_view kZeroApertureSettingsFile = "/settings_zero_aperture.dat";
inline constexpr std::int32_t kZeroApertureVersion = 0x1ffff;

struct ZeroApertureSettings {
  std::int32_t minAperture = 2;
  std::int32_t maxAperture = 7;
};

// The defaults unless the file holds version 0x1FFFF.
ZeroApertureSettings LoadZeroApertureSettings();
bool SaveZeroApertureSettings(const ZeroApertureSettings& settings);

// Leading blanks, an optional sign and the digits up to the first other character; 0 without.
std::int32_t ReadDialogInteger(std::string_view text);
// The first failed check's text, empty when the range may be measured.
std::string CheckZeroApertureRange(const ZeroApertureSettings& settings);

// The circle of radius r for both members, sky gap 2 and ring 9, the other settings cleared.
ApertureSettings ZeroApertureCircle(std::int32_t radius);

// Each radius's measurement: its own aperture and centroid half-box; true when made.
using ZeroApertureMeasure = std::function<bool(const ApertureSettings&, std::int32_t radius)>;
// The number of observations made. The caller's shared aperture is never touched.
int RunZeroApertureSeries(const ZeroApertureSettings& settings, const ZeroApertureMeasure& measure);
