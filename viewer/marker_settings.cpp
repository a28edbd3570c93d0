#include "viewer/marker_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kTagBytes = 4;

std::array<std::int32_t*, 9> Fields(MarkerSettings& s) {
  return {&s.marker1Color,    &s.marker1Style,     &s.marker2Color,
          &s.marker2Style,    &s.markerVisibility, &s.markerRadius,
          &s.markerThickness, &s.lineColor,        &s.lineMode};
}

PreviewPoint At(double x, double y) {
  return {static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace

std::vector<unsigned char> EncodeMarkerSettingsFile(const MarkerSettings& settings) {
  MarkerSettings copy = settings;
  ByteWriter w;
  w.Int32(kMarkerSettingsTag);
  for (const std::int32_t* field : Fields(copy)) w.Int32(*field);
  return w.Take();
}

bool DecodeMarkerSettingsFile(std::span<const unsigned char> bytes, MarkerSettings& settings) {
  settings = MarkerSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> tag = r.Int32();
  if (!tag || *tag != kMarkerSettingsTag || r.remaining() < sizeof(MarkerSettings)) return false;
  for (std::int32_t* field : Fields(settings)) *field = *r.Int32();
  return true;
}

bool ReadMarkerSettings(MarkerSettings& settings) {
  settings = MarkerSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kMarkerSettingsFile), kTagBytes + sizeof(MarkerSettings));
  return bytes && DecodeMarkerSettingsFile(*bytes, settings);
}

void WriteMarkerSettings(const MarkerSettings& settings) {
  const std::string path = DataFolderFile(kMarkerSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeMarkerSettingsFile(settings));
}

MarkerStylePreview PreviewMarkerStyle(std::int32_t style, int w, int h) {
  MarkerStylePreview p;
  const double insetX = 0.2 * w, insetY = 0.2 * h;
  switch (style) {
    case kMarkerCircle:
    case kMarkerSquare:
      p.ellipse = style == kMarkerCircle;
      p.rectangle = style == kMarkerSquare;
      p.topLeft = At(insetX, insetY);
      p.bottomRight = At(w - insetX, h - insetY);
      break;
    case kMarkerDiamond:
      p.lines.push_back({At(0.5 * w, insetY), At(insetX, 0.5 * h), At(0.5 * w, h - insetY),
                         At(w - insetX - 1, 0.5 * h), At(0.5 * w, insetY)});
      break;
    case kMarkerTicks: {
      const PreviewPoint centre = At(0.5 * w, 0.5 * h);
      p.lines.push_back({At(0.5 * w, insetY), {centre.x, centre.y - 2}});
      p.lines.push_back({At(w - insetX, 0.5 * h), {centre.x + 2, centre.y}});
      break;
    }
    default:
      break;
  }
  return p;
}
