#include "orbits/uncertainty_plot_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kUsedBytes = 28;

}  // namespace

std::vector<unsigned char> EncodeUncertaintyPlotSettings(const UncertaintyPlotSettings& s) {
  ByteWriter w;
  w.Byte(s.showPlot);
  w.Zeros(3);
  w.Int32(s.timeReference);
  w.Byte(s.applyOffset);
  w.Zeros(3);
  w.Int32(s.offsetDays);
  w.Int32(s.offsetHours);
  w.Int32(s.offsetMinutes);
  w.Int32(s.offsetSeconds);
  w.Zeros(kUncertaintyPlotSettingsBytes - kUsedBytes);
  return w.Take();
}

bool DecodeUncertaintyPlotSettings(std::span<const unsigned char> bytes,
                                   UncertaintyPlotSettings& settings) {
  if (bytes.size() != kUncertaintyPlotSettingsBytes) return false;
  ByteReader r(bytes);
  UncertaintyPlotSettings s;
  s.showPlot = *r.Byte();
  r.Skip(3);
  s.timeReference = *r.Int32();
  s.applyOffset = *r.Byte();
  r.Skip(3);
  s.offsetDays = *r.Int32();
  s.offsetHours = *r.Int32();
  s.offsetMinutes = *r.Int32();
  s.offsetSeconds = *r.Int32();
  settings = s;
  return true;
}

bool LoadUncertaintyPlotSettings(UncertaintyPlotSettings& settings) {
  const auto bytes = ReadWholeFile(DataFolderFile(kUncertaintyPlotSettingsFile),
                                   kUncertaintyPlotSettingsBytes + 1);
  return bytes && DecodeUncertaintyPlotSettings(*bytes, settings);
}

bool SaveUncertaintyPlotSettings(const UncertaintyPlotSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kUncertaintyPlotSettingsFile),
                         EncodeUncertaintyPlotSettings(settings));
}
