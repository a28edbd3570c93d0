/*
 * Converts the smoothing settings to and from a fixed 18-byte record and turns them into a
 * calibration request for previewing one frame. Loading reads the head of the file, decodes it and
 * assigns the result last, so a failure at either step leaves the caller's settings alone. Saving
 * encodes the record and writes it in one atomic step.
 */
#include "improc/smooth_kernel_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/conf_smooth_kernel.dat";
constexpr std::size_t kFileBytes = 18;
constexpr double kPreviewTargetLevel = 1000.0;

}  // namespace

std::vector<unsigned char> EncodeSmoothKernelFile(const SmoothKernelSettings& s) {
  ByteWriter w;
  w.Int32(kSmoothKernelVersion);
  w.Byte(s.previewPseudoFlat);
  w.Int32(s.windowLength);
  w.Int32(s.passes);
  w.Int32(s.percent);
  // Not read back, but the decoder's length check counts it: 4 + 1 + 3 x 4 + 1 = 18.
  w.Byte(0);
  return w.Take();
}

std::optional<SmoothKernelSettings> DecodeSmoothKernelFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The version must be read first, as remaining() is then compared with the 14 bytes after it.
  // This check is what allows the unchecked dereferences below.
  if (r.Int32() != kSmoothKernelVersion || r.remaining() < kFileBytes - 4) return std::nullopt;
  SmoothKernelSettings s;
  s.previewPseudoFlat = *r.Byte() != 0;
  s.windowLength = *r.Int32();
  s.passes = *r.Int32();
  s.percent = *r.Int32();
  return s;
}

bool LoadSmoothKernelSettings(SmoothKernelSettings& settings) {
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), kFileBytes);
  if (!bytes) return false;
  const auto decoded = DecodeSmoothKernelFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveSmoothKernelSettings(const SmoothKernelSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeSmoothKernelFile(settings));
}

FrameCalibration SmoothPreviewRequest(const SmoothKernelSettings& settings,
                                      std::int32_t frameIndex) {
  FrameCalibration r;
  r.keepInEngine = true;
  r.frameIndex = frameIndex;
  r.lastPassMode = 1;
  r.scale = 1.0f;
  r.pedestal = 0.0f;
  r.offsetWeight = 1.0;
  r.flatLevel = 1.0;
  r.flatBufferId = kNoFlatBuffer;
  r.window = settings.windowLength;
  // Zero passes turns the smoothing off, while window and percent are filled in either way.
  r.passes = settings.previewPseudoFlat ? settings.passes : 0;
  r.percent = settings.percent;
  r.targetLevel = kPreviewTargetLevel;
  return r;
}
