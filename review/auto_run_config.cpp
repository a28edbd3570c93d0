#include "review/auto_run_config.h"

#include <utility>

#include "foundation/printf_text.h"
#include "review/auto_run_log.h"

namespace {

struct RecordKey {
  std::string_view key;
  bool AutoRunSettings::*flag = nullptr;
  std::int32_t AutoRunSettings::*integer = nullptr;
  double AutoRunSettings::*real = nullptr;
};

using S = AutoRunSettings;
constexpr RecordKey kRecordKeys[] = {
    {"PERFORM_EXPRESS_CALIBRATION", &S::performExpressCalibration},
    {"RUN_TRACKER", &S::runTracker},
    {"CLOSE_ON_FINISH", &S::closeOnFinish},
    {"SENSITIVITY_LEVEL", nullptr, &S::sensitivity},
    {"MAX_OBJECT_STREAK", nullptr, nullptr, &S::maxStreak},
    {"LIMIT_SPEED", &S::limitSpeed},
    {"SPEED_START", nullptr, nullptr, &S::speedStart},
    {"SPEED_STOP", nullptr, nullptr, &S::speedStop},
    {"LIMIT_PA", &S::limitPA},
    {"PA_START", nullptr, nullptr, &S::paStart},
    {"PA_STOP", nullptr, nullptr, &S::paStop},
    {"FORCE_GRANULARITY", &S::forceGranularity},
    {"GRANULARITY", nullptr, &S::granularity},
    {"CROP_SEARCH", &S::cropSearch},
    {"CROP_AMOUNT", nullptr, &S::cropAmount},
    {"ENABLE_MULTITHREADING", &S::multithreading},
    {"NUM_THREADS", nullptr, &S::threads},
    {"NUM_TRACKS_TO_VERIFY", nullptr, &S::tracksToVerify},
    {"MIN_TRACK_CONFIDENCE", nullptr, &S::minConfidence},
    {"IMAGE_CONTRAST_LEVEL", nullptr, &S::contrast},
    {"IMAGE_INTENSITY_LEVEL", nullptr, &S::intensity},
};

constexpr std::string_view kSyntheticKey = "TRACKER_TYPE_SYNTHETIC";
constexpr std::string_view kFastKey = "TRACKER_TYPE_FAST";

const char* BoolText(bool value) {
  return value ? "TRUE" : "FALSE";
}

// The file's value, or none when it keeps the setting.
std::optional<std::string> GivenValue(const CConfig& config, std::string_view key) {
  std::optional<std::string> value = config.GetValue(key);
  if (value && IsCurrentOverrideValue(*value)) return std::nullopt;
  return value;
}

void ApplyRecordKey(AutoRunSettings& s, const CConfig& config, const RecordKey& k) {
  const std::optional<std::string> value = GivenValue(config, k.key);
  if (!value) return;
  if (k.flag) s.*k.flag = OverrideBool(*value);
  if (k.integer) s.*k.integer = OverrideInt(*value);
  if (k.real) s.*k.real = OverrideReal(*value);
}

void ApplyTrackerType(AutoRunSettings& s, const CConfig& config) {
  auto given = [&](std::string_view key, std::int32_t bit) {
    const std::optional<std::string> value = GivenValue(config, key);
    return value ? OverrideBool(*value) : (s.bits & bit) != 0;
  };
  const bool synthetic = given(kSyntheticKey, kAutoRunBitSynthetic);
  const bool fast = given(kFastKey, kAutoRunBitFast);
  s.bits &= ~(kAutoRunBitSynthetic | kAutoRunBitFast);
  if (synthetic)
    s.bits |= kAutoRunBitSynthetic;
  else if (fast)
    s.bits |= kAutoRunBitFast;
}

void ApplyObjectMatch(AutoRunConfig& config, bool runActive) {
  struct Tolerance {
    std::string_view key;
    double ObjectMatchOverrides::*value;
    bool ObjectMatchOverrides::*given;
  };
  constexpr Tolerance kTolerances[] = {
      {"OBJ_MATCH_DISTANCE", &ObjectMatchOverrides::distance, &ObjectMatchOverrides::distanceGiven},
      {"OBJ_MATCH_SPEED", &ObjectMatchOverrides::speed, &ObjectMatchOverrides::speedGiven},
      {"OBJ_MATCH_PA", &ObjectMatchOverrides::angle, &ObjectMatchOverrides::angleGiven},
  };
  config.objectMatch = ObjectMatchOverrides{};
  for (const Tolerance& t : kTolerances) {
    if (const auto value = config.GetOverrideValue(t.key, runActive)) {
      config.objectMatch.*t.value = OverrideReal(*value);
      config.objectMatch.*t.given = true;
    }
  }
}

// OBSERVATORY_ID (1000 and above) before OBSERVATORY_NUMBER (1 and above); -1 for none.
void ApplyObservatory(AutoRunConfig& config, const OverrideFileRequest& request) {
  std::int32_t selection = -1;
  if (const auto id = config.GetOverrideValue("OBSERVATORY_ID", request.runActive)) {
    const int value = OverrideInt(*id);
    if (value >= 1000) selection = value;
  } else if (const auto number = config.GetOverrideValue("OBSERVATORY_NUMBER", request.runActive)) {
    const int value = OverrideInt(*number);
    if (value >= 1) selection = value;
  }
  config.settings.observatorySelection = selection;
  if (selection != -1 && request.observatoryChanged) request.observatoryChanged();
}

}  // namespace

