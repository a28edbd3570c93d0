#pragma once
// Loading and saving the Photometry Sets window's session as .pho files, and its auto-save.

#include <cstdint>
#include <string>
#include <string_view>

#include "photometry/pho_file.h"

inline constexpr std::int32_t kUserPhoFileId = 300;
inline constexpr std::int32_t kAutoSavePhoFileId = 93500;
inline constexpr std::string_view kAutoSaveFileName = "/photometry_auto_save.pho";

struct PhoLoadOptions {
  std::int32_t id = kUserPhoFileId;
  bool dontRemember = false;
  bool append = false;
};

struct PhoLoadResult {
  bool ok = false;
  std::string error;       // the box text when not ok
  std::string warning;     // the box text of a load that read only part of the file
  std::string backupPath;  // where an older file was copied before its upgrade
};

// Reads path into the session (after its sets unless append). A remembered file of an older
// version is upgraded in place with only its own sets, after a copy to a free backup name. A
// file that ended early gives its whole sets and a warning, and is neither rewritten nor made
// the open file; one that ended within its first set fails. A failed load leaves the session
// as it was.
PhoLoadResult LoadPhoIntoSession(PhotometrySession& session, std::string_view path,
                                 const ObsBandDefaults& defaults, const PhoLoadOptions& options);

// The error of SavePhoFile on failure; remember makes it the open file of every set.
PhoLoadResult SaveSessionToPho(PhotometrySession& session, std::string_view path,
                               std::string_view name, std::int32_t id, bool remember);

// Writes the open file again with the sets it holds that are still in the session; nothing
// (and ok) when no file is open or none of its sets is left.
PhoLoadResult ResaveOpenFile(PhotometrySession& session);

std::string AutoSavePhoPath();
// Nothing without sets; the open file's name, else "auto_save".
bool AutoSaveSession(PhotometrySession& session);
