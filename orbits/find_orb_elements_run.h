#pragma once
// Elements of one object from a local or legacy installation of the orbit program: the
// observations are copied to its folder, the elements run is waited for, and its output files
// are read.

#include <optional>
#include <string>
#include <string_view>

#include "orbits/find_orb_run.h"
#include "platform/messages.h"

// observationFile defaults to "submit_findorb.txt" of the data folder. On success elements holds
// the asteroid's one-line elements (comet clear) or the comet's element text line (comet set).
// Failures show an "Error" box owned by window; quiet leaves out the two output-file messages.
bool RunFindOrbForElements(platform::WindowHandle window,
                           std::optional<std::string_view> observationFile, std::string& elements,
                           bool quiet, bool& comet, int limitMs = kFindOrbElementsLimitMs);
