/*
 * Scores a pair of objects by writing their observations as one, letting an outside program fit an
 * orbit and reading back how far each observation lies from it. EvaluateLinkPair clears the old
 * residuals, writes the merged file and calls EvalLink, which runs the program and spreads its
 * residuals over both objects. The results travel through files in the sandbox folder and through
 * the observations themselves, which are changed in place. Two evaluations at a time therefore
 * need separate sandboxes and separate objects.
 */
#include "orbits/link_evaluation.h"

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "improc/list_statistics.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_handoffs.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "reports/mpc1992_line_writer.h"

namespace {

// Sets how soon a close request or a passed deadline is noticed, about a tenth of a second.
constexpr int kPollMs = 100;
constexpr int kOverrunPauseMs = 1000;

bool SameStation(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The error code overload doesn't throw, and a file that isn't there is no error.
void RemoveFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

bool Closing(const std::atomic<bool>* closing) {
  return closing && closing->load();
}

// False after an overrun (killed) or when the run could not start or was closed.
bool RunWithin(const FindOrbRun& run, const std::atomic<bool>* closing) {
  platform::ProcessOptions options;
  options.workingFolder = run.folder;
  platform::Process process = platform::Process::Start(run.executable, run.args, options);
  if (!process.started()) return false;
  // A steady clock keeps the limit right when the system time is changed during a run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.limitMs);
  while (!process.Wait(kPollMs)) {
    if (Closing(closing)) {
      process.Kill();
      process.Wait();
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      process.Kill();
      process.Wait();
      // Only an overrun pauses here; a close request returns without this extra second.
      std::this_thread::sleep_for(std::chrono::milliseconds(kOverrunPauseMs));
      return false;
    }
  }
  // True means the process ended in time. Its exit code isn't looked at, so callers judge the run
  // by the files it leaves.
  return true;
}

}  // namespace

FindOrbRun MakeLinkRun(const FindOrbConfig& config, const LinkSandbox& sandbox, int timeoutMs) {
  FindOrbRun run;
  if (config.mode == kFindOrbLegacy) {
    run = MakeFindOrbRun(FindOrbTask::kResiduals, kFindOrbLegacy, sandbox.executableName,
                         sandbox.folder);
  } else {
    run.executable = config.localPath;
    run.folder = GetDirectoryPart(config.localPath);
    run.args = {"600", "0", "1", sandbox.folder};
  }
  // Set after the branches, because the legacy branch replaces the whole run.
  run.limitMs = timeoutMs;
  return run;
}

void ResetLinkResiduals(ObsLineList& observations) {
  for (ObsLine& o : observations) {
    o.residualMatched = false;
    o.raResidual = 0.0;
    o.decResidual = 0.0;
    // Matched observations have 0 or more here, so -1 can't be mistaken for a perfect fit.
    o.largerResidual = -1.0;
  }
}

// Observations without an entry keep their old values, so ResetLinkResiduals has to run first. One
// entry may serve several observations.
int ApplyLinkResiduals(ObsLineList& observations, std::span<const ResidualEntry> entries) {
  int counted = 0;
  for (ObsLine& o : observations) {
    // Takes the first match in list order, not the nearest in time: an entry 3 s off wins over a
    // later exact one.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ResidualEntry& e) {
      return std::llabs(e.time - o.time) <= kLinkMatchSeconds &&
             SameStation(e.stationCode, o.station);
    });
    if (entry == entries.end()) continue;
    o.residualMatched = true;
    o.raResidual = entry->raResidual;
    o.decResidual = entry->decResidual;
    o.largerResidual = std::max(std::fabs(entry->raResidual), std::fabs(entry->decResidual));
    // An observation whose residuals are both 0 is marked as matched but not counted, so it can't
    // by itself make EvalLink succeed.
    if (o.largerResidual != 0.0) ++counted;
  }
  return counted;
}

