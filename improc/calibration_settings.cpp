#include "improc/calibration_settings.h"

std::vector<unsigned char> EncodeCalibrationSettingsFile(const CalibrationSettings&) {
  return {};
}
std::optional<CalibrationSettings> DecodeCalibrationSettingsFile(std::span<const unsigned char>) {
  return std::nullopt;
}
bool LoadCalibrationSettings(CalibrationSettings& s) {
  s = {};
  return true;
}
bool SaveCalibrationSettings(bool, const CalibrationSettings&) {
  return false;
}
