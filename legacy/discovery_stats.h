#pragma once
// The discovery statistics generator: the existing observations of a list of objects are kept
// as <data folder>/stats_gen/<object>.txt, and the modified orbit program's discovery summary
// of each observation file becomes a line of <data folder>/generated_statistics.csv.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DiscoveryRecord {
  int numObs = 0;
  double speed = 0, pa = 0, mag = 0, computedMag = 0;
  double ra = 0, dec = 0, computedRa = 0, computedDec = 0;  // degrees once read
  std::string discoverer;
  double earthProximity = 0, sunProximity = 0, diameter = 0, elongation = 0, phase = 0;
  std::string name;
  std::uint64_t time = 0;  // seconds since 1970 UTC
  double residualRa = 0, residualDec = 0;
};

// The names in columns 176 to 185 of the list's lines of at least 185 characters.
std::vector<std::string> ReadDiscoveryObjectNames(std::string_view listText);
// A name as a file name of stats_gen/: characters outside letters, digits, blank, '-', '_'
// and '.' become '_'; nothing for an empty name or "." and "..".
std::optional<std::string> DiscoveryFileName(std::string_view name);

// A key=value line or a line of the residual file, read as ParseResidualLine reads it; other
// lines change nothing.
void ReadDiscoveryLine(std::string_view line, DiscoveryRecord& record);
// The record of a summary file; nothing when it cannot be read.
std::optional<DiscoveryRecord> ReadDiscoveryFile(const std::string& path);

struct SkyAngles {
  double longitude = 0, latitude = 0;  // degrees
};
SkyAngles GalacticFromEquatorial(double ra, double dec);
SkyAngles EclipticFromEquatorial(double ra, double dec);

std::string DiscoveryStatisticsCsv(const std::vector<DiscoveryRecord>& records);

// Runs the orbit program (exe, arguments "zobs.txt" and 103, in its own folder, no shell) on
// each observation file of a folder; each run starts without an old summary.
class DiscoveryStatsGenerator {
 public:
  using Query = std::function<void(const std::string& name)>;
  using Error = std::function<void(const std::string& text)>;

  // The list's objects, downloaded one after another through query; false without any.
  bool StartDownloads(const std::string& listPath, const std::string& dataFolder, Query query);
  // The reply of the current object's query: kept under the object's name only when it
  // succeeded. False when the list is done (or cancelled).
  bool OnObjectDownloaded(bool queryOk, bool cancelled);
  int current() const { return current_; }
  const std::vector<std::string>& names() const { return names_; }

  // This folder's records replace any earlier ones; false when no summary program is set.
  bool ProcessFolder(const std::string& folder, const std::string& exe,
                     const std::string& dataFolder, const Error& onError);
  const std::vector<DiscoveryRecord>& records() const { return records_; }

 private:
  std::vector<DiscoveryRecord> records_;
  std::vector<std::string> names_;
  int current_ = 0;
  std::string dataFolder_;
  Query query_;
};
