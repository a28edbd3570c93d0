/*
 * Runs one child process for each track list found under a folder and gathers the outcomes in a
 * single text file. The search is complete before the first child starts. For each path the parent
 * appends the path without a line end, the child is expected to append its counts, and the parent
 * closes the line itself if that did not happen. Parent and child write to the same file, so the
 * runs must stay one after another.
 */
#include "legacy/track_statistics.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "legacy/track_file_job.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

// Sub-folders that cannot be listed are reported too, and the walk goes on with their siblings.
void Walk(const std::string& folder, std::vector<std::string>& found,
          const std::function<void(const std::string&)>& onError) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    onError("Invalid search path, [" + folder + "/*.*]");
    return;
  }
  std::vector<fs::directory_entry> entries(fs::begin(it), fs::end(it));
  // Directory iteration order is unspecified, so sorting is what makes the order of the results
  // repeatable.
  std::sort(entries.begin(), entries.end());
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    // Linked directories are not entered, which keeps a link to a parent folder from causing
    // endless recursion.
    if (e.is_directory(ec) && !e.is_symlink(ec)) {
      Walk(folder + "/" + name, found, onError);
    } else if (name.find("track_list_all.trk") != std::string::npos) {
      found.push_back(folder + "/" + name);
    }
  }
}

// Whether the results file ends with a line end (the child finished the line).
bool EndsWithLineEnd(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opening at the end makes tellg the file size; fewer than two bytes cannot hold "\r\n".
  if (!in || in.tellg() < 2) return false;
  in.seekg(-2, std::ios::end);
  char tail[2] = {};
  in.read(tail, 2);
  return tail[0] == '\r' && tail[1] == '\n';
}

}  // namespace

std::vector<std::string> FindTrackLists(const std::string& folder,
                                        const std::function<void(const std::string&)>& onError) {
  std::vector<std::string> found;
  Walk(folder, found, onError);
  return found;
}

TrackChildOutcome RunTrackFileChild(const TrackChildRun& run, const std::string& path) {
  const std::string results = run.dataFolder + kTrackResultsFile;
  // No line end here: the child's text, such as ",1,0,0,0,0,0,0,2\r\n", continues this line.
  if (!AppendWholeText(results, path)) return TrackChildOutcome::kFailed;
  const std::string args[] = {"4", path};
  platform::ProcessOptions options;
  options.workingFolder = GetDirectoryPart(path);
  options.endWithParent = true;
  const platform::ProcessResult r = platform::RunProcess(run.exe, args, options, run.timeoutMs);
  if (r.started && !r.timedOut && r.exitCode == 0 && EndsWithLineEnd(results))
    return TrackChildOutcome::kCounted;
  // The child may have written part of the line: close it, so the next path starts afresh.
  AppendWholeText(results, r.timedOut ? ",timeout\r\n" : ",failed\r\n");
  return r.timedOut ? TrackChildOutcome::kTimeout : TrackChildOutcome::kFailed;
}

void GenerateTrackStatistics(const TrackChildRun& run, const std::string& folder,
                             const std::function<void(const std::string&)>& onError) {
  AppendWholeText(run.dataFolder + kTrackResultsFile, kTrackResultsHeader);
  for (const std::string& path : FindTrackLists(folder, onError)) {
    if (RunTrackFileChild(run, path) == TrackChildOutcome::kTimeout) onError("Timeout exceeded");
  }
}
