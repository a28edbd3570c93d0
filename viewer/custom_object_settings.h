#pragma once
// The last positions typed into the viewer's two centring windows, kept in the data folder:
// "/custom_obj_conf.dat" holds the version word 0x20001, ra, dec (degrees), the six
// sexagesimal parts (doubles) and the negative flag (a byte); "/cust_obj_pixel_conf.dat" holds
// the pixel's x and y (int32), without a version word.

#include <cstdint>

inline constexpr std::int32_t kCustomObjectVersion = 0x20001;
inline constexpr const char* kCustomObjectFile = "/custom_obj_conf.dat";
inline constexpr const char* kCustomObjectPixelFile = "/cust_obj_pixel_conf.dat";

struct CustomObjectSettings {
  double ra = 0.0;
  double dec = 0.0;
  double raHours = 0.0, raMinutes = 0.0, raSeconds = 0.0;
  double decDegrees = 0.0, decMinutes = 0.0, decSeconds = 0.0;
  std::uint8_t decNegative = 0;  // the Dec's sign, also for a degrees part of -0
};

struct CustomObjectPixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The sexagesimal parts become ra and dec.
void ApplySexagesimalParts(CustomObjectSettings& settings);
// ra and dec become the sexagesimal parts, rounded as they are shown.
void ApplyDecimalPosition(CustomObjectSettings& settings);

// The files of the data folder. Fields are read in order as far as the file goes; a missing
// file, or a settings file of another version, leaves the values as they are.
void ReadCustomObjectSettings(CustomObjectSettings& settings);
bool WriteCustomObjectSettings(const CustomObjectSettings& settings);
void ReadCustomObjectPixel(CustomObjectPixel& pixel);
bool WriteCustomObjectPixel(const CustomObjectPixel& pixel);
