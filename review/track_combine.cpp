#include "review/track_combine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/img_frame_engine_args.h"

namespace {

constexpr std::size_t kRecordBytes = 36;

}  // namespace

std::vector<unsigned char> EncodeTrackCombineSettingsFile(const TrackCombineSettings& s) {
  ByteWriter w;
  w.Int32(kTrackCombineSettingsVersion);
  for (std::int32_t v : {s.zoom, s.contrast, s.intensity, s.motion, s.viewMode}) w.Int32(v);
  w.Bytes(s.reserved);
  return w.Take();
}

bool DecodeTrackCombineSettingsFile(std::span<const unsigned char> bytes,
                                    TrackCombineSettings& settings) {
  settings = TrackCombineSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kTrackCombineSettingsVersion || r.remaining() < kRecordBytes)
    return false;
  TrackCombineSettings s;
  for (std::int32_t* v : {&s.zoom, &s.contrast, &s.intensity, &s.motion, &s.viewMode})
    *v = *r.Int32();
  r.Bytes(s.reserved);
  settings = s;
  return true;
}

bool LoadTrackCombineSettings(TrackCombineSettings& settings) {
  settings = TrackCombineSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kTrackCombineSettingsFile), 4 + kRecordBytes);
  return bytes && DecodeTrackCombineSettingsFile(*bytes, settings);
}

void SaveTrackCombineSettings(const TrackCombineSettings& settings) {
  const std::string path = DataFolderFile(kTrackCombineSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeTrackCombineSettingsFile(settings));
}

FramePixel CombineStartPosition(const TrackStart& track, std::span<const FrameSlot> slots,
                                std::int32_t referenceTime) {
  if (referenceTime == 0 || slots.empty()) return {track.x, track.y};
  const FrameSlot& a = slots.front();
  const FrameSlot& b = slots.back();
  const double m0 = a.obsTime + 0.5 * a.exposure, m1 = b.obsTime + 0.5 * b.exposure;
  const double r = referenceTime == 1 ? (m0 + m1) / 2.0 : referenceTime == 2 ? m1 : 0.0;
  return BackAlongMotion(track.motion, b.obsTime - a.obsTime, m0 - r, track.x, track.y);
}

std::int32_t CombineKernel(const TrackCombineSettings& s) {
  if (s.motion == 1 && s.viewMode == 1) return kAboveBackgroundStackKernel;
  const std::int32_t kind = s.viewMode == 0 ? 2 : s.viewMode == 1 ? 3 : 1;
  return StackModeKernel(s.motion, kind);
}

std::vector<std::uint32_t> RenderCombineBitmap(std::span<const std::uint16_t> stack,
                                               std::int32_t width, std::int32_t height,
                                               std::int32_t cx, std::int32_t cy,
                                               const TrackCombineSettings& settings, double level,
                                               double spread) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kCombineSide) * kCombineSide, 0u);
  const std::int32_t z = std::max(1, settings.zoom);
  const double s = std::pow(2.0 * (1.0 - (settings.contrast + 1000) / 2000.0), 7) * 4.0 * spread;
  double lo = std::max(0.0, level - s), hi = std::min(65535.0, level + s);
  if (lo == hi) {
    if (lo != 0.0)
      lo = hi - 1.0;
    else
      hi = 1.0;
  }
  const double f = 255.0 / (hi - lo);
  const double g = settings.intensity + kCombineDisplayOffset - f * lo;
  const std::int32_t left = (width - kCombineSide / z) / 2 - width / 2 + cx;
  const std::int32_t top = (height - kCombineSide / z) / 2 - height / 2 + cy;
  const bool usable =
      width > 0 && height > 0 &&
      stack.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (!usable) return out;
  for (std::int32_t j = 0; j < kCombineSide; ++j) {
    const std::int32_t sy = top + j / z;
    if (sy < 0 || sy >= height) continue;
    for (std::int32_t i = 0; i < kCombineSide; ++i) {
      const std::int32_t sx = left + i / z;
      if (sx < 0 || sx >= width) continue;
      const double v = stack[static_cast<std::size_t>(sy) * width + sx] * f + g;
      const auto grey = static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
      out[static_cast<std::size_t>(j) * kCombineSide + i] = grey * 0x010101u;
    }
  }
  return out;
}
