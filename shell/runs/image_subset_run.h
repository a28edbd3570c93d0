#pragma once
// The resize run of the main dialog; inside an automatic run it can start one further instance
// per tile folder.

#include <filesystem>
#include <set>
#include <string>

#include "improc/image_subset_processor.h"

class CSkyloomDlg;

// The run over the main dialog's frames; folders (when given) receives every tile folder. With
// finish set (the run thread) it ends the run itself. Inside the express chain the chain's stop
// flag ends it between images, and the chain hears of the result (message 32812).
void RunImageSubsets(CSkyloomDlg& main, SubsetProcessor& record, std::set<std::string>* folders,
                     bool finish);

// Runs program once per tile folder, one after another, hidden, each with its folder and the
// mode that continues the express chain at its subset step (101 inside an automatic run, 201
// from an interactive chain), and waits for each.
void StartSubsetInstances(CSkyloomDlg& main, const SubsetProcessor& record,
                          const std::filesystem::path& program);
