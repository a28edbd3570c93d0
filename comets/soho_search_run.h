#pragma once
// The SOHO comet search over the main dialog's loaded frames, in place in the set's host buffer:
// the window's interactive runs and run mode 18 of command-line mode 13, which appends the
// result lines to its file and ends the program.

#include <optional>
#include <string>
#include <vector>

#include "comets/soho_search.h"
#include "comets/soho_track.h"

class CSkyloomDlg;

// The kept tracks, best first; none when no frame is loaded or the run stops before the tracks.
std::vector<SohoTrack> RunSohoSearch(CSkyloomDlg& main, SohoSearch& search);

// Run mode 18: the main dialog's search, its lines appended, the program ended with code 0;
// with code 1 and the reason on standard error when the lines could not be written.
void RunSohoSearchMode(CSkyloomDlg& main);

// Command-line mode 13: the checks of its arguments, then the dataset folder handed to the
// image manager; the failure's text and caption otherwise.
struct SohoCommandLineFailure {
  std::string text;
  std::string caption;
};
std::optional<SohoCommandLineFailure> CheckSohoCommandLine(const std::vector<std::string>& args,
                                                           SohoSearch& search);
