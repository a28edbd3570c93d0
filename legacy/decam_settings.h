#pragma once
// The DECam manager's settings, decam_conf.dat in the data folder, and their checks.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct DecamSettings {
  bool useMontage = false;
  std::string imagePath;
  bool processAll = true;
  int binAmount = 4;
  double cropPercent = 100.0;
  int medianCrpix1 = 0x4ffff;
  int medianCrpix2 = 0x5ffff;
  bool instCal = false;
};

// Leaves s as it is unless the file holds version 0x20002.
void LoadDecamSettings(const std::string& path, DecamSettings& s);
void SaveDecamSettings(const std::string& path, const DecamSettings& s);

// The first failing check's message, in the window's order; the texts as typed.
std::optional<std::string> ValidateDecamInputs(std::string_view imagePath, std::string_view bin,
                                               std::string_view crop);
// The message of "Align Images" for medians that cannot be used.
std::optional<std::string> ValidateMedianCrpix(double crpix1, double crpix2);

// Where the operations' progress and log lines go (the main dialog's progress log).
using DecamLog = std::function<void(const std::string&)>;
