#pragma once
// The observation list's auto-save file, <data folder>/auto_save/observations.obs, in the .obs
// format.

#include <span>
#include <string>

#include "reports/obs_record.h"

// With createFolder the auto_save folder is made when missing. Empty when there is no data
// folder.
std::string GetAutoSavePath(bool createFolder);

// Nothing is written while the list is empty or an automatic or script-driven run is active;
// true when the file was written.
bool AutoSaveObsList(std::span<const ObsRecord> records, bool runActive);
