#pragma once
// The calculators' settings files in the data folder: an int32 version word and the record
// written whole, little-endian (the sexagesimal and speed files hold bare doubles). A missing
// file or another version word leaves the defaults; an unwritable file is skipped.

#include <array>
#include <string>

#include "tools/comet_afrho.h"
#include "tools/date_calculator.h"
#include "tools/designation_calculator.h"
#include "tools/imaging_calculators.h"
#include "tools/sexagesimal_calculator.h"

struct AltAzCalcSettings {
  double longitude = 0;  // degrees, magnitude
  double latitude = 0;
  double ra = 0;
  double dec = 0;
  bool east = false;
  bool north = true;
  int year = 2022, month = 3, day = 14, hour = 15, minute = 9, second = 26;
};

struct ExposureCalcSettings {
  double plateScale = 1.65;
  double speed = 0.5;
  double maxStreak = 4.0;
  double minMovement = 5.0;
};

// The eighteen doubles of the speed calculator in file order.
using SpeedCalcValues = std::array<double, 18>;

namespace calc_files {

// Each Load leaves record untouched unless folder holds its file with the right version word.
void Load(const std::string& folder, double& airmassAltitude);
void Save(const std::string& folder, double airmassAltitude);
void Load(const std::string& folder, AltAzCalcSettings& s);
void Save(const std::string& folder, const AltAzCalcSettings& s);
void Load(const std::string& folder, DateCalcSettings& s);
void Save(const std::string& folder, const DateCalcSettings& s);
void Load(const std::string& folder, DesignationCalcSettings& s);
void Save(const std::string& folder, const DesignationCalcSettings& s);
void Load(const std::string& folder, SexagesimalCalcValues& v);
void Save(const std::string& folder, const SexagesimalCalcValues& v);
void Load(const std::string& folder, SpeedCalcValues& v);
void Save(const std::string& folder, const SpeedCalcValues& v);
void Load(const std::string& folder, ExposureCalcSettings& s);
void Save(const std::string& folder, const ExposureCalcSettings& s);
void Load(const std::string& folder, VelocityCalcSettings& s);
void Save(const std::string& folder, const VelocityCalcSettings& s);
void Load(const std::string& folder, CometCalcSettings& s);
void Save(const std::string& folder, const CometCalcSettings& s);

}  // namespace calc_files
