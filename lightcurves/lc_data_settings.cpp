/*
 * Loads, saves and checks the data settings; the check returns the first broken rule and passes
 * over those whose switch is off.
 */
#include "lightcurves/lc_data_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

bool LoadLcDataSettings(LcDataSettings& settings) {
  // Read into a local first, so a failed load leaves the caller's settings alone.
  LcDataSettings read;
  if (!LoadDataSettings(read)) return false;
  settings = read;
  return true;
}

bool SaveLcDataSettings(const LcDataSettings& s) {
  const std::string path = DataFolderFile("/lc_data_settings.dat");
  return !path.empty() && WriteFileAtomic(path, EncodeDataSettings(s));
}

std::string CheckLcDataSettings(const LcDataSettings& s) {
  // The limit itself, 1e-5, passes.
  if (s.excludeOutliers && s.outlierFactor < 1e-5) return "Please specify an outlier factor";
  if (s.combineSamples && s.samplesToCombine < 2)
    return "Number of samples to combine must be 2 or more";
  if (s.combineSamples && s.combineMinutes < 0) return "Max delta time must be 0 or more";
  return {};
}
