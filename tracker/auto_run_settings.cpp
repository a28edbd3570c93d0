#include "tracker/auto_run_settings.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/cpu_count.h"

namespace {

// Fields in file order; a gap is padding or reserved bytes.
void WriteRecord(ByteWriter& w, const AutoRunSettings& s) {
  w.Byte(s.performExpressCalibration);
  w.Byte(s.runTracker);
  w.Byte(s.closeOnFinish);
  w.Zeros(1);
  w.Int32(s.sensitivity);
  w.Byte(s.limitSpeed);
  w.Zeros(7);
  w.Double(s.speedStart);
  w.Double(s.speedStop);
  w.Byte(s.limitPA);
  w.Zeros(7);
  w.Double(s.paStart);
  w.Double(s.paStop);
  w.Byte(s.forceGranularity);
  w.Zeros(3);
  w.Int32(s.granularity);
  w.Byte(s.cropSearch);
  w.Zeros(3);
  w.Int32(s.cropAmount);
  w.Byte(s.multithreading);
  w.Zeros(3);
  for (std::int32_t v : {s.threads, s.tracksToVerify, s.minConfidence}) w.Int32(v);
  w.Double(s.maxStreak);
  for (std::int32_t v : {s.contrast, s.intensity, s.imageSelection}) w.Int32(v);
  w.Zeros(4);
  w.Double(s.minImageShift);
  w.Zeros(8);
  w.Byte(s.saveZeroMotion);
  w.Byte(s.skipObservations);
  w.Byte(s.skipSnapshots);
  w.Zeros(1);
  w.Int32(s.observatorySelection);
  w.Int32(s.bits);
  w.Zeros(4);
}

bool Flag(ByteReader& r) {
  return *r.Byte() != 0;
}

AutoRunSettings ReadRecord(ByteReader& r) {
  AutoRunSettings s;
  s.performExpressCalibration = Flag(r);
  s.runTracker = Flag(r);
  s.closeOnFinish = Flag(r);
  r.Skip(1);
  s.sensitivity = *r.Int32();
  s.limitSpeed = Flag(r);
  r.Skip(7);
  s.speedStart = *r.Double();
  s.speedStop = *r.Double();
  s.limitPA = Flag(r);
  r.Skip(7);
  s.paStart = *r.Double();
  s.paStop = *r.Double();
  s.forceGranularity = Flag(r);
  r.Skip(3);
  s.granularity = *r.Int32();
  s.cropSearch = Flag(r);
  r.Skip(3);
  s.cropAmount = *r.Int32();
  s.multithreading = Flag(r);
  r.Skip(3);
  for (std::int32_t* v : {&s.threads, &s.tracksToVerify, &s.minConfidence}) *v = *r.Int32();
  s.maxStreak = *r.Double();
  for (std::int32_t* v : {&s.contrast, &s.intensity, &s.imageSelection}) *v = *r.Int32();
  r.Skip(4);
  s.minImageShift = *r.Double();
  r.Skip(8);
  s.saveZeroMotion = Flag(r);
  s.skipObservations = Flag(r);
  s.skipSnapshots = Flag(r);
  r.Skip(1);
  s.observatorySelection = *r.Int32();
  s.bits = *r.Int32();
  return s;
}

}  // namespace

bool UsesSyntheticTracker(const AutoRunSettings& s) {
  return (s.bits & kAutoRunBitSynthetic) != 0 || (s.bits & kAutoRunBitFast) == 0;
}

std::int32_t ProposedAutoRunThreads() {
  return std::clamp(platform::UsableCpuCount(), 2, 8);
}

bool OperatesInBackground(const AutoRunSettings& s) {
  return (s.bits & kAutoRunBitBackground) != 0;
}

std::vector<unsigned char> EncodeAutoRunSettingsFile(const AutoRunSettings& settings) {
  ByteWriter w;
  w.Int32(kAutoRunSettingsVersion);
  WriteRecord(w, settings);
  return w.Take();
}

std::optional<AutoRunSettings> DecodeAutoRunSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || (*version != kAutoRunSettingsVersion && *version != kAutoRunSettingsOldVersion))
    return std::nullopt;
  if (r.remaining() < kAutoRunSettingsBytes) return std::nullopt;
  AutoRunSettings s = ReadRecord(r);
  if (*version == kAutoRunSettingsOldVersion) s.imageSelection = 0;
  if (s.bits == 0) s.bits = AutoRunSettings{}.bits;
  return s;
}

std::string AutoRunSettingsPath() {
  return DataFolderFile(kAutoRunSettingsFile);
}

bool LoadAutoRunSettings(AutoRunSettings& settings) {
  const std::string path = AutoRunSettingsPath();
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kAutoRunSettingsBytes);
  if (!bytes) return false;
  const std::optional<AutoRunSettings> decoded = DecodeAutoRunSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveAutoRunSettings(const AutoRunSettings& settings) {
  const std::string path = AutoRunSettingsPath();
  return !path.empty() && WriteFileAtomic(path, EncodeAutoRunSettingsFile(settings));
}
