#pragma once
// Observations in the AAVSO extended format as the transform applier reads them: the data
// lines, the '#' lines with colours and reference magnitudes, and the NOTES values.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lightcurves/aavso_chart.h"

struct TransformObservation {
  std::string line;
  std::string starName;
  double date = 0.0;
  double magnitude = 0.0;
  double transformedMagnitude = 0.0;
  double magnitudeError = 0.0;
  std::int32_t band = -1;
  bool transformed = false;
  std::string measurementType;
  std::string comparisonName;
  double comparisonInstMag = 0.0;
  std::string checkName;
  double checkMagnitude = 0.0;
  double airmass = 0.0;
  std::string group;
  std::string chart;
  std::string notes;
};

struct ObservationHeaderValues {
  double compRefMag = 0.0, compRefErr = 0.0;
  double checkRefMag = 0.0, checkRefErr = 0.0;
  double bvColor = 0.0, bvError = 0.0;
  double viColor = 0.0, viError = 0.0;
  double vrColor = 0.0, vrError = 0.0;
  bool compRefPending = false, checkRefPending = false;
  bool bvPresent = false, viPresent = false, vrPresent = false;
};

struct ObservationCounts {
  int transformed = 0;
  int toTransform = 0;
};

using TransformLog = std::function<void(const std::string&)>;

// What one pass over the lines fills; the record and header values only in the read pass.
struct ObservationPass {
  std::string_view delimiter;
  ObservationCounts* counts = nullptr;
  TransformObservation* record = nullptr;
  ObservationHeaderValues* header = nullptr;
  std::set<std::string>* chartIds = nullptr;
  ChartMap* charts = nullptr;
  TransformLog log;
};

// True for a line accepted as an observation to transform.
bool ParseObservationLine(std::string_view line, ObservationPass& pass);
void ParseObservationHeaderLine(std::string_view line, ObservationHeaderValues& header);
void SetHeaderReferenceMagnitude(const std::string& chartId, const std::string& starName,
                                 std::int32_t band, double magnitude, double error,
                                 ChartMap& charts);
// The number after key and its '=' up to the next '|'; nothing without a '|' or a value.
std::optional<double> GetNotesValue(std::string_view notes, std::string_view key);

// The delimiter a "#DELIM=" line sets ("tab" and "comma" by name), at most 63 characters.
std::optional<std::string> DelimiterOfLine(std::string_view line);

// The lines of a text file as the applier reads them: pieces of at most 4095 characters, one
// "\n" and then one "\r" removed from the end. Nothing when the file cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);
