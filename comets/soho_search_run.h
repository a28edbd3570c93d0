#pragma once
// The SOHO comet search over the loaded frames, in place in the set's host buffer: the window's
// interactive runs and run mode 18 of command-line mode 13, which appends the result lines to
// its file.

#include <optional>
#include <string>
#include <vector>

#include "comets/soho_search.h"
#include "comets/soho_track.h"

class RunFramesPort;

// The kept tracks, best first; none when no frame is loaded or the run stops before the tracks.
std::vector<SohoTrack> RunSohoSearch(const RunFramesPort& loaded, SohoSearch& search);

// Appends the first search.maxTracks lines to the search's output file; why they could not be
// appended, nothing when they were or there were none.
std::optional<std::string> AppendSohoResults(const RunFramesPort& loaded, const SohoSearch& search,
                                             const std::vector<SohoTrack>& tracks);

// Command-line mode 13: the checks of its arguments, then the dataset folder handed to the
// image manager; the failure's text and caption otherwise.
struct SohoCommandLineFailure {
  std::string text;
  std::string caption;
};
std::optional<SohoCommandLineFailure> CheckSohoCommandLine(const std::vector<std::string>& args,
                                                           SohoSearch& search);
