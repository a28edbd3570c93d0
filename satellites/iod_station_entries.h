#pragma once
// The stations and objects met while observations of another format become an IOD report: one
// entry per station (by code, or for the roving code "247" by position) and one number per
// object.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kRovingStationCode = "247";
inline constexpr int kFirstIodObjectNumber = 12345;

struct IodStationEntry {
  int number = 0;  // 1 for the first entry, then counting up
  std::string code;
  bool found = false;      // the station's position was found
  double latitude = 0.0;   // degrees
  double longitude = 0.0;  // degrees, east positive
  double elevation = 0.0;  // metres
  std::string siteId;      // from the sites file
  std::string observer;
};

// A roving code matches an entry within 0.1 degree in latitude and in longitude (measured both
// ways around the circle); any other code matches an entry of the same code. The first match in
// creation order, or null.
const IodStationEntry* FindIodStationEntry(std::span<const IodStationEntry> entries,
                                           std::string_view code, double latitude,
                                           double longitude);

struct IodObjectEntry {
  std::string permID, provID, trkSub;
  int number = 0;
};

// The number of the object of these designations, given on first use: 12345, 12346, ...
class IodObjectNumbers {
 public:
  int NumberOf(std::string_view permID, std::string_view provID, std::string_view trkSub);

 private:
  std::vector<IodObjectEntry> entries_;
};
