#pragma once
// The image evaluation's settings record "\settings_eval_images.dat" (version word 0x20001,
// then 120 bytes), and the three verdicts of an evaluation's summary.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kEvalImagesSettingsVersion = 0x20001;
constexpr std::size_t kEvalImagesSettingsBytes = 120;
constexpr std::size_t kEvalImagesReservedBytes = 48;

struct EvalImagesSettings {
  double T1_PS = 1.2, T2_PS = 1.8;
  double T1_SM = 60.0, T2_SM = 25.0;
  double T1_IS = 0.5, T2_IS = 1.1;
  bool Update_FITS_Header = true;
  bool Allow_Abort = true;
  bool Abort_PS = true, Abort_SM = true, Abort_IS = true;
  std::int32_t numThreads = 3;
  double Target_SNR = 10.0;
  // Offsets 72..119: unused here, written back as read.
  std::array<unsigned char, kEvalImagesReservedBytes> reserved{};
};

// Nothing for another version word or a record cut short.
std::optional<EvalImagesSettings> DecodeEvalImagesSettings(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeEvalImagesSettings(const EvalImagesSettings& settings);
// The defaults with a stored record of the known version over them.
EvalImagesSettings LoadEvalImagesSettings();
bool SaveEvalImagesSettings(const EvalImagesSettings& settings);

// The summary's verdicts: plate-solve residual, matched-star percentage, image shift.
struct EvalImagesVerdicts {
  bool platePassed = true;
  bool matchPassed = true;
  bool shiftPassed = true;
};

// The three cards "Update FITS header" gave the evaluation's first image. They are written
// into a copy of it, so a set loaded again from its files lacks them: the run's summary takes
// them from here.
struct EvalHeaderNumbers {
  std::string path;  // the first image's file
  double fwhm = 0.0, plateResidual = 0.0, limitingMagnitude = 0.0;
};
