#pragma once
// One run of astrometry.net's solve-field on an xy list, in a folder of its own, under a time
// limit, and the check of what it wrote.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solve_service {

struct SolverSettings {
  std::filesystem::path program;  // solve-field
  int timeLimitSeconds = 120;
};

struct SkyHint {
  double ra = 0;      // degrees
  double dec = 0;     // degrees
  double radius = 0;  // degrees
};

struct ScaleHint {
  double low = 0;  // arcseconds per pixel
  double high = 0;
};

struct SolveJob {
  std::filesystem::path folder;  // created by the run; solve-field writes only here
  std::filesystem::path xyList;
  int imageWidth = 0;
  int imageHeight = 0;
  std::optional<SkyHint> sky;
  std::optional<ScaleHint> scale;
  // Skips solve-field's line removal and uniformizing of the list, which take most of a hinted
  // solve's time: for the images of a batch, hinted by their solved reference.
  bool lean = false;
};

struct SolveOutcome {
  bool solved = false;
  std::string wcsHeader;   // the solution's FITS header, whole blocks ending with END
  std::string indexName;   // the index file that solved it, as solve-field names it
  std::string note;        // why it did not solve, for the service's log
  std::string reason;      // why it did not solve, in the client's words: time limit or no match
  bool outOfTime = false;  // stopped, or the time limit ended the search
};

// The arguments after the program name.
std::vector<std::string> SolveFieldArguments(const SolverSettings& settings, const SolveJob& job);

// Runs and waits; a stop request or the time limit kills the run (no solution).
SolveOutcome RunSolveField(const SolverSettings& settings, const SolveJob& job,
                           const std::atomic<bool>& stop);

// A lean job that found no match runs again in full.
SolveOutcome RunSolveFieldLeanFirst(const SolverSettings& settings, SolveJob job,
                                    const std::atomic<bool>& stop);

// The client's star positions count the first pixel's centre as 0.5; FITS counts it as 1.
inline constexpr double kClientToFitsPixel = 0.5;
// header with offset added to CRPIX1 and CRPIX2.
std::string ShiftReferencePixel(std::string header, double offset);

// True for a header of whole 2880-byte blocks with END that holds a TAN plate solution.
bool IsPlateSolutionHeader(std::string_view header);

}  // namespace solve_service
