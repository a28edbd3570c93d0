#include "tracker/cross_match.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/paths.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "tracker/image_checksum.h"
#include "tracker/track_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDoneFile = "/done.txt";

struct FolderEntry {
  std::string name;
  bool folder = false;
  bool file = false;
};

// The folder's entries by name; nothing when it cannot be listed. Links to folders are not
// followed, so a tree that links back into itself ends.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<FolderEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::directory_entry& e = *it;
    entries.push_back({e.path().filename().string(), e.is_directory(error) && !e.is_symlink(error),
                       e.is_regular_file(error)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

using RunVisitor = std::function<void(const std::string& file, bool done)>;

// Every file below folder whose name holds the input name, with whether its run finished;
// false when folder itself cannot be listed.
bool WalkRuns(const std::string& folder, int tree, const RunVisitor& visit) {
  const auto entries = ListFolder(folder);
  if (!entries) {
    const std::string text =
        "(" + std::to_string(tree) + ") Invalid search path:\r\n[" + folder + "/*.*]";
    platform::MessageBox(platform::WindowHandle{}, text, "Error", platform::MB_OK);
    return false;
  }
  for (const FolderEntry& e : *entries) {
    const std::string path = folder + "/" + e.name;
    if (e.folder)
      WalkRuns(path, tree, visit);
    else if (e.file && e.name.find(kCrossMatchInputName) != std::string::npos)
      visit(path, FileExists(folder + std::string(kDoneFile)));
  }
  return true;
}

// The pixel scale of a frame of the file's size carrying its plate solution.
double FilePixelScale(const TrackFile& file) {
  ImgFrame scratch;
  scratch.SetSize(file.firstFrameWidth, file.firstFrameHeight);
  scratch.plateSolution() = *file.plateSolution;
  scratch.SetPlateSolutionValid(true);
  return GetPixelScale(scratch).value_or(0.0);
}

struct TrackEnds {
  SkyPosition start, end;
};

TrackEnds EndsOf(const TrackRecord& t, const WCSSolution& plate, double span) {
  return {plate.PixelToSky(t.X, t.Y), plate.PixelToSky(t.X + span / t.RateX, t.Y + span / t.RateY)};
}

// Pixels between two sky positions, right ascension shortened at the first one's declination.
double PixelDistance(SkyPosition a, SkyPosition b, double scale) {
  const double dDec = 3600.0 * std::fabs(a.dec - b.dec) / scale;
  const double dRa =
      3600.0 * std::fabs(a.ra - b.ra) * std::cos(a.dec * std::numbers::pi / 180.0) / scale;
  return std::sqrt(dDec * dDec + dRa * dRa);
}

fs::path ThisProgram() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
}

}  // namespace

CrossMatch::CrossMatch(const RunFramesPort* frames) : frames_(frames) {}

CrossMatchSettings& CrossMatch::Settings() {
  if (!settings_) settings_ = std::make_unique<CrossMatchSettings>();
  return *settings_;
}

void CrossMatch::SetSettings(const CrossMatchSettings& settings) {
  settings_ = std::make_unique<CrossMatchSettings>(settings);
}

bool CrossMatch::Run(CrossMatchCounters& counters) {
  const CrossMatchSettings& s = Settings();
  return ScanFolder(s.firstRoot, s.secondRoot, counters);
}

bool CrossMatch::ScanFolder(const std::string& folder, const std::string& secondRoot,
                            CrossMatchCounters& counters) {
  return WalkRuns(folder, 1, [&](const std::string& file, bool done) {
    ++counters.found;
    if (done)
      ScanSecondTree(file, secondRoot, counters);
    else
      ++counters.notDone;
  });
}

void CrossMatch::ScanSecondTree(const std::string& firstFile, const std::string& folder,
                                CrossMatchCounters& counters) {
  WalkRuns(folder, 2, [&](const std::string& file, bool done) {
    if (done) MatchPair(firstFile, file, counters);
  });
}

void CrossMatch::MatchPair(const std::string& firstFile, const std::string& secondFile,
                           CrossMatchCounters& counters) {
  TrackFile first, second;
  std::string error;
  if (!first.Load(firstFile, error, -1) || !second.Load(secondFile, error, -1)) return;
  // Files before plate solutions were stored cannot be compared on the sky.
  if (!first.plateSolution || !second.plateSolution) return;
  if (!(std::fabs(first.firstFrameTime - second.firstFrameTime) < Settings().timeTolerance)) return;
  ++counters.matched;
  MatchTracks(first, second);
  const std::string output = GetDirectoryPart(firstFile) + "/" + std::string(kCrossMatchOutputName);
  first.checksum = frames_ ? ComputeImageChecksum(frames_->RunFrames()) : 0;
  first.SaveTrackList(output, "", "", error, -1, false);
  StartFollowUpJob(output);
}

void CrossMatch::MatchTracks(TrackFile& first, const TrackFile& second) const {
  if (!first.plateSolution || !second.plateSolution) return;
  const double radius = settings_ ? settings_->matchRadius : CrossMatchSettings{}.matchRadius;
  const double span = first.imageCount * first.firstFrameExposure;
  const double scale = FilePixelScale(first);
  std::vector<TrackEnds> others;
  for (const TrackRecord& u : second.tracks)
    others.push_back(EndsOf(u, *second.plateSolution, span));
  std::erase_if(first.tracks, [&](const TrackRecord& t) {
    const TrackEnds mine = EndsOf(t, *first.plateSolution, span);
    return std::none_of(others.begin(), others.end(), [&](const TrackEnds& u) {
      return PixelDistance(mine.start, u.start, scale) <= radius &&
             PixelDistance(mine.end, u.end, scale) <= radius;
    });
  });
}

void CrossMatch::StartFollowUpJob(const std::string& path) const {
  const bool mode6 = settings_ && settings_->followUpMode6;
  const std::vector<std::string> args{mode6 ? "6" : "5", path};
  platform::Process job =
      platform::Process::Start(program_.empty() ? ThisProgram() : program_, args);
  if (!job.started()) return;
  if (!job.Wait(kFollowUpJobTimeoutMs)) {
    job.Kill();
    job.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
}
