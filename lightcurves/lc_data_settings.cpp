#include "lightcurves/lc_data_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kRecordBytes = 32;

}  // namespace

bool LoadLcDataSettings(LcDataSettings& settings) {
  const auto bytes = ReadWholeFile(DataFolderFile(kLcDataSettingsFile), 4096);
  if (!bytes) return false;
  ByteReader in(*bytes);
  if (in.Int32() != kLcDataSettingsVersion || in.remaining() < kRecordBytes) return false;
  LcDataSettings s;
  s.excludeOutliers = *in.Byte();
  s.combineSamples = *in.Byte();
  in.Skip(6);
  s.outlierFactor = *in.Double();
  s.samplesToCombine = *in.Int32();
  in.Skip(4);
  s.maxDeltaMinutes = *in.Double();
  settings = s;
  return true;
}

bool SaveLcDataSettings(const LcDataSettings& s) {
  ByteWriter out;
  out.Int32(kLcDataSettingsVersion);
  out.Byte(s.excludeOutliers);
  out.Byte(s.combineSamples);
  out.Zeros(6);
  out.Double(s.outlierFactor);
  out.Int32(s.samplesToCombine);
  out.Zeros(4);
  out.Double(s.maxDeltaMinutes);
  const std::string path = DataFolderFile(kLcDataSettingsFile);
  return !path.empty() && WriteFileAtomic(path, out.bytes());
}

std::string CheckLcDataSettings(const LcDataSettings& s) {
  if (s.excludeOutliers && s.outlierFactor < 1e-5) return "Please specify an outlier factor";
  if (s.combineSamples && s.samplesToCombine < 2)
    return "Number of samples to combine must be 2 or more";
  if (s.combineSamples && s.maxDeltaMinutes < 0) return "Max delta time must be 0 or more";
  return {};
}
