#include "tools/session_planner_settings.h"

#include <cmath>
#include <ctime>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersion = 0x20002;
constexpr std::size_t kTextBytes = 128;
constexpr std::size_t kFileBytes = 4 + 376;
constexpr std::size_t kSpareAfterZone = 44;

std::string SettingsPath() {
  return DataFolderFile("/settings_session_planner.dat");
}

}  // namespace

SessionPlannerSettings DefaultSessionPlannerSettings() {
  SessionPlannerSettings settings;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) settings.zoneHours = local.tm_gmtoff / 3600.0;
  return settings;
}

std::vector<unsigned char> EncodeSessionPlannerSettings(const SessionPlannerSettings& s) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Byte(s.utc ? 1 : 0);
  WriteTextField(w, s.startText, kTextBytes);
  WriteTextField(w, s.stopText, kTextBytes);
  w.Zeros(3);
  w.Int32(s.stepChoice);
  w.Int32(static_cast<std::int32_t>(std::lround(s.zoneHours)));
  w.Byte(s.filterEnabled ? 1 : 0);
  w.Zeros(3);
  const PlannerAltitudeLimits& l = s.limits;
  for (double v : {l.minMoon, l.maxMoon, l.minSun, l.maxSun, l.minTarget, l.maxTarget}) w.Double(v);
  w.Int32(s.dateFormat);
  w.Double(s.zoneHours);
  w.Zeros(kSpareAfterZone);
  return w.Take();
}

bool LoadSessionPlannerSettings(SessionPlannerSettings& settings) {
  const auto bytes = ReadFileHead(SettingsPath(), kFileBytes);
  if (!bytes || bytes->size() < kFileBytes) return false;
  ByteReader r(*bytes);
  if (r.Int32() != kVersion) return false;
  SessionPlannerSettings s;
  s.utc = r.Byte().value_or(1) != 0;
  ReadTextField(r, kTextBytes, s.startText);
  ReadTextField(r, kTextBytes, s.stopText);
  r.Skip(3);
  s.stepChoice = r.Int32().value_or(1);
  const std::int32_t wholeHours = r.Int32().value_or(0);
  s.filterEnabled = r.Byte().value_or(0) != 0;
  r.Skip(3);
  PlannerAltitudeLimits& l = s.limits;
  for (double* v : {&l.minMoon, &l.maxMoon, &l.minSun, &l.maxSun, &l.minTarget, &l.maxTarget})
    *v = r.Double().value_or(*v);
  s.dateFormat = r.Int32().value_or(1);
  const double zone = r.Double().value_or(0.0);
  // A file whose spare bytes do not hold the same zone keeps its whole hours.
  s.zoneHours = std::lround(zone) == wholeHours ? zone : wholeHours;
  settings = s;
  return true;
}

bool SaveSessionPlannerSettings(const SessionPlannerSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeSessionPlannerSettings(settings));
}
