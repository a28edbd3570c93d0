#include "viewer/blink_stacks.h"

#include <array>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::array<std::int32_t, 14> kIntervals = {50,  100, 150,  200,  250,  300,  400,
                                                     500, 750, 1000, 1500, 2000, 2500, 3000};
constexpr std::size_t kBlinkSettingsBytes = 9;
constexpr std::size_t kSnapshotSettingsBytes = 8;

}  // namespace

std::int32_t AnimationIntervalMs(std::int32_t rateIndex) {
  if (rateIndex < 1 || rateIndex > static_cast<std::int32_t>(kIntervals.size())) return -1;
  return kIntervals[static_cast<std::size_t>(rateIndex - 1)];
}

std::string BlinkRateText(std::int32_t rateIndex) {
  const std::int32_t ms = AnimationIntervalMs(rateIndex);
  return ms < 0 ? "None" : PrintfText("%i ms", ms);
}

std::vector<unsigned char> EncodeBlinkSettings(const BlinkSettings& settings) {
  ByteWriter w;
  w.Int32(kBlinkSettingsVersion);
  w.Int32(settings.rateIndex);
  w.Byte(settings.followTarget);
  return w.Take();
}

bool DecodeBlinkSettings(std::span<const unsigned char> bytes, BlinkSettings& settings) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kBlinkSettingsVersion || r.remaining() < 5) return false;
  settings.rateIndex = *r.Int32();
  settings.followTarget = *r.Byte();
  return true;
}

bool LoadBlinkSettings(BlinkSettings& settings) {
  const auto bytes = ReadFileHead(DataFolderFile(kBlinkSettingsFile), kBlinkSettingsBytes);
  return bytes && DecodeBlinkSettings(*bytes, settings);
}

void SaveBlinkSettings(const BlinkSettings& settings) {
  const std::string path = DataFolderFile(kBlinkSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeBlinkSettings(settings));
}

bool LoadSnapshotZoomChoice(std::int32_t& choice) {
  const auto bytes =
      ReadFileHead(DataFolderFile(kSnapshotViewerSettingsFile), kSnapshotSettingsBytes);
  if (!bytes) return false;
  ByteReader r(*bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kSnapshotViewerSettingsVersion) return false;
  const std::optional<std::int32_t> value = r.Int32();
  if (!value) return false;
  choice = *value;
  return true;
}

void SaveSnapshotZoomChoice(std::int32_t choice) {
  ByteWriter w;
  w.Int32(kSnapshotViewerSettingsVersion);
  w.Int32(choice);
  const std::string path = DataFolderFile(kSnapshotViewerSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, w.Take());
}

std::string TrackSnapshotFolder(std::string_view base, bool crossMatched, std::int32_t track) {
  return PrintfText("%s/%s/t%05i", std::string(base).c_str(), crossMatched ? "tracks-cm" : "tracks",
                    track);
}

std::string StackSnapshotName(std::int32_t zoom, std::int32_t stack, bool fullStack,
                              bool trackedMedian) {
  const char* mean = trackedMedian ? "" : "_mean";
  if (fullStack) return PrintfText("z%02i_full_stack%s.png", zoom, mean);
  return PrintfText("z%02i_s%02i%s.png", zoom, stack, mean);
}

std::string SnapshotFileName(std::int32_t slot) {
  return PrintfText("%s_s%02i.png", slot < 3 ? "z02" : "z04", slot % 3);
}
