#include "satellites/plot_sat_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::vector<unsigned char> EncodePlotSatSettings(const PlotSatSettings& s) {
  ByteWriter w;
  w.Int32(kPlotSatSettingsVersion);
  for (std::uint8_t b : {s.unused0, s.showShadow, s.showTerminator, s.showHome, s.showLabels,
                         s.showSubPoints, std::uint8_t{0}, std::uint8_t{0}})
    w.Byte(b);
  w.Int32(s.unused8);
  w.Int32(s.zoom);
  return w.Take();
}

PlotSatSettings DecodePlotSatSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const auto version = r.Int32();
  if (!version || *version != kPlotSatSettingsVersion || r.remaining() < 16) return {};
  PlotSatSettings s;
  s.unused0 = *r.Byte();
  s.showShadow = *r.Byte();
  s.showTerminator = *r.Byte();
  s.showHome = *r.Byte();
  s.showLabels = *r.Byte();
  s.showSubPoints = *r.Byte();
  r.Byte();
  r.Byte();
  s.unused8 = *r.Int32();
  s.zoom = *r.Int32();
  return s;
}

PlotSatSettings LoadPlotSatSettings() {
  const std::string path = DataFolderFile(kPlotSatSettingsFile);
  if (path.empty()) return {};
  const auto bytes = ReadFileHead(path, 20);
  return bytes ? DecodePlotSatSettings(*bytes) : PlotSatSettings{};
}

void SavePlotSatSettings(const PlotSatSettings& s) {
  const std::string path = DataFolderFile(kPlotSatSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodePlotSatSettings(s));
}