double ReadPerihelionDistance(std::string_view elementsFile) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(elementsFile), error)) return 0.0;
  std::ifstream in{std::string(elementsFile)};
  double q = 0.0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find_first_of("\r\n")));
    std::string first, second;
    // A later line overwrites an earlier one. A lone "q" fails the second read and is skipped, and
    // atof gives 0 for a word that isn't a number.
    if (words >> first >> second && first == "q") q = std::atof(second.c_str());
  }
  return q;
}

LinkResidualSummary SummarizeLinkResiduals(const ObsLineList& observations) {
  std::vector<double> values;
  for (const ObsLine& o : observations)
    if (o.residualMatched) values.push_back(o.largerResidual);
  LinkResidualSummary summary;
  if (values.empty()) return summary;
  summary.max = *std::max_element(values.begin(), values.end());
  summary.median = MedianOfList(values);
  return summary;
}

std::string MergedLinkText(const LinkObject& a, const LinkObject& b) {
  std::string text;
  // Both sets get the same designation, so the text describes a single object to be fitted.
  for (const ObsLine& o : a.observations) WriteMpc1992ObsLine(text, o, kLinkDesignation);
  for (const ObsLine& o : b.observations) WriteMpc1992ObsLine(text, o, kLinkDesignation);
  return text;
}

bool EvalLink(std::string_view mergedPath, LinkObject& a, LinkObject& b, const LinkSandbox& sandbox,
              int timeoutMs, const std::atomic<bool>* closing) {
  FindOrbConfig config;
  LoadFindOrbConfig(config, nullptr, false);
  if (!CopyObsToFindOrbFolder(sandbox.folder, mergedPath)) {
    platform::MessageBox({},
                         "EvalLink(...):\r\nUnable to copy observations to FindOrb "
                         "directory\r\nVerify path in Settings->FindOrb",
                         "Error");
    return false;
  }
  const std::string residualFile = sandbox.folder + "/" + std::string(kResidualFileName);
  // Files of the sandbox's previous pair must not be read as this one's.
  RemoveFile(residualFile);
  RemoveFile(sandbox.folder + "/elements.txt");
  if (!RunWithin(MakeLinkRun(config, sandbox, timeoutMs), closing)) return false;
  std::error_code error;
  // A run can end in time and still write no residuals, which counts as a failure.
  if (!std::filesystem::is_regular_file(residualFile, error)) return false;
  std::vector<ResidualEntry> entries;
  ReadResidualFile(residualFile, kLinkTrackName, entries);
  const int countedA = ApplyLinkResiduals(a.observations, entries);
  const int countedB = ApplyLinkResiduals(b.observations, entries);
  // A fit that covers one side says nothing about the link. On false, the objects may still hold
  // residuals from this run.
  return countedA > 0 && countedB > 0;
}

std::optional<LinkCandidate> EvaluateLinkPair(LinkObject& a, LinkObject& b,
                                              const LinkSandbox& sandbox, int timeoutMs,
                                              const std::atomic<bool>* closing) {
  ResetLinkResiduals(a.observations);
  ResetLinkResiduals(b.observations);
  std::error_code error;
  // The error isn't checked here, as a folder that can't be made shows up when the merged file is
  // written.
  std::filesystem::create_directories(sandbox.folder, error);
  const std::string merged = sandbox.folder + "/merged_obs.txt";
  if (WriteWholeFile(merged, MergedLinkText(a, b), "")) return std::nullopt;
  if (!EvalLink(merged, a, b, sandbox, timeoutMs, closing)) return std::nullopt;
  const double q = ReadPerihelionDistance(sandbox.folder + "/elements.txt");
  const LinkResidualSummary sa = SummarizeLinkResiduals(a.observations);
  const LinkResidualSummary sb = SummarizeLinkResiduals(b.observations);
  // The worse side decides: medians of 0.4 and 0.9 give 0.9. The candidate names A, since it is
  // kept as B's partner, and q is 0 when no elements were found.
  return LinkCandidate{a.path, a.name, q, std::max(sa.median, sb.median), std::max(sa.max, sb.max)};
}
