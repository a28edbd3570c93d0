#pragma once
// The lightcurve window's settings records and their files in the data folder: the display
// settings, the plot style, the legend options and the graph settings (with the conversions of
// two older graph-settings layouts).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kDisplaySettingsVersion = 0x20001;
inline constexpr std::int32_t kPlotStyleVersion = 0x1FFFF;
inline constexpr std::int32_t kLegendOptionsVersion = 0x1FFFF;
inline constexpr std::int32_t kGraphSettingsVersion = 0x20013;
inline constexpr std::int32_t kGraphSettingsVersion20011 = 0x20011;
inline constexpr std::int32_t kGraphSettingsVersion20003 = 0x20003;
inline constexpr std::size_t kDisplaySettingsBytes = 64;
inline constexpr std::size_t kLegendOptionsBytes = 64;
inline constexpr std::size_t kGraphSettingsBytes = 1056;

enum PlotStyle : std::int32_t { kPlotClassic = 0, kPlotOutlined = 1, kPlotPlain = 2 };

struct LightcurveDisplaySettings {
  std::uint8_t centreLabels = 0;
  std::uint8_t invertedAxis = 1;
  std::uint8_t showErrors = 1;
  std::int32_t timeUnit = 2;
  std::uint8_t jdAxis = 0;
  bool operator==(const LightcurveDisplaySettings&) const = default;
};

struct LightcurveLegendOptions {
  std::uint8_t setNumberFirst = 1;
  std::uint8_t appendUt = 0;
  std::int32_t dateFormat = 1;
  bool operator==(const LightcurveLegendOptions&) const = default;
};

// LegendFlags bits.
inline constexpr std::int32_t kLegendHideTitle = 1, kLegendShortLabels = 2, kLegendLargeSymbols = 4,
                              kLegendSymbolMap1 = 8, kLegendSymbolMap2 = 16, kLegendSymbolMap3 = 32;

struct LightcurveGraphSettings {
  std::string customLabel;  // at most 511 characters
  double magFixedRange = 0.8;
  double magFixedInterval = 0.05;
  double timeFixedInterval = 0.5;  // days
  double phaseFixedInterval = 0.1;
  std::uint8_t magFixedRangeOn = 0;
  std::uint8_t magFixedIntervalOn = 0;
  std::uint8_t showTitle = 1;
  std::uint8_t showAxisLabels = 1;
  std::uint8_t showTickLabels = 1;
  std::uint8_t showNotes = 1;
  std::uint8_t showLegend = 1;
  std::uint8_t reserved951 = 0, reserved952 = 0;
  std::uint8_t timeFixedIntervalOn = 0;
  std::uint8_t phaseFixedIntervalOn = 0;
  std::int32_t labelSource = 0;      // 0 from the sets, 1 custom
  std::int32_t horizontalLines = 0;  // 0 none, 1 solid, 2 dashed, 3 dotted
  std::int32_t curveColour = 0;      // 0 default, 1 black, 2 red
  std::int32_t titleFontSize = 11;
  std::int32_t tickFontSize = 10;
  std::int32_t axisFontSize = 11;
  std::int32_t notesFontSize = 10;
  std::int32_t plotSymbolSize = 2;  // index 1..6
  std::int32_t curveDotSize = 3;
  std::int32_t legendFontSize = 12;
  std::int32_t periodogramSymbolSize = 2;
  std::uint8_t omitPlotType = 0;
  std::int32_t legendGrouping = 0;  // 0 set, 1 filter, 2 band, 3 station, 4 designation
  std::int32_t legendFlags = 0;
  bool operator==(const LightcurveGraphSettings&) const = default;
};

// The first bytes of a file of the data folder, none when it cannot be read; a whole file
// written there (a failed write is ignored).
std::optional<std::vector<unsigned char>> ReadDataFolderHead(const char* name, std::size_t bytes);
void WriteDataFolderFile(const char* name, const std::vector<unsigned char>& bytes);

// Time units per day of the raw plot's units (0 seconds .. 5 years); any other unit is days.
double TimeUnitFactor(std::int32_t unit);
// Pixels of a symbol-size index 1..6 (3, 5, .. 13); anything else 3.
int SymbolSizePixels(std::int32_t index);

std::vector<unsigned char> EncodeDisplaySettings(const LightcurveDisplaySettings& s);
std::optional<LightcurveDisplaySettings> DecodeDisplaySettings(std::span<const unsigned char> b);
std::vector<unsigned char> EncodeLegendOptions(const LightcurveLegendOptions& o);
std::optional<LightcurveLegendOptions> DecodeLegendOptions(std::span<const unsigned char> b);
std::vector<unsigned char> EncodePlotStyle(std::int32_t style);
std::optional<std::int32_t> DecodePlotStyle(std::span<const unsigned char> b);
// The current layout, or one of the two older ones converted.
std::vector<unsigned char> EncodeGraphSettings(const LightcurveGraphSettings& s);
std::optional<LightcurveGraphSettings> DecodeGraphSettings(std::span<const unsigned char> b);

// Files in the data folder. Loaders fill the defaults first and return true only when a record
// of a known version was read; a failed save is silent.
bool LoadDisplaySettings(LightcurveDisplaySettings& s);
void SaveLightcurveDisplaySettings(const LightcurveDisplaySettings& s);
// The style stays as it is when the file is missing or of another version.
bool LoadPlotStyle(std::int32_t& style);
void SavePlotStyle(std::int32_t style);
bool LoadLegendOptions(LightcurveLegendOptions& o);
void SaveLegendOptions(const LightcurveLegendOptions& o);
void SetGraphSettingsDefaults(LightcurveGraphSettings& s);
bool LoadGraphSettings(LightcurveGraphSettings& s);
void SaveGraphSettings(const LightcurveGraphSettings& s);

inline constexpr std::int32_t kDataSettingsVersion = 0x1FFFF;
inline constexpr std::size_t kDataSettingsBytes = 32;

// "\lc_data_settings.dat": which points the lightcurve keeps and combines.
struct LightcurveDataSettings {
  std::uint8_t excludeOutliers = 1;
  std::uint8_t combineSamples = 0;
  double outlierFactor = 3.0;
  std::int32_t samplesToCombine = 3;
  double combineMinutes = 8.0;
  bool operator==(const LightcurveDataSettings&) const = default;
};
std::vector<unsigned char> EncodeDataSettings(const LightcurveDataSettings& s);
std::optional<LightcurveDataSettings> DecodeDataSettings(std::span<const unsigned char> b);
bool LoadDataSettings(LightcurveDataSettings& s);
void SaveDataSettings(const LightcurveDataSettings& s);
