#pragma once
// What measuring an object on the loaded image set reads of the run, filled by the caller: the
// settings in force, the reference frame (the first frame of the set) and where messages go.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog_settings.h"
#include "imagemodel/wcs_solution.h"
#include "improc/sky_background_settings.h"
#include "reports/observatory.h"

class ObservatoryPort;
class RunFramesPort;
class RunStatusPort;
class StarCatalogPort;

inline constexpr const char* kCatalogSettingsOutdated =
    "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog";

struct ObservationFrame {
  WCSSolution solution;
  bool solved = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool mirrored = false;
  double time = 0.0;        // seconds since 1970, UTC
  double exposure = 0.0;    // seconds
  double pixelScale = 0.0;  // arcseconds per pixel; 0 without a plate solution
};

// The zero point an image got from the catalog and the spread of its stars about it.
struct ImageZeroPoint {
  double zeroPoint = 0.0;
  double residual = 0.0;
};

struct ObservationContext {
  StarCatalogSettings catalogSettings;
  ApertureSettings aperture;
  SkyBackgroundSettings sky;
  std::optional<Observatory> observatory;       // the active one
  std::int32_t measurementRadius = 0;           // the centroid box is twice it; 7 when 0 or less
  bool instrumentalMagnitudes = false;          // the viewer's magnitudes without comparison stars
  std::optional<ObservationFrame> frame;        // none for a set without frames
  std::vector<ImageZeroPoint> imageZeroPoints;  // by image index
  std::function<void(std::string_view)> showInfo;
  std::function<void(std::string_view)> log;

  void ShowInfo(std::string_view text) const {
    if (showInfo) showInfo(text);
  }
  void Log(std::string_view text) const {
    if (log) log(text);
  }
  double CameraGain() const { return observatory ? observatory->timing.cameraGain : 1.0; }
  CameraTiming Camera() const { return observatory ? observatory->timing : CameraTiming{}; }
};

// From the run's catalog, sky and aperture settings, measurement radius, active observatory and
// loaded frames; the messages go to the information box and the log of status.
ObservationContext ObservationContextFrom(const RunFramesPort& frames,
                                          const StarCatalogPort& catalog,
                                          const ObservatoryPort& observatory,
                                          RunStatusPort& status);
