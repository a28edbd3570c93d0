#pragma once
// One output folder of an automatic run as the dataset navigator and the track viewer see it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "review/night_site.h"

namespace review {

struct DatasetTrackRow {
  std::string objectNumber = "---";
  std::string objectName = "---";
  double speed = 0.0;
  double positionAngle = 0.0;
  bool known = false;
  int32_t confidence = 0;   // 4 High, 3 Medium, 2 Low, 1 None
  int32_t trackNumber = 0;  // counted from 1
  int32_t viewerRow = -1;
};

enum DatasetList : int { kListAll = 0, kListKnown = 1, kListUnknown = 2 };
enum DatasetStatus : int32_t { kStatusNone = 0, kStatusReady = 1, kStatusReviewed = 2 };

struct DatasetEntry {
  std::string path;
  std::string targetName;
  double observationTime = 0.0;  // seconds since 1970-01-01 UTC
  double centreRa = 0.0, centreDec = 0.0;
  double fwhm = 0.0;
  double limitingMagnitude = 0.0;
  int32_t observatoryId = 0;
  int32_t processingTime = 0;  // seconds
  NightSiteReader site;  // what done.txt says of the site beyond its id; older files say nothing
  bool timeKnown = false, observatoryKnown = false, raKnown = false, decKnown = false;
  bool fwhmKnown = false, limitingMagnitudeKnown = false, processingTimeKnown = false;
  bool fastTracker = false;
  int32_t status = kStatusNone;
  // [confidence 4, 3, 2, 1][list all, known, unknown]
  std::array<std::array<int32_t, 3>, 4> confidenceCounts{};
  std::array<bool, 3> listLoaded{};
  int32_t knownCount = 0, unknownCount = 0;
  bool knownCountValid = false, unknownCountValid = false;
  int32_t rowNumber = -1;
  bool selectedMark = false;
  std::array<std::vector<DatasetTrackRow>, 3> tracks;
};

}  // namespace review
