#pragma once
// The automatic run's settings, "/auto_run_conf.dat" in the data folder: int32 version
// 0x20007, then the 144-byte record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kAutoRunSettingsVersion = 0x20007;
// Same layout; its image selection is not used.
constexpr std::int32_t kAutoRunSettingsOldVersion = 0x20006;
constexpr std::size_t kAutoRunSettingsBytes = 144;
inline constexpr const char* kAutoRunSettingsFile = "/auto_run_conf.dat";

// Tracker bits.
constexpr std::int32_t kAutoRunBitDefault = 1;
constexpr std::int32_t kAutoRunBitSynthetic = 2;
constexpr std::int32_t kAutoRunBitFast = 4;
constexpr std::int32_t kAutoRunBitBackground = 8;

struct AutoRunSettings {
  bool performExpressCalibration = true;
  bool runTracker = true;
  bool closeOnFinish = true;
  std::int32_t sensitivity = 50;  // percent
  bool limitSpeed = false;
  double speedStart = 0.2;  // arcsec per minute
  double speedStop = 0.8;
  bool limitPA = false;
  double paStart = 220.0;  // degrees
  double paStop = 340.0;
  bool forceGranularity = false;
  std::int32_t granularity = 67;  // percent
  bool cropSearch = true;
  std::int32_t cropAmount = 60;  // pixels
  bool multithreading = true;
  std::int32_t threads = 3;  // 2..8
  std::int32_t tracksToVerify = 300;
  std::int32_t minConfidence = 3;  // 0 Unknown .. 4 High
  double maxStreak = 4.0;          // pixels
  std::int32_t contrast = 0;
  std::int32_t intensity = 0;
  std::int32_t imageSelection = 0;  // 0 all, 1..9 every n+1-th, 10..14 the first 11..30
  double minImageShift = -1.0;      // pixels; -1 none
  bool saveZeroMotion = false;
  bool skipObservations = false;
  bool skipSnapshots = false;
  std::int32_t observatorySelection = -1;  // -1 none, 1..999 a number, 1000 and above an id
  std::int32_t bits = kAutoRunBitDefault | kAutoRunBitSynthetic;

  bool operator==(const AutoRunSettings&) const = default;
};

// Synthetic when its bit is set or the fast bit is clear.
bool UsesSyntheticTracker(const AutoRunSettings& settings);
bool OperatesInBackground(const AutoRunSettings& settings);
// The tracker threads a fresh data folder proposes: the CPUs this process may use, within 2..8.
std::int32_t ProposedAutoRunThreads();

std::vector<unsigned char> EncodeAutoRunSettingsFile(const AutoRunSettings& settings);
// Versions 0x20006 and 0x20007 only; a bits field of 0 becomes the default.
std::optional<AutoRunSettings> DecodeAutoRunSettingsFile(std::span<const unsigned char> bytes);

// The data folder's settings file; empty when the data folder is unknown.
std::string AutoRunSettingsPath();
// Reads the file into settings; false, settings untouched, when it is missing or refused.
bool LoadAutoRunSettings(AutoRunSettings& settings);
bool SaveAutoRunSettings(const AutoRunSettings& settings);
