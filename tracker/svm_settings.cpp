#include "tracker/svm_settings.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/settings_tracker3_conf.dat";
constexpr std::size_t kReservedBytes = 8228;
constexpr std::size_t kTailBytes = 16;

}  // namespace

std::optional<SvmSettings> DecodeSvmSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kSvmSettingsVersion) return std::nullopt;
  SvmSettings s;
  if (!ReadTextField(r, kSvmPathFieldBytes, s.svmPredictPath) ||
      !ReadTextField(r, kSvmPathFieldBytes, s.primaryModelPath) ||
      !ReadTextField(r, kSvmPathFieldBytes, s.secondaryModelPath) || !r.Skip(kReservedBytes))
    return std::nullopt;
  const std::optional<std::int32_t> choice = r.Int32();
  if (!choice || !r.Skip(kTailBytes)) return std::nullopt;
  s.modelFileChoice = *choice;
  return s;
}

std::vector<unsigned char> EncodeSvmSettingsFile(const SvmSettings& s) {
  ByteWriter w;
  w.Int32(kSvmSettingsVersion);
  WriteTextField(w, s.svmPredictPath, kSvmPathFieldBytes);
  WriteTextField(w, s.primaryModelPath, kSvmPathFieldBytes);
  WriteTextField(w, s.secondaryModelPath, kSvmPathFieldBytes);
  w.Zeros(kReservedBytes);
  w.Int32(s.modelFileChoice);
  w.Zeros(kTailBytes);
  return w.Take();
}

bool LoadTrackerSettings3(SvmSettings& settings, bool autoRunActive, const CConfig* overrides) {
  settings = SvmSettings{};
  bool read = false;
  if (auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kSvmSettingsBytes)) {
    if (std::optional<SvmSettings> decoded = DecodeSvmSettingsFile(*bytes)) {
      settings = *decoded;
      read = true;
    }
  }
  if (autoRunActive && overrides) {
    // GetOverrideValue gives nothing for "CURRENT_VALUE".
    if (auto value = overrides->GetOverrideValue("SVM_USE_PRIMARY_MODEL"))
      settings.modelFileChoice = OverrideBool(*value) ? 0 : 1;
  }
  return read;
}

bool SaveTrackerSettings3(const SvmSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeSvmSettingsFile(settings));
}
