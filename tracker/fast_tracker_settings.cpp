#include "tracker/fast_tracker_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/obs_data_path.h"
#include "tracker/auto_run_settings.h"
#include "tracker/script_run_params.h"

std::vector<unsigned char> EncodeFastTrackerSettingsFile(const FastTrackerSettings& s) {
  ByteWriter w;
  w.Int32(kFastTrackerSettingsVersion);
  w.Byte(s.LimitSpeed);
  w.Byte(s.LimitPA);
  w.Zeros(6);
  w.Double(s.SpeedStart);
  w.Double(s.SpeedStop);
  w.Double(s.PAStart);
  w.Double(s.PAStop);
  w.Zeros(36);
  w.Int32(s.Mode);
  w.Zeros(16);
  return w.Take();
}

std::optional<FastTrackerSettings> DecodeFastTrackerSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kFastTrackerSettingsVersion || r.remaining() < kFastTrackerSettingsBytes)
    return std::nullopt;
  FastTrackerSettings s;
  s.LimitSpeed = *r.Byte();
  s.LimitPA = *r.Byte();
  r.Skip(6);
  s.SpeedStart = *r.Double();
  s.SpeedStop = *r.Double();
  s.PAStart = *r.Double();
  s.PAStop = *r.Double();
  r.Skip(36);
  s.Mode = *r.Int32();
  return s;
}

bool LoadFastTrackerSettings(FastTrackerSettings& settings) {
  settings = FastTrackerSettings{};
  const std::string path = ResolveObsDataPath(kFastTrackerSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kFastTrackerSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodeFastTrackerSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveFastTrackerSettings(int which, const FastTrackerSettings& settings) {
  const std::string path = GetObsDataPath(kFastTrackerSettingsFile, which == 1);
  return !path.empty() && WriteFileAtomic(path, EncodeFastTrackerSettingsFile(settings));
}

bool SaveFastTrackerSettingsBoth(const FastTrackerSettings& settings) {
  return SaveFastTrackerSettings(0, settings) && SaveFastTrackerSettings(1, settings);
}

void FillFastTrackerFromScript(FastTrackerSettings& s, const ScriptRunParams& script) {
  s.Mode = script.SensitivityMode;
  s.LimitSpeed = script.LimitSpeed;
  s.SpeedStart = script.SpeedStart;
  s.SpeedStop = script.SpeedStop;
  s.LimitPA = script.LimitPA;
  s.PAStart = script.PAStart;
  s.PAStop = script.PAStop;
}

void FillFastTrackerFromAutoRun(FastTrackerSettings& s, const AutoRunSettings& autoRun) {
  s.LimitSpeed = autoRun.limitSpeed;
  s.SpeedStart = autoRun.speedStart;
  s.SpeedStop = autoRun.speedStop;
  s.LimitPA = autoRun.limitPA;
  s.PAStart = autoRun.paStart;
  s.PAStop = autoRun.paStop;
}
