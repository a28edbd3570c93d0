#pragma once
// The Recorder window's record in "/settings_record_img_viewer.dat" of the data folder (int32
// version 0x20001, then 72 bytes), and the outside screen recorder's path in
// "/scr_recorder_conf.dat" (4096 bytes, a zero-terminated path at the start).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kRecorderSettingsVersion = 0x20001;
constexpr std::size_t kRecorderSettingsBytes = 72;
constexpr std::size_t kScreenRecorderConfBytes = 4096;
inline constexpr const char* kRecorderSettingsFile = "/settings_record_img_viewer.dat";
inline constexpr const char* kScreenRecorderConfFile = "/scr_recorder_conf.dat";

enum CaptureSource : std::int32_t {
  kCaptureImageOnly = 0,
  kCaptureImageViewer = 1,
  kCaptureScreen = 2
};

struct RecorderSettings {
  std::int32_t hotKeyLetter = 17;     // 0 to 25, "A" to "Z"
  std::int32_t frameRateIndex = 23;   // frames per second minus one
  std::int32_t maxDurationIndex = 1;  // minutes minus one
  std::int32_t captureSource = kCaptureImageOnly;
  std::array<std::uint8_t, 56> reserved{};

  std::int32_t FramesPerSecond() const { return frameRateIndex + 1; }
  std::int32_t Minutes() const { return maxDurationIndex + 1; }
  bool operator==(const RecorderSettings&) const = default;
};

std::vector<unsigned char> EncodeRecorderSettingsFile(const RecorderSettings& settings);
// Nothing for another version or a short file; a field outside its range takes its default.
std::optional<RecorderSettings> DecodeRecorderSettingsFile(std::span<const unsigned char> bytes);
// The defaults when the file is missing or unusable.
RecorderSettings LoadRecorderSettings();
bool SaveRecorderSettings(const RecorderSettings& settings);

// Nothing when the file cannot be read or is shorter than 4096 bytes.
std::optional<std::string> ReadScreenRecorderPath();
// The path cut to 4095 bytes; false when the file cannot be written.
bool WriteScreenRecorderPath(const std::string& path);
