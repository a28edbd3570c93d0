#pragma once
// The track-file job of command-line modes 4 to 6: another process hands the program one
// saved track file; mode 4 counts its tracks into track-results.txt, modes 5 and 6 make the
// observations of its tracks (6 with snapshot images) and save the cross-matched lists.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct TrackRecord;

struct TrackFileJob {
  bool catalogStepDone = false;
  int mode = -1;
  bool active = false;
};

struct TrackFileJobStart {
  int mode = 0;
  std::string path;          // without quotes and trailing separators
  std::string outputFolder;  // the folder of the track file
};

// The job of a command line (program, mode, path) with mode 4, 5 or 6; nothing otherwise. A path
// argument that is empty or only separators gives an empty path, which no job can run on.
std::optional<TrackFileJobStart> ReadTrackFileJob(std::span<const std::string> args);

inline constexpr const char* kEmptyTrackFileArgument = "Error: The track file argument is empty.";

// True.High, True.Med, True.Low, True.None, False.High, False.Med, False.Low, False.None.
using TrackResultCounts = std::array<std::int32_t, 8>;

// "True": a known object nearer than 0.2; the column by the confidence class.
TrackResultCounts CountTrackResults(std::span<const TrackRecord> tracks);

inline constexpr const char* kTrackResultsFile = "/track-results.txt";
inline constexpr const char* kTrackResultsHeader =
    "Track File,True.High,True.Med,True.Low,True.None,False.High,False.Med,False.Low,"
    "False.None\r\n";

// ",c1,...,c8\r\n"; all zero without counts.
std::string TrackResultsLine(const std::optional<TrackResultCounts>& counts);
// Appends the line to the data folder's track-results.txt; false when it cannot.
bool AppendTrackResults(const std::string& dataFolder,
                        const std::optional<TrackResultCounts>& counts);
