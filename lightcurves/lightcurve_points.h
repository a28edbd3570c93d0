#pragma once
// Lightcurve points from the photometry sets in use, their extents, and the photometry-side
// answers the lightcurve window asks for (light-time correction, title, reduced magnitude).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "photometry/photo_set.h"

struct LightcurvePoint {
  std::vector<PhotoEntry*> entries;  // not owned
  double time = 0.0;                 // Julian Date
  double magnitude = 0.0;
  double magnitudeError = 0.0;
  double phaseAngle = 0.0;
  double curveValue = 0.0;
  std::uint8_t highlighted = 0;
  std::int32_t legendIndex = 0;
  PhotoSet* set = nullptr;
};

using LightcurvePointList = std::vector<LightcurvePoint>;

// The part of the lightcurve window's options these read and write.
struct LightcurveOptions {
  bool useAllSets = false;
  bool lightTimeCorrection = false;
  bool hgCorrection = false;
  std::int32_t correctionFlags = 0;  // bit 0 magCorrection1, bit 1 magCorrection2
  double referenceMeasured = 0.0;
  double referenceReduced = 0.0;
  bool referenceValid = false;
  std::string bandText;
  bool singleBand = false;
  bool rejectOutliers = false;
  double outlierFactor = 1.5;
  // A periodic model (period in days) to take the outlier fence about; period 0: the fence is
  // about the magnitudes' quartiles.
  double outlierModelPeriod = 0.0;
  std::int32_t outlierModelKind = 0;
  std::int32_t outlierModelOrder = 4;
  // Written by the build: the points before the fence and those it left out.
  std::size_t pointsBeforeFence = 0;
  std::size_t outliersLeftOut = 0;
  bool combine = false;
  std::int32_t combineSamples = 0;
  double combineMinutes = 0.0;
};

struct LightcurveLegendEntry {
  std::int32_t legendIndex = 0;
  std::int32_t setId = 0;
  double firstJd = 0.0;
  double lastJd = 0.0;
};

struct LightcurveExtents {
  const LightcurvePoint* earliest = nullptr;
  const LightcurvePoint* latest = nullptr;
  const LightcurvePoint* brightest = nullptr;
  const LightcurvePoint* faintest = nullptr;
  double middleMagnitude = 0.0;
};

// With at least one entry, and selected or all sets used.
bool SetInUse(const PhotoSet& set, const LightcurveOptions& options);
// Appends the points of the sets in use (their `selected` marks already set) and their legend
// entries, drops the outliers and combines neighbouring samples as the options say.
void BuildLightcurvePoints(const PhotometrySession& session, LightcurvePointList& points,
                           std::vector<LightcurveLegendEntry>& legend, LightcurveOptions& options);
LightcurveExtents GetExtents(const LightcurvePointList& points);
// "Left out as outliers: 45 of 300 (...)" for the plot's notes; empty when none was.
std::string OutlierNote(const LightcurveOptions& options);
bool SetsHaveLightTimeCorrection(const PhotometrySession& session,
                                 const LightcurveOptions& options);
// True when at least one set is in use and the first entry of each carries a reduced magnitude
// or the distances to make one.
bool SetsHaveReducedMagnitudes(const PhotometrySession& session, const LightcurveOptions& options);
bool HasDistances(const PhotoEntry& entry);
std::optional<std::string> GetLightcurveTitleObject(const PhotometrySession& session,
                                                    const LightcurveOptions& options);
// H-G reduced magnitude with slope g; 0 without distances or with a non-positive phase function.
void ComputeReducedMagnitude(PhotoEntry& entry, double g);
