/*
 * Validates the arguments of a track-file job, and separately sorts tracks into eight counters and
 * appends them as the end of a csv line.
 */
#include "legacy/track_file_job.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "imagemodel/track_record.h"

std::optional<TrackFileJobStart> ReadTrackFileJob(std::span<const std::string> args) {
  if (args.size() != 3) return std::nullopt;
  std::string modeText;
  for (char c : args[1])
    if (c != '"') modeText += c;
  // Text that is not a number becomes 0 and is refused by the range test.
  const int mode = std::atoi(modeText.c_str());
  if (mode < 4 || mode > 6) return std::nullopt;
  TrackFileJobStart start;
  start.mode = mode;
  for (char c : args[2])
    if (c != '"') start.path += c;
  // Must run before the folder is derived, or a trailing separator would hide the file name.
  while (!start.path.empty() && (start.path.back() == '/' || start.path.back() == '\\'))
    start.path.pop_back();
  start.outputFolder = GetDirectoryPart(start.path);
  return start;
}

TrackResultCounts CountTrackResults(std::span<const TrackRecord> tracks) {
  TrackResultCounts counts{};
  for (const TrackRecord& t : tracks) {
    // Known objects use cells 0 to 3, the others 4 to 7: class 3 at distance 0.5 counts in cell 5.
    const int group = t.knownObjectDistance < 0.2 ? 0 : 4;
    const int column = t.confidenceClass == 4   ? 0
                       : t.confidenceClass == 3 ? 1
                       : t.confidenceClass == 2 ? 2
                                                : 3;
    ++counts[std::size_t(group + column)];
  }
  return counts;
}

std::string TrackResultsLine(const std::optional<TrackResultCounts>& counts) {
  const TrackResultCounts c = counts.value_or(TrackResultCounts{});
  // Eight 32-bit numbers of up to 11 characters, their commas and the line end need 98 characters
  // at most.
  char text[160];
  std::snprintf(text, sizeof text, ",%i,%i,%i,%i,%i,%i,%i,%i\r\n", c[0], c[1], c[2], c[3], c[4],
                c[5], c[6], c[7]);
  return text;
}

bool AppendTrackResults(const std::string& dataFolder,
                        const std::optional<TrackResultCounts>& counts) {
  return AppendWholeText(dataFolder + kTrackResultsFile, TrackResultsLine(counts));
}
