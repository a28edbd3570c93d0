#pragma once
// The fast tracks as comma-separated text and as version 7015 track files: one file of all
// tracks from the results window, three at once (all, matched, unmatched) for the automatic
// run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/fast_track_record.h"
#include "tracker/files_written.h"

class RunFramesPort;
struct TrackFile;
struct TrackFileMetadata;

namespace review {

inline constexpr const char* kFastTrackCsvHeader =
    "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,score,conf";

// The first max tracks in list order (all when max < 0), and of these the ones with a
// satellite text or a known object, and the others.
struct FastTrackLists {
  std::vector<const FastTrackRecord*> all, matched, unmatched;
};
FastTrackLists SplitFastTracks(const FastTrackList& tracks, int max);

// One line without its "\r\n"; number counts from 1 within the file.
std::string FastTrackCsvLine(const FastTrackRecord& track, int number);

// The given files in the order all, matched, unmatched; an empty path is skipped. Nothing is
// written without loaded images; the first file that cannot be written ends the list.
FilesWritten ExportFastTracksCsv(const RunFramesPort& frames, const FastTrackList& tracks,
                                 std::string_view allPath, std::string_view matchedPath,
                                 std::string_view unmatchedPath, int max);

// The three lists of tracks as version 7015 track files; the error text at the first failure.
FilesWritten SaveFastTrackList(TrackFile& file, const FastTrackList& tracks,
                               std::string_view allPath, std::string_view matchedPath,
                               std::string_view unmatchedPath, std::string& error, int max);
// The loaded set's track file with copies of the tracks without their satellite match lists;
// nothing written and no error text without loaded images.
FilesWritten SaveFastTrackFiles(const RunFramesPort& frames, const FastTrackList& tracks,
                                const std::optional<TrackFileMetadata>& metadata,
                                std::string_view allPath, std::string_view matchedPath,
                                std::string_view unmatchedPath, std::string& error, int max);

}  // namespace review
