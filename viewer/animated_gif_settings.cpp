#include "viewer/animated_gif_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::int32_t GifMaxDepthOfQuality(std::int32_t quality) {
  switch (quality) {
    case 1:
      return 8;
    case 2:
      return 1;
    default:
      return 16;
  }
}

std::vector<unsigned char> EncodeAnimatedGifFile(const AnimatedGifSettings& s) {
  ByteWriter w;
  w.Int32(kAnimatedGifVersion);
  WriteTextField(w, s.gifPath, kAnimatedGifPathBytes);
  w.Int32(s.durationSeconds);
  w.Int32(s.quality);
  w.Bytes(s.reserved);
  return w.Take();
}

std::optional<AnimatedGifSettings> DecodeAnimatedGifFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kAnimatedGifVersion || r.remaining() < kAnimatedGifRecordBytes)
    return std::nullopt;
  AnimatedGifSettings s;
  ReadTextField(r, kAnimatedGifPathBytes, s.gifPath);
  s.durationSeconds = *r.Int32();
  s.quality = *r.Int32();
  r.Bytes(s.reserved);
  return s;
}

AnimatedGifSettings LoadAnimatedGifSettings() {
  const auto bytes = ReadFileHead(DataFolderFile(kAnimatedGifFile),
                                  sizeof(std::int32_t) + kAnimatedGifRecordBytes);
  if (!bytes) return {};
  return DecodeAnimatedGifFile(*bytes).value_or(AnimatedGifSettings{});
}

bool SaveAnimatedGifSettings(const AnimatedGifSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kAnimatedGifFile), EncodeAnimatedGifFile(settings));
}