std::string CurrentOverrideText(const AutoRunSettings& s, std::string_view key) {
  for (const RecordKey& k : kRecordKeys) {
    if (k.key != key) continue;
    if (k.flag) return BoolText(s.*k.flag);
    if (k.integer) return PrintfText("%i", s.*k.integer);
    return PrintfText("%f", s.*k.real);
  }
  if (key == kSyntheticKey) return BoolText((s.bits & kAutoRunBitSynthetic) != 0);
  if (key == kFastKey) return BoolText((s.bits & kAutoRunBitFast) != 0);
  return std::string(kOverrideCurrentValue);
}

void RegisterOverrideParameters(const AutoRunSettings& settings, CConfig& config) {
  RegisterOverrideKeys(config,
                       [&](std::string_view key) { return CurrentOverrideText(settings, key); });
}

void ApplyAutoRunOverrides(AutoRunSettings& settings, const CConfig& config) {
  for (const RecordKey& k : kRecordKeys) ApplyRecordKey(settings, config, k);
  ApplyTrackerType(settings, config);
}

CConfig& AutoRunConfig::BuildOverrideConfig(ConfigLogger logger) {
  overrides_ = std::make_unique<CConfig>(std::move(logger));
  RegisterOverrideParameters(settings, *overrides_);
  return *overrides_;
}

const CConfig* AutoRunConfig::ActiveOverrides(bool runActive) const {
  return runActive ? overrides_.get() : nullptr;
}

std::optional<std::string> AutoRunConfig::GetOverrideValue(std::string_view key,
                                                           bool runActive) const {
  const CConfig* overrides = ActiveOverrides(runActive);
  if (!overrides) return std::nullopt;
  return overrides->GetOverrideValue(key);
}

void AutoRunConfig::WriteLog(std::string_view text) const {
  review::WriteAutoRunLog(text, parentFolder);
}

bool LoadOverrideFile(AutoRunConfig& config, const OverrideFileRequest& request) {
  const std::string path = OverrideFilePath(request.inputFolder, request.userPath, request.logger);
  CConfig& overrides = config.BuildOverrideConfig(request.logger);
  if (!overrides.LoadConfig(path)) {
    // The record keeps the saved settings; the other subsystems still read the set, which holds
    // the lines applied before the refused one.
    if (request.logger)
      request.logger("LoadOverrideFile: Unable to load override file (may be unavailable)");
    return false;
  }
  ApplyAutoRunOverrides(config.settings, overrides);
  const auto shift =
      config.GetOverrideValue("TRACKER_MIN_IMAGE_SHIFT_IN_PIXELS", request.runActive);
  config.settings.minImageShift = shift ? OverrideReal(*shift) : -1.0;
  ApplyObjectMatch(config, request.runActive);
  ApplyObservatory(config, request);
  return true;
}
