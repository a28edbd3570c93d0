/*
 * Turns a solve job into a solve-field command line, runs it as a child process and judges the
 * files it leaves behind. RunSolveField polls the child so that a stop request or the time limit
 * can end it, then looks for the solved marker, checks the header and moves its reference pixel
 * into FITS pixels. The solver's log supplies the index name and tells a search that ran out of
 * time from one that found no match. RunSolveFieldLeanFirst adds a second, full run for lean jobs
 * without a match.
 */
#include "solve_service/solve_field_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "foundation/binary_io.h"
#include "imagemodel/fits_card.h"
#include "platform/process.h"

namespace solve_service {
namespace {

// The base name of solve-field's output files, such as my3.solved and my3.wcs. The service
// publishes its results under the same names, so a change here must be made there too.
constexpr const char* kBase = "my3";
constexpr std::uint64_t kMaxWcsBytes = 64 * kFitsBlockSize;
constexpr std::uint64_t kMaxLogBytes = 4 * 1024 * 1024;
// Sets how late a stop request or the deadline may be noticed: about 200 ms.
constexpr int kWaitStepMs = 200;

// Eight significant digits without trailing zeros: 512.0 becomes "512" and 187.5 stays "187.5".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

std::string ReadText(const std::filesystem::path& path, std::uint64_t maxBytes) {
  const auto bytes = ReadWholeFile(path.string(), maxBytes);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The index file named in solve-field's "solved with index <name>" line.
std::string SolvedIndexName(std::string_view log) {
  constexpr std::string_view kMarker = "solved with index ";
  const std::size_t at = log.find(kMarker);
  if (at == std::string_view::npos) return {};
  std::string_view name = log.substr(at + kMarker.size());
  name = name.substr(0, name.find_first_of(" \t\r\n"));
  // The log line ends in a full stop that would stick to the name:
  // "index-tycho2-10.littleendian.fits." loses its last character here.
  if (name.ends_with(".fits.")) name.remove_suffix(1);
  return std::string(name);
}

// solve-field's log of a search that ran out of time ("CPU time limit reached!", "Wall-clock
// time limit reached!").
bool ReachedTimeLimit(std::string_view log) {
  return log.find("time limit reached") != std::string_view::npos;
}

std::string TimeLimitReason(const SolverSettings& settings) {
  return "time limit of " + std::to_string(settings.timeLimitSeconds) + " s reached";
}

}  // namespace

// Rewrites the two cards in place. Each new card is exactly as long as the old one, so the header
// keeps its size and the later cards keep their offsets. With an offset of 0.5, 383.75 becomes
// 384.2500000000.
std::string ShiftReferencePixel(std::string header, double offset) {
  for (std::size_t at = 0; at + kFitsCardSize <= header.size(); at += kFitsCardSize) {
    const std::string_view card = std::string_view(header).substr(at, kFitsCardSize);
    const std::string_view keyword = TrimBlanks(card.substr(0, kFitsKeywordSize));
    // Cards after END are not part of the header and stay as they are.
    if (keyword == "END") break;
    if (keyword != "CRPIX1" && keyword != "CRPIX2") continue;
    const std::string value = ParseFitsValue(card.substr(kFitsKeywordSize));
    char* end = nullptr;
    const double crpix = std::strtod(value.c_str(), &end);
    // No digits could be read, so the card is left alone rather than set to the offset.
    if (end == value.c_str()) continue;
    // Keyword, "= " and a 20-character number end the value in column 30, as FITS fixed format
    // asks. The comment brings the text to 55 characters and the rest is filled with blanks.
    char text[kFitsCardSize + 1];
    std::snprintf(text, sizeof text, "%-8s= %20.10f / reference pixel (FITS)",
                  std::string(keyword).c_str(), crpix + offset);
    std::string shifted(text);
    shifted.resize(kFitsCardSize, ' ');
    header.replace(at, kFitsCardSize, shifted);
  }
  return header;
}

std::vector<std::string> SolveFieldArguments(const SolverSettings& settings, const SolveJob& job) {
  std::vector<std::string> args = {
      "--overwrite", "--no-plots", "--dir", job.folder.string(), "--out", kBase, "--temp-dir",
      job.folder.string(), "--width", std::to_string(job.imageWidth), "--height",
      std::to_string(job.imageHeight), "--x-column", "X", "--y-column", "Y", "--sort-column",
      "FLUX", "--new-fits", "none", "--corr", "none", "--rdls", "none", "--match", "none",
      "--index-xyls", "none",
      // the image centre in the client's positions
      "--crpix-x", Number(job.imageWidth / 2.0), "--crpix-y", Number(job.imageHeight / 2.0),
      "--cpulimit", std::to_string(settings.timeLimitSeconds)};
  // Both hints are optional; without them solve-field gets no limits on position or scale from
  // here.
  if (job.sky) {
    args.insert(args.end(), {"--ra", Number(job.sky->ra), "--dec", Number(job.sky->dec), "--radius",
                             Number(job.sky->radius)});
  }
  if (job.lean) args.insert(args.end(), {"--no-remove-lines", "--uniformize", "0"});
  if (job.scale) {
    args.insert(args.end(), {"--scale-units", "arcsecperpix", "--scale-low", Number(job.scale->low),
                             "--scale-high", Number(job.scale->high)});
  }
  // The list is the one argument without an option name, so it goes after all the options.
  args.push_back(job.xyList.string());
  return args;
}

// Counts the six numeric keywords up to END, so a header that lacks one of them reaches five and
// is refused. Their values are not examined.
bool IsPlateSolutionHeader(std::string_view header) {
  if (header.empty() || header.size() % kFitsBlockSize != 0) return false;
  bool hasEnd = false;
  int linear = 0;
  bool tan = false;
  for (std::size_t at = 0; at + kFitsCardSize <= header.size() && !hasEnd; at += kFitsCardSize) {
    const std::string_view card = header.substr(at, kFitsCardSize);
    const std::string_view keyword = TrimBlanks(card.substr(0, kFitsKeywordSize));
    hasEnd = keyword == "END";
    // Compares the start alone, so "RA---TAN-SIP", a TAN projection with distortion terms, passes
    // too.
    if (keyword == "CTYPE1")
      tan = ParseFitsValue(card.substr(kFitsKeywordSize)).starts_with("RA---TAN");
    for (const char* wanted : {"CRVAL1", "CRVAL2", "CRPIX1", "CRPIX2", "CD1_1", "CD2_2"}) {
      if (keyword == wanted) ++linear;
    }
  }
  return hasEnd && tan && linear == 6;
}

SolveOutcome RunSolveField(const SolverSettings& settings, const SolveJob& job,
                           const std::atomic<bool>& stop) {
  SolveOutcome outcome;
  std::error_code ec;
  std::filesystem::create_directories(job.folder, ec);
  const std::filesystem::path log = job.folder / "solve-field.log";
  platform::ProcessOptions options;
  options.workingFolder = job.folder;
  options.stdoutTarget = {platform::OutputKind::kFile, log};
  // Both streams go to one log, because the time-limit message and the index name are later
  // searched for in that file.
  options.stderrTarget.kind = platform::OutputKind::kToStdout;
  const auto args = SolveFieldArguments(settings, job);
  platform::Process run = platform::Process::Start(settings.program, args, options);
  if (!run.started()) {
    outcome.note = "solve-field did not start: " + run.error();
    outcome.reason = "the solver did not start";
    return outcome;
  }
  // This wall-clock limit backs up the --cpulimit argument: a solver that mostly waits uses little
  // CPU time and could otherwise run on for long.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeLimitSeconds);
  while (!run.Wait(kWaitStepMs)) {
    if (stop || std::chrono::steady_clock::now() > deadline) {
      run.Kill();
      // Waits for the killed child to end, so it no longer writes to the folder once this method
      // returns.
      run.Wait();
      outcome.note = stop ? "stopped" : "time limit reached";
      outcome.reason = TimeLimitReason(settings);
      // Also set for a stop request; it keeps RunSolveFieldLeanFirst from starting a second run.
      outcome.outOfTime = true;
      return outcome;
    }
  }
  const std::filesystem::path solvedMarker = job.folder / (std::string(kBase) + ".solved");
  outcome.wcsHeader = ReadText(job.folder / (std::string(kBase) + ".wcs"), kMaxWcsBytes);
  // The marker file decides whether the field was solved; the exit code goes only into the note.
  if (!std::filesystem::exists(solvedMarker, ec)) {
    outcome.note = "no solution (exit code " + std::to_string(run.exitCode()) + ")";
    // solve-field gives up by itself at its CPU time limit
    outcome.outOfTime = ReachedTimeLimit(ReadText(log, kMaxLogBytes));
    outcome.reason = outcome.outOfTime ? TimeLimitReason(settings) : "no match";
    return outcome;
  }
  if (!IsPlateSolutionHeader(outcome.wcsHeader)) {
    outcome.note = "the solution header is not a plate solution";
    outcome.reason = "no plate solution in the solver's answer";
    return outcome;
  }
  // solve-field took the list's positions as FITS pixels; they are the client's, whose first
  // pixel's centre is 0.5, not 1.
  outcome.wcsHeader = ShiftReferencePixel(std::move(outcome.wcsHeader), kClientToFitsPixel);
  outcome.solved = true;
  outcome.indexName = SolvedIndexName(ReadText(log, kMaxLogBytes));
  return outcome;
}

// The job is taken by value so that lean can be cleared for the second run. That run uses the same
// folder, which --overwrite permits, and gets a full time limit of its own, so one image can take
// nearly twice the limit.
SolveOutcome RunSolveFieldLeanFirst(const SolverSettings& settings, SolveJob job,
                                    const std::atomic<bool>& stop) {
  SolveOutcome outcome = RunSolveField(settings, job, stop);
  if (outcome.solved || outcome.outOfTime || !job.lean || stop) return outcome;
  job.lean = false;
  return RunSolveField(settings, job, stop);
}

}  // namespace solve_service
