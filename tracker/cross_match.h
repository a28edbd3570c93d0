#pragma once
// The cross match of two folder trees of finished tracker runs: the tracks of a first-tree run
// that a second-tree run of the same start time also found go to "track_list_all-cm.trk"
// beside its "track_list_all.trk", and a track-file job of this program takes that file on.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tracker/cross_match_settings.h"

class RunFramesPort;
struct TrackFile;

struct CrossMatchCounters {
  int found = 0;
  int matched = 0;
  int notDone = 0;
};

inline constexpr std::string_view kCrossMatchInputName = "track_list_all.trk";
inline constexpr std::string_view kCrossMatchOutputName = "track_list_all-cm.trk";
constexpr int kFollowUpJobTimeoutMs = 600000;

class CrossMatch {
 public:
  // main: the window whose loaded set gives the written files their checksum; may be null.
  explicit CrossMatch(const RunFramesPort* frames);

  bool HasSettings() const { return settings_ != nullptr; }
  // Created with the defaults on first use.
  CrossMatchSettings& Settings();
  void SetSettings(const CrossMatchSettings& settings);
  // The program the follow-up job runs; this executable unless set.
  void SetFollowUpProgram(std::filesystem::path program) { program_ = std::move(program); }

  // ScanFolder over the two roots of the settings. Both are false when the first root itself
  // cannot be listed.
  bool Run(CrossMatchCounters& counters);
  bool ScanFolder(const std::string& folder, const std::string& secondRoot,
                  CrossMatchCounters& counters);
  void ScanSecondTree(const std::string& firstFile, const std::string& folder,
                      CrossMatchCounters& counters);
  void MatchPair(const std::string& firstFile, const std::string& secondFile,
                 CrossMatchCounters& counters);
  // Drops every track of first without a counterpart in second; both need plate solutions.
  void MatchTracks(TrackFile& first, const TrackFile& second) const;
  void StartFollowUpJob(const std::string& path) const;

 private:
  const RunFramesPort* frames_;
  std::unique_ptr<CrossMatchSettings> settings_;
  std::filesystem::path program_;
};
