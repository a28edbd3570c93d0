#include "satellites/plot_sat_control_settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "tools/date_time_text.h"

namespace {

void PutInt(std::vector<unsigned char>& b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t GetInt(std::span<const unsigned char> b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

PlotSatControlSettings DefaultPlotSatControlSettings(double now) {
  PlotSatControlSettings s;
  s.startText = FormatDateTimeText(now);
  return s;
}

std::vector<unsigned char> EncodePlotSatControlSettings(const PlotSatControlSettings& s) {
  std::vector<unsigned char> b(4 + kPlotSatControlBytes, 0);
  PutInt(b, 0, kPlotSatControlVersion);
  const std::size_t n = std::min<std::size_t>(s.startText.size(), 127);
  std::memcpy(b.data() + 4, s.startText.data(), n);
  b[4 + 128] = s.utc;
  PutInt(b, 4 + 132, s.durationMinutes);
  PutInt(b, 4 + 136, s.offsetHours);
  PutInt(b, 4 + 140, s.viewMode);
  PutInt(b, 4 + 144, s.stepCode);
  b[4 + 696] = s.startNow;
  b[4 + 697] = s.realTime;
  PutInt(b, 4 + 700, s.speedCode);
  return b;
}

bool DecodePlotSatControlSettings(std::span<const unsigned char> bytes, PlotSatControlSettings& s) {
  if (bytes.size() < 4 + kPlotSatControlBytes || GetInt(bytes, 0) != kPlotSatControlVersion)
    return false;
  const auto r = bytes.subspan(4);
  const char* text = reinterpret_cast<const char*>(r.data());
  s.startText.assign(text, strnlen(text, 127));
  s.utc = r[128];
  s.durationMinutes = GetInt(r, 132);
  s.offsetHours = GetInt(r, 136);
  s.viewMode = GetInt(r, 140);
  s.stepCode = GetInt(r, 144);
  s.startNow = r[696];
  s.realTime = r[697];
  s.speedCode = GetInt(r, 700);
  return true;
}

PlotSatControlSettings LoadPlotSatControlSettings(double now) {
  PlotSatControlSettings s = DefaultPlotSatControlSettings(now);
  const std::string path = DataFolderFile(kPlotSatControlFile);
  if (path.empty()) return s;
  const auto bytes = ReadFileHead(path, 4 + kPlotSatControlBytes);
  if (bytes && !DecodePlotSatControlSettings(*bytes, s)) s = DefaultPlotSatControlSettings(now);
  return s;
}

void SavePlotSatControlSettings(const PlotSatControlSettings& s) {
  const std::string path = DataFolderFile(kPlotSatControlFile);
  if (!path.empty()) WriteFileAtomic(path, EncodePlotSatControlSettings(s));
}

int AnimationSpeedFactor(int code) {
  constexpr int kFactors[] = {-5, -2, -1, 0, 1, 2, 5};
  return code >= 100 && code <= 106 ? kFactors[code - 100] : 0;
}
