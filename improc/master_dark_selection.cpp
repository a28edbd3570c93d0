/*
 * Picks the master dark nearest to a wanted exposure and temperature. SelectMasterDark takes the
 * size-matched files from ListMasterCandidates, drops those without an exposure and ranks the rest
 * by two absolute differences. The sort by name and the choice of the first minimum together make
 * ties repeatable.
 */
#include "improc/master_dark_selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "foundation/paths.h"
#include "imagemodel/image_file_extensions.h"

namespace {

constexpr double kUnknownTemperatureKey = 999.0;

double TemperatureKey(const FitsFile& header, double temperature) {
  double value = 0.0;
  // SET-TEMP is looked up only when CCD-TEMP cannot be read.
  if (header.GetDouble("CCD-TEMP", value) || header.GetDouble("SET-TEMP", value))
    return std::fabs(temperature - value);
  return kUnknownTemperatureKey;
}

}  // namespace

std::vector<MasterCandidate> ListMasterCandidates(std::string_view folder, int width, int height) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop and so no candidates,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(folder), error)) {
    if (entry.is_regular_file(error) && IsFitsFileName(entry.path().string()))
      names.push_back(entry.path().string());
  }
  // Directory iteration has no specified order, and the tie rule needs a fixed one.
  std::sort(names.begin(), names.end());
  std::vector<MasterCandidate> out;
  for (std::string& path : names) {
    MasterCandidate candidate{std::move(path), {}};
    std::int32_t w = 0, h = 0;
    if (candidate.header.Read(candidate.path, false) && candidate.header.GetInt("NAXIS1", w) &&
        candidate.header.GetInt("NAXIS2", h) && w == width && h == height)
      out.push_back(std::move(candidate));
  }
  return out;
}

bool ReadHeaderExposure(const FitsFile& header, double& out) {
  if (header.GetDouble("EXPTIME", out) || header.GetDouble("EXPOSURE", out)) return true;
  out = 0.0;
  return false;
}

bool SelectMasterDark(std::string_view folder, std::string& out, double exposure,
                      double temperature, int width, int height) {
  struct Keyed {
    // Points into candidates, which is const and outlives keyed, so no reallocation can move the
    // target.
    const MasterCandidate* candidate;
    double exposureKey, temperatureKey;
  };
  const std::vector<MasterCandidate> candidates = ListMasterCandidates(folder, width, height);
  std::vector<Keyed> keyed;
  for (const MasterCandidate& c : candidates) {
    double value = 0.0;
    if (ReadHeaderExposure(c.header, value))
      keyed.push_back({&c, std::fabs(exposure - value), TemperatureKey(c.header, temperature)});
  }
  if (keyed.empty()) return false;
  const auto best =
      std::min_element(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Temperature decides only between exactly equal exposure differences: for an exposure of
        // 60, darks of 50 and 70 tie here.
        if (a.exposureKey != b.exposureKey) return a.exposureKey < b.exposureKey;
        return a.temperatureKey < b.temperatureKey;
      });
  out = best->candidate->path;
  return true;
}
