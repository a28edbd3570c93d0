#pragma once
// Which text boxes, compass, Sun vector and magnifier the image view draws, and in which font:
// a plain 96-byte record, stored whole after its tag in overlay_settings_conf.dat.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kOverlaySettingsTag = 0x20006;
inline constexpr const char* kOverlaySettingsFile = "/overlay_settings_conf.dat";
inline constexpr std::int32_t kMagnifierNone = 6;

// Bits of objectInfoFlags.
inline constexpr std::uint32_t kObjectInfoCurrentLayout = 0x01;
inline constexpr std::uint32_t kObjectInfoShowBox = 0x02;
inline constexpr std::uint32_t kObjectInfoLines = 0xFC;  // the six line toggles, 0x04 to 0x80

struct OverlaySettings {
  std::uint8_t trackPermId = 1;
  std::uint8_t trackProvId = 1;
  std::uint8_t trackTrkSub = 1;
  std::uint8_t trackSpeed = 1;
  std::uint8_t trackPositionAngle = 1;
  std::uint8_t obsDate = 1;
  std::uint8_t obsRa = 1;
  std::uint8_t obsDec = 1;
  std::uint8_t obsMagnitude = 1;
  std::uint8_t obsExposure = 1;
  std::uint8_t observerName = 1;
  std::uint8_t observerMeasurer = 1;
  std::uint8_t observerStationCode = 1;
  std::uint8_t observerTelescope = 1;
  std::uint8_t observerPlateScale = 1;
  std::uint8_t observerFovCurrent = 1;
  std::uint8_t observerOrientation = 0;
  std::uint8_t showTrackBox = 1;
  std::uint8_t showObservationBox = 1;
  std::uint8_t showObserverBox = 1;
  std::uint8_t reserved20 = 0;
  std::uint8_t showCompass = 1;
  std::uint8_t reserved22[2] = {};
  std::int32_t fontFace = 0;         // 0 Consolas, 1 Courier New, 2 Comic Sans MS
  std::int32_t fontSize = 0;         // 0 10 pt, 1 11 pt, 2 12 pt
  std::int32_t magnifier = 1;        // 0..5: factor 2^(index+1); 6 none
  std::int32_t compassPosition = 1;  // 0 left middle, 1 bottom middle
  std::uint8_t showSunVector = 0;
  std::uint8_t observerFovCamera = 1;
  std::uint8_t reserved42[2] = {};
  std::uint32_t objectInfoFlags = 0xFD;
  std::int32_t compassArrows = 1;  // 0 all, 1 only N and E
  std::uint8_t reserved52[44] = {};
};
static_assert(sizeof(OverlaySettings) == 96);
static_assert(offsetof(OverlaySettings, showCompass) == 21);
static_assert(offsetof(OverlaySettings, fontFace) == 24);
static_assert(offsetof(OverlaySettings, showSunVector) == 40);
static_assert(offsetof(OverlaySettings, objectInfoFlags) == 44);
static_assert(offsetof(OverlaySettings, compassArrows) == 48);
static_assert(offsetof(OverlaySettings, reserved52) == 52);

// A record of the older layout (bit 0 clear) gets the box off and every line on.
void UpgradeObjectInfoFlags(OverlaySettings& settings);

// The tag and the record.
std::vector<unsigned char> EncodeOverlaySettingsFile(const OverlaySettings& settings);
// The defaults, then the bytes after the tag over them (a short file leaves the rest); false,
// with the defaults, for a missing tag or another one.
bool DecodeOverlaySettingsFile(std::span<const unsigned char> bytes, OverlaySettings& settings);

bool ReadOverlaySettings(OverlaySettings& settings);
// Nothing happens when the file cannot be written.
void WriteOverlaySettings(const OverlaySettings& settings);

// Zoom factor of the magnifier, 0 for none.
int MagnifierFactor(const OverlaySettings& settings);

struct OverlayFont {
  std::string face;
  int height = 0;  // negative: a character height in device pixels
};
OverlayFont GetOverlayFont(const OverlaySettings& settings, int pixelsPerInchY);
