#pragma once
// The records of the threshold evaluation: its grid settings (152 bytes, kept in five slot
// files), one grid step's result (96 bytes, stored whole in results files) and the run's
// summary block (80 bytes, copied whole into results files).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct EvalThresholdsSettings {
  double injectedSpeed = 0.0;  // arcseconds per minute; default: one pixel per median exposure
  double injectedPA = 50.0;    // degrees
  double fwhmStart = 3.0, fwhmStop = 3.0, fwhmStep = 0.5;
  double snrStart = 0.8, snrStop = 1.5, snrStep = 0.5;
  std::int32_t sensitivityStart = 0, sensitivityStop = 20, sensitivityStep = 5;
  std::int32_t granularityStart = 20, granularityStop = 67, granularityStep = 20;
  std::uint8_t fwhmUnit = 1;  // 0 arcseconds, 1 pixels
  std::uint8_t computeMagnitude = 0;
};
constexpr std::size_t kEvalThresholdsSettingsBytes = 152;

struct ThresholdStepResult {
  double fwhm = 0.0;
  double snr = 0.0;
  double magnitude = 0.0;  // median magnitude of the injected targets, 0 when not computed
  std::uint8_t fwhmUnit = 0;
  std::uint8_t magnitudeComputed = 0;
  std::int32_t sensitivity = 0;
  std::int32_t granularity = 0;
  double percentDetected = 0.0;
  double timeMs = 0.0;  // tracking time, summed over the tracker's slices
  std::int32_t numTracks = 0;
};
constexpr std::size_t kThresholdStepResultBytes = 96;

struct EvalThresholdsSummary {
  std::int64_t startTime = 0;  // seconds since 1970
  std::int64_t endTime = 0;
  std::uint8_t started = 0;
  std::int32_t iterations = 0;
};
constexpr std::size_t kEvalThresholdsSummaryBytes = 80;

// The five slot labels and the current slot, "\eval_slot_info.dat" (int32 0x1ffff, 504 bytes).
struct EvalSlotInfo {
  std::array<std::string, 5> labels{"unlabeled", "unlabeled", "unlabeled", "unlabeled",
                                    "unlabeled"};
  std::int32_t currentSlot = 0;  // 0 to 4
};

// Records without their version word; nothing for a record cut short.
std::vector<unsigned char> EncodeEvalThresholdsSettings(const EvalThresholdsSettings& s);
std::optional<EvalThresholdsSettings> DecodeEvalThresholdsSettings(
    std::span<const unsigned char> record);
std::vector<unsigned char> EncodeThresholdStepResult(const ThresholdStepResult& r);
std::optional<ThresholdStepResult> DecodeThresholdStepResult(std::span<const unsigned char> record);
std::vector<unsigned char> EncodeEvalThresholdsSummary(const EvalThresholdsSummary& s);
std::optional<EvalThresholdsSummary> DecodeEvalThresholdsSummary(
    std::span<const unsigned char> record);

// Slot files "eval_thresholds_slot%i.dat" (slot 0 to 4 is file 1 to 5) and the slot information
// in the data folder. A load leaves its argument untouched and is false when the file is missing
// or of another version word.
bool LoadEvalThresholdsSlot(int slot, EvalThresholdsSettings& settings);
bool SaveEvalThresholdsSlot(int slot, const EvalThresholdsSettings& settings);
bool LoadEvalSlotInfo(EvalSlotInfo& info);
bool SaveEvalSlotInfo(const EvalSlotInfo& info);
