#pragma once
// The lightcurve database's object list: its CSV rows, the browser's filter and search history,
// the settings file, the cache and throttle rules, and the object file paths on the server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kLcDbSettingsFile = "/settings_alcdef_browser.dat";
inline constexpr std::string_view kLcDbHistoryFile = "/settings_alcdef_browser2.dat";
inline constexpr std::string_view kLcDbListFile = "/alcdef_browser.csv";
inline constexpr std::string_view kLcDbLastDownloadFile = "/alcdef_browser_last_downloaded.dat";
inline constexpr std::string_view kLcDbObjectFile = "/alcdef_downloaded_object.txt";
inline constexpr std::string_view kLcDbListPath = "/alcdef_browser.csv";
inline constexpr std::int32_t kLcDbVersion = 0x1ffff;
inline constexpr std::int32_t kLcDbUnnumbered = 2147483647;
inline constexpr std::size_t kLcDbHistorySize = 10;

struct LightcurveDbRow {
  std::int32_t rowNumber = 0;
  std::int32_t number = kLcDbUnnumbered;
  std::string name, designation, third;  // at most 99 characters each
  double diameter = 0.0, h = 0.0, g = 0.0, value7 = 0.0, value8 = 0.0, albedo = 0.0;
  double period = 0.0, value11 = 0.0, amplitude = 0.0;
  std::int32_t lightcurves = 0;
  double firstJd = 0.0, lastJd = 0.0;
};

// A minimum, a maximum and whether the filter is on.
template <class T>
struct LcDbRange {
  T min{};
  T max{};
  bool enabled = false;
};

struct LightcurveDbSettings {
  LcDbRange<std::int32_t> number;
  LcDbRange<double> diameter, h, g, albedo, period, amplitude;
  LcDbRange<std::int32_t> lightcurves;
  std::string searchText;  // at most 255 characters
  bool wholeWord = true;
};

// The defaults unless the file holds version 0x1FFFF and the whole record.
LightcurveDbSettings LoadLightcurveDbSettings();
bool SaveLightcurveDbSettings(const LightcurveDbSettings& settings);

// UTF-8 texts, most recent first. A file of another version, or that is not whole UTF-16, is
// read as no history.
std::vector<std::string> LoadLightcurveDbHistory();
bool SaveLightcurveDbHistory(const std::vector<std::string>& history);
// Moves text to the top (an equal entry of any case goes), keeping ten.
void AddToLightcurveDbHistory(std::vector<std::string>& history, std::string_view text);

// A line of exactly 16 comma-separated fields; nothing for any other.
std::optional<LightcurveDbRow> ParseLightcurveDbLine(std::string_view line);
std::vector<LightcurveDbRow> ReadLightcurveDbCsv(std::string_view text);
bool LightcurveDbRowPasses(const LightcurveDbRow& row, const LightcurveDbSettings& settings);
// The kept rows, numbered from 1 in file order.
std::vector<LightcurveDbRow> FilterLightcurveDbRows(const std::vector<LightcurveDbRow>& rows,
                                                    const LightcurveDbSettings& settings);
// The texts of the list's 14 columns.
std::vector<std::string> LightcurveDbRowTexts(const LightcurveDbRow& row);

// The object file's path on the server, its file name percent-encoded; nothing when the name
// or designation holds a control character, '/' or '\\'.
std::optional<std::string> LightcurveDbObjectPath(const LightcurveDbRow& row);

// Whether a search shows the stored list: the list exists and its download is at most a day old.
bool UseCachedLightcurveList(bool listExists, std::optional<std::int64_t> lastDownloaded,
                             std::int64_t now);
// Whether a new download must wait: one was tried less than 10 seconds ago.
bool LightcurveListThrottled(std::int64_t lastAttempt, std::int64_t now);
std::optional<std::int64_t> LoadLastListDownload();
bool SaveLastListDownload(std::int64_t seconds);
