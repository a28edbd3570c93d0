#pragma once
// ".trk File Statistics": every track list under a folder is counted by a child instance of
// the program in mode 4, one after another, into the data folder's track-results.txt.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Files whose name contains "track_list_all.trk", depth first in name order; onError gets
// "Invalid search path, [%s]" for a folder that cannot be listed.
std::vector<std::string> FindTrackLists(const std::string& folder,
                                        const std::function<void(const std::string&)>& onError);

enum class TrackChildOutcome { kCounted, kTimeout, kFailed };

struct TrackChildRun {
  std::filesystem::path exe;  // the program itself
  std::string dataFolder;
  int timeoutMs = 120000;
};

// Appends the path, runs "<exe> 4 <path>" in the track list's folder (no shell) and waits.
// A child that did not finish the line (time-out, crash, no counts) gets ",timeout" or
// ",failed" and the line end from here, so every path keeps a line of its own.
TrackChildOutcome RunTrackFileChild(const TrackChildRun& run, const std::string& path);

// The header line, then each track list; onError also gets "Timeout exceeded".
void GenerateTrackStatistics(const TrackChildRun& run, const std::string& folder,
                             const std::function<void(const std::string&)>& onError);
