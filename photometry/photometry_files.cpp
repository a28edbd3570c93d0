/*
 * Moves photometry sets between a session and .pho files and tracks which sets belong to the file
 * the session has open. A remembered load or save fills session.openFile and flags the sets with
 * inOpenFile. ResaveOpenFile later relies on both: path and name come from openFile, the sets from
 * the flag. Auto-saving goes through the ordinary save but changes neither.
 */
#include "photometry/photometry_files.h"

#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

// The file's own sets in the current version, after a backup copy of the old bytes.
bool UpgradeInPlace(std::string_view path, const PhoFileContent& content,
                    const PhotoObjectData& object, std::string& backupPath) {
  const auto backup = FreeBackupPath(path);
  // The copy must succeed before the rewrite, so a failed backup leaves the old file untouched.
  // backupPath is set ahead of the save and is reported even when that save fails.
  if (!backup || !CopyFileNarrow(path, *backup, true)) return false;
  backupPath = *backup;
  return !SavePhoFile(path, content.sets, object, content.name);
}

std::string EndedEarlyText(const PhoFileContent& content) {
  return PrintfText("File ended after %zu of %i sets", content.sets.size(), content.storedSets);
}

void MarkOpenFileSets(PhotometrySession& session, bool inOpenFile) {
  for (auto& set : session.sets) set->inOpenFile = inOpenFile;
}

}  // namespace

PhoLoadResult LoadPhoIntoSession(PhotometrySession& session, std::string_view path,
                                 const ObsBandDefaults& defaults, const PhoLoadOptions& options) {
  PhoReadOutcome read = ReadPhoFile(path, defaults);
  PhoLoadResult result;
  if (read.content && read.content->truncated && read.content->sets.empty())
    read.error = EndedEarlyText(*read.content);
  if (!read.error.empty()) {
    result.error = std::move(read.error);
    return result;
  }
  PhoFileContent& content = *read.content;
  // A truncated file is not remembered, since a later resave would replace it with just the sets
  // that were read.
  const bool remember = !options.dontRemember && !content.truncated;
  if (content.truncated) result.warning = EndedEarlyText(content);
  if (content.objectData)
    session.objectData = *content.objectData;
  else
    session.objectData.gSlope = kDefaultGSlope;
  // Must follow the object data above, which goes into the upgraded file, and precede the loop
  // below, which moves the sets out of content. A failed upgrade does not fail the load.
  if (remember && content.version < kPhoFileVersion)
    UpgradeInPlace(path, content, session.objectData, result.backupPath);
  if (!options.append) {
    session.sets.clear();
    session.current = nullptr;
  }
  // Earlier sets lose the flag, so after an append a resave writes just the newly loaded ones.
  if (remember) MarkOpenFileSets(session, false);
  for (auto& set : content.sets) {
    set->inOpenFile = remember;
    session.sets.push_back(std::move(set));
  }
  session.MakeFirstCurrent();
  if (remember) session.openFile = {std::string(path), content.name, true, options.id};
  result.ok = true;
  return result;
}

PhoLoadResult SaveSessionToPho(PhotometrySession& session, std::string_view path,
                               std::string_view name, std::int32_t id, bool remember) {
  PhoLoadResult result;
  if (auto problem = SavePhoFile(path, session.sets, session.objectData, name)) {
    result.error = std::move(*problem);
    return result;
  }
  if (remember) {
    session.openFile = {std::string(path), std::string(name), true, id};
    MarkOpenFileSets(session, true);
  }
  result.ok = true;
  return result;
}

PhoLoadResult ResaveOpenFile(PhotometrySession& session) {
  PhoLoadResult result;
  result.ok = true;
  std::vector<const PhotoSet*> own;
  for (const auto& set : session.sets)
    if (set->inOpenFile) own.push_back(set.get());
  // Without the test for an empty list, a session whose file sets were removed would overwrite the
  // file with no sets.
  if (!session.openFile.isOpen || own.empty()) return result;
  const PhotometryOpenFile& open = session.openFile;
  if (auto problem = SavePhoFile(open.path, own, session.objectData, open.name)) {
    result.ok = false;
    result.error = std::move(*problem);
  }
  return result;
}

std::string AutoSavePhoPath() {
  return DataFolderFile(kAutoSaveFileName);
}

bool AutoSaveSession(PhotometrySession& session) {
  if (session.sets.empty()) return false;
  const std::string name = session.openFile.isOpen ? session.openFile.name : "auto_save";
  // With remember false the open file and the flags stay as they are, so a later resave still goes
  // to the open file's path.
  return SaveSessionToPho(session, AutoSavePhoPath(), name, 0, false).ok;
}
