#pragma once
// The observation record made from one measurement on the images, and the rows of the
// single-target observation list.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/time_conversions.h"
#include "reports/obs_record.h"

class ImgFrame;
struct ApertureSettings;

// How the measurement's times are taken from the first and last frame.
enum ObservationKind : std::int32_t {
  kObservationHeaderTimes = 0,
  kObservationBeforeFirst = 1,  // half an exposure before the first frame's time
  kObservationAfterLast = 2,    // half an exposure after the last frame's time
};

// One measurement on a stack of images (or on one image).
struct ObservationMeasurement {
  std::int32_t firstIndex = 0, lastIndex = 0;
  std::array<double, 4> motion = {kObsNoMotion, kObsNoMotion, kObsNoMotion, kObsNoMotion};
  bool perImageOffsets = false;
  double x = 0.0, y = 0.0;
  double ra = 0.0, dec = 0.0;  // degrees
  double rmsRA = 0.0, rmsDec = 0.0, rmsFit = 0.0;
  std::int32_t referenceStars = 0;
  double mag = 0.0, rmsMag = 0.0;
  double flux = 0.0, snr = 0.0, peak = 0.0;
  std::int32_t kind = kObservationHeaderTimes;
};

// What the record takes from the frames of the stack and the catalog in use.
struct ObservationFrameValues {
  double timeFirst = 0.0, exposureFirst = 0.0;  // header time and exposure, seconds
  double timeLast = 0.0, exposureLast = 0.0;
  double pixelScale = 0.0;    // of the set's first frame, arcseconds per pixel
  double fwhm = 0.0;          // T_FWHM of the first frame, 0 when absent
  double apertureAxis = 0.0;  // the target aperture's first semi-axis, pixels
  std::int16_t band = kObsCodeNotSet, band2 = kObsCodeNotSet, catalog = kObsCodeNotSet;
};

// Times and exposures of the stack's first and last frame, scale and T_FWHM of the set's first
// frame, the target aperture; the catalog codes stay unset.
ObservationFrameValues FrameValuesOf(const ImgFrame& setFirst, const ImgFrame& stackFirst,
                                     const ImgFrame& stackLast, const ApertureSettings& aperture);

// "hh mm ss.ss" of RA (any angle) and "+dd mm ss.s" of Dec, degrees.
std::string ObservationRaText(double ra);
std::string ObservationDecText(double dec);

// A new record of the measurement, with copies of the comparison stars.
ObsRecord BuildObservationRecord(const ObservationMeasurement& measurement,
                                 const ObservationFrameValues& frames,
                                 std::span<const CatalogStar* const> compStars);

inline constexpr int kObservationColumnCount = 9;

struct ObservationColumn {
  const char* title;
  int width;  // dialog units
};
const std::array<ObservationColumn, kObservationColumnCount>& ObservationColumns();

// The mean of the record's two header times.
double ObservationMidTime(const ObsRecord& record);

// row is 1-based; previous is the record of the row above, null for the first row.
std::array<std::string, kObservationColumnCount> ObservationRowTexts(
    const ObsRecord& record, const ObsRecord* previous, int row, const ObservationTiming& timing,
    bool stackedSet);
