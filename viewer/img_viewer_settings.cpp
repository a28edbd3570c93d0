#include "viewer/img_viewer_settings.h"

#include <bit>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/conf_img_viewer.dat";
constexpr std::size_t kRecordBytes = sizeof(ImgViewerSettings);
constexpr std::int32_t kMaxZoom = 1024;

// The zoom steps of the slider: powers of two from 1 to 1024.
bool IsZoomStep(std::int32_t zoom) {
  return zoom >= 1 && zoom <= kMaxZoom && std::has_single_bit(static_cast<std::uint32_t>(zoom));
}

}  // namespace

std::vector<unsigned char> EncodeImgViewerSettingsFile(const ImgViewerSettings& s) {
  ByteWriter w;
  w.Int32(static_cast<std::int32_t>(kImgViewerSettingsVersion));
  w.Int32(s.crosshair);
  w.Byte(s.largeView);
  w.Byte(s.catalogStars);
  w.Byte(s.photometryStars);
  w.Zeros(1);
  w.Int32(s.zoom);
  w.Int32(s.contrast);
  w.Int32(s.intensity);
  w.Byte(s.inverted);
  w.Zeros(3);
  w.Int32(s.stackMode);
  w.Int32(s.viewLayer);
  w.Byte(s.falseColor);
  w.Byte(s.starMask);
  w.Zeros(2);
  w.Int32(s.levelMode);
  w.Int32(s.layoutFlags);
  w.Zeros(12);
  w.Byte(s.cursorInfo);
  w.Byte(s.activeCompStars);
  w.Byte(s.rawMagnitudes);
  w.Zeros(1);
  return w.Take();
}

std::optional<ImgViewerSettings> DecodeImgViewerSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != static_cast<std::int32_t>(kImgViewerSettingsVersion) ||
      r.remaining() < kRecordBytes)
    return std::nullopt;
  ImgViewerSettings s;
  s.crosshair = *r.Int32();
  s.largeView = *r.Byte();
  s.catalogStars = *r.Byte();
  s.photometryStars = *r.Byte();
  r.Skip(1);
  s.zoom = *r.Int32();
  s.contrast = *r.Int32();
  s.intensity = *r.Int32();
  s.inverted = *r.Byte();
  r.Skip(3);
  s.stackMode = *r.Int32();
  s.viewLayer = *r.Int32();
  s.falseColor = *r.Byte();
  s.starMask = *r.Byte();
  r.Skip(2);
  s.levelMode = *r.Int32();
  s.layoutFlags = *r.Int32();
  r.Skip(12);
  s.cursorInfo = *r.Byte();
  s.activeCompStars = *r.Byte();
  s.rawMagnitudes = *r.Byte();
  return s;
}

ImgViewerSettings ReadImgViewerSettings() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kRecordBytes);
  ImgViewerSettings s;
  if (bytes) s = DecodeImgViewerSettingsFile(*bytes).value_or(ImgViewerSettings{});
  s.rawMagnitudes = 0;
  if (!IsZoomStep(s.zoom)) s.zoom = ImgViewerSettings{}.zoom;
  return s;
}

void WriteImgViewerSettings(const ImgViewerSettings& settings) {
  WriteFileAtomic(DataFolderFile(kFileName), EncodeImgViewerSettingsFile(settings));
}
