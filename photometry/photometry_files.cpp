#include "photometry/photometry_files.h"

#include "foundation/paths.h"

namespace {

// The file's own sets in the current version, after a backup copy of the old bytes.
bool UpgradeInPlace(std::string_view path, const PhoFileContent& content,
                    const PhotoObjectData& object, std::string& backupPath) {
  const auto backup = FreeBackupPath(path);
  if (!backup || !CopyFileNarrow(path, *backup, true)) return false;
  backupPath = *backup;
  return !SavePhoFile(path, content.sets, object, content.name);
}

}  // namespace

PhoLoadResult LoadPhoIntoSession(PhotometrySession& session, std::string_view path,
                                 const ObsBandDefaults& defaults, const PhoLoadOptions& options) {
  PhoReadOutcome read = ReadPhoFile(path, defaults);
  PhoLoadResult result;
  if (!read.content) {
    result.error = std::move(read.error);
    return result;
  }
  PhoFileContent& content = *read.content;
  if (content.objectData)
    session.objectData = *content.objectData;
  else
    session.objectData.gSlope = kDefaultGSlope;
  if (!options.dontRemember && content.version < kPhoFileVersion && !content.truncated)
    UpgradeInPlace(path, content, session.objectData, result.backupPath);
  if (!options.append) {
    session.sets.clear();
    session.current = nullptr;
  }
  for (auto& set : content.sets) session.sets.push_back(std::move(set));
  session.MakeFirstCurrent();
  if (!options.dontRemember) session.openFile = {std::string(path), content.name, true, options.id};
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
  if (remember) session.openFile = {std::string(path), std::string(name), true, id};
  result.ok = true;
  return result;
}

std::string AutoSavePhoPath() {
  return DataFolderFile(kAutoSaveFileName);
}

bool AutoSaveSession(PhotometrySession& session) {
  if (session.sets.empty()) return false;
  const std::string name = session.openFile.isOpen ? session.openFile.name : "auto_save";
  return SaveSessionToPho(session, AutoSavePhoPath(), name, 0, false).ok;
}
