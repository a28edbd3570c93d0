/*
 * Keeps the heatmap plot settings in the data folder as four 32-bit integers: version, slot,
 * minimum count and maximum count. Loading reads them in the order in which encoding writes them,
 * so both must change together.
 */
#include "satellites/heatmap_settings.h"

#include <span>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFile = "/settings_plot_sat_heatmap.dat";
constexpr std::size_t kRecordBytes = 12;

}  // namespace

std::vector<unsigned char> EncodeHeatmapSettings(const HeatmapSettings& s) {
  ByteWriter w;
  w.Int32(kHeatmapSettingsVersion);
  w.Int32(s.slot);
  w.Int32(s.minCount);
  w.Int32(s.maxCount);
  return w.Take();
}

HeatmapSettings LoadHeatmapSettings() {
  HeatmapSettings s;
  const std::string path = DataFolderFile(kFile);
  const auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, 4096);
  // Needs 16 bytes, the version and the 12-byte record; a missing, short or differently versioned
  // file gives the defaults.
  if (!bytes || bytes->size() < 4 + kRecordBytes) return s;
  ByteReader r(*bytes);
  if (r.Int32() != kHeatmapSettingsVersion) return s;
  s.slot = r.Int32().value_or(0);
  s.minCount = r.Int32().value_or(1);
  s.maxCount = r.Int32().value_or(10);
  return s;
}

bool SaveHeatmapSettings(const HeatmapSettings& settings) {
  const std::string path = DataFolderFile(kFile);
  const std::vector<unsigned char> bytes = EncodeHeatmapSettings(settings);
  return !path.empty() && WriteFileAtomic(path, std::span(bytes.data(), bytes.size()));
}
