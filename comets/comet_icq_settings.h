#pragma once
// The observer's ICQ choices (observer code, method, telescope, camera and chip keys and the
// report options) and their settings file "settings_comet_icq.dat", common or per observatory.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CometIcqSettings {
  std::string observerCode = "KES";
  std::string method = "C";
  std::string telescopeCode = "L";
  std::string cameraCode = "ZMP";
  std::string chipCode = "IMX";
  bool includeLocation = false;
  bool includeAltitude = false;
  bool autoMethod = false;  // the method from the star catalog's magnitude band
  bool includeMagError = false;
  bool includeFlux = false;
  std::int32_t calibrationChoice = 0;  // an index of kIcqCalibrationChoices
};

inline constexpr std::string_view kCometIcqSettingsFile = "settings_comet_icq.dat";
inline constexpr std::int32_t kCometIcqSettingsVersion = 0x1FFFF;
inline constexpr std::size_t kCometIcqRecordBytes = 224;
inline constexpr std::size_t kIcqCodeChars = 31;
inline constexpr std::array<std::string_view, 7> kIcqCalibrationChoices = {
    "Auto (uses CALSTAT keyword)",   "No correction",           "Bias corrected",
    "Flat field corrected",          "Bias and Flat corrected", "Bias and Dark corrected",
    "Bias, Dark, and Flat corrected"};

// The version word and the 224-byte record.
std::vector<unsigned char> EncodeCometIcqSettings(const CometIcqSettings& s);
// False (s keeps what it holds) for a short file or another version word.
bool DecodeCometIcqSettings(std::span<const unsigned char> file, CometIcqSettings& s);

// The defaults, then the file the observatory flag names (the common one when that is missing);
// true when a record was read.
bool LoadCometIcqSettings(CometIcqSettings& s);
// To the common (false) or the current observatory's (true) file; false when it cannot be
// written.
bool SaveCometIcqSettings(bool perObservatory, const CometIcqSettings& s);
