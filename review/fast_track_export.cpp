/*
 * Turns a list of fast tracks into up to three output files, as comma-separated text or as track
 * files. Both routes split the list into pointers to all, matched and unmatched tracks, pair each
 * path with its list and hand the pairs to WriteEach. The split lists point into the list they
 * were made from, so that list has to stay alive and unchanged until the writing ends.
 */
#include "review/fast_track_export.h"

#include <algorithm>
#include <utility>

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "imagemodel/run_frames_port.h"
#include "platform/atomic_file_writer.h"
#include "review/loaded_set_track_file.h"
#include "tracker/track_file.h"

namespace review {

namespace {

// Gives the three object columns, each with its leading comma; the comma before X belongs to the
// caller's next piece. A satellite text wins over a known object.
std::string ObjectFields(const FastTrackRecord& t) {
  if (t.HasSatText()) {
    // A satellite text can come without matches, and front() must not be called on an empty list.
    const double distance = t.SatMatches.empty() ? 0.0 : t.SatMatches.front().distance;
    return PrintfText(",\"%s\",\"%s\",%f", t.SatName->c_str(),
                      t.SatDesignation.value_or("").c_str(), distance);
  }
  if (const OrbitRecord* o = t.KnownMatch)
    return PrintfText(",\"%s\",\"%s\",%f", o->numberText.c_str(), o->name.c_str(),
                      static_cast<double>(t.KnownDistance));
  // Three empty columns, which keep X and the columns after it in place.
  return ",,,";
}

bool WriteFastTrackCsv(std::string_view path, const std::vector<const FastTrackRecord*>& list) {
  AtomicFileWriter file;
  if (!file.Open(path) || !file.Write(std::string(kFastTrackCsvHeader).append("\r\n")))
    return false;
  // The number belongs to the file, not to the track: the third track can be 3 among all tracks
  // and 2 among the matched ones.
  int number = 1;
  for (const FastTrackRecord* track : list)
    if (!file.Write(FastTrackCsvLine(*track, number++) + "\r\n")) return false;
  return file.Commit();
}

bool HasImages(const RunFramesPort& frames) {
  return frames.FirstFrame() != nullptr;
}

}  // namespace

FastTrackLists SplitFastTracks(const FastTrackList& tracks, int max) {
  FastTrackLists lists;
  for (const FastTrackRecord& track : tracks) {
    // The cap counts tracks of the whole list, not of each output: with max 3 and tracks that are
    // matched, unmatched and matched, the lists hold 3, 2 and 1. A max of 0 leaves all three
    // empty.
    if (max >= 0 && lists.all.size() >= static_cast<std::size_t>(max)) break;
    lists.all.push_back(&track);
    (track.IsMatched() ? lists.matched : lists.unmatched).push_back(&track);
  }
  return lists;
}

std::string FastTrackCsvLine(const FastTrackRecord& t, int number) {
  return PrintfText("%i,%f,%f", number, static_cast<double>(t.Rate), static_cast<double>(t.PA)) +
         ObjectFields(t) +
         PrintfText(",%i,%i,%f,%i", t.StartX, t.StartY, static_cast<double>(t.Score),
                    t.ConfidenceClass);
}

FilesWritten ExportFastTracksCsv(const RunFramesPort& frames, const FastTrackList& tracks,
                                 std::string_view allPath, std::string_view matchedPath,
                                 std::string_view unmatchedPath, int max) {
  if (!HasImages(frames)) return {};
  const FastTrackLists lists = SplitFastTracks(tracks, max);
  const std::pair<std::string_view, const std::vector<const FastTrackRecord*>*> files[] = {
      {allPath, &lists.all}, {matchedPath, &lists.matched}, {unmatchedPath, &lists.unmatched}};
  return WriteEach(files, WriteFastTrackCsv);
}

FilesWritten SaveFastTrackList(TrackFile& file, const FastTrackList& tracks,
                               std::string_view allPath, std::string_view matchedPath,
                               std::string_view unmatchedPath, std::string& error, int max) {
  const FastTrackLists lists = SplitFastTracks(tracks, max);
  const auto blocks = [](const std::vector<const FastTrackRecord*>& list) {
    std::vector<FastTrackRecordBlock> encoded;
    // A track is encoded again for each list it is in, so one track can go through here twice.
    for (const FastTrackRecord* track : list) encoded.push_back(EncodeFastTrack(*track));
    return encoded;
  };
  const std::pair<std::string_view, const std::vector<const FastTrackRecord*>*> files[] = {
      {allPath, &lists.all}, {matchedPath, &lists.matched}, {unmatchedPath, &lists.unmatched}};
  return WriteEach(files, error,
                   [&](std::string_view path, const std::vector<const FastTrackRecord*>& list) {
                     return file.SaveFastTracks(path, error, blocks(list));
                   });
}

FilesWritten SaveFastTrackFiles(const RunFramesPort& frames, const FastTrackList& tracks,
                                const std::optional<TrackFileMetadata>& metadata,
                                std::string_view allPath, std::string_view matchedPath,
                                std::string_view unmatchedPath, std::string& error, int max) {
  if (!HasImages(frames)) return {};
  TrackFile file = LoadedSetTrackFile(frames, metadata);
  // The split stores addresses of these copies, so they have to live until SaveFastTrackList
  // returns. Clearing the match lists here leaves the caller's tracks as they were.
  FastTrackList copies = tracks;
  for (FastTrackRecord& copy : copies) copy.SatMatches.clear();
  return SaveFastTrackList(file, copies, allPath, matchedPath, unmatchedPath, error, max);
}

}  // namespace review
