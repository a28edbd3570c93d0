#pragma once
// Archiving and deleting a dataset together with the folders that belong to it: the image
// folder it was made from and that folder's other processed copies, or with include-parent the
// whole parent folder. An archive copies every folder, checks each copy against its source and
// deletes only when all copies are whole.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace review {

// The name cut before the first "_" that is followed by exactly one character and then the end
// or another "_" (orion_d_a_o gives orion, 2024_01_15_o gives 2024_01_15, orion_old stays).
std::string DatasetBaseName(std::string_view folderName);

// The folders that go with the dataset folder: its parent with includeParent, else every
// sub-folder of the parent (symbolic links left out) with the dataset folder's base name.
std::vector<std::string> DatasetFolderGroup(std::string_view datasetFolder, bool includeParent);

// Copies source into target (created), recreating folders and links and checking every copied
// file's bytes; false at the first failure. Refused when one folder lies in the other.
bool CopyFolderTree(std::string_view target, std::string_view source);

struct DatasetRemoval {
  std::vector<std::string> removed;
  // Folders left in place: a failed or refused deletion, or everything after a failed copy.
  std::vector<std::string> kept;
  bool copyFailed = false;
};

struct DatasetRemovalRequest {
  std::string datasetFolder;
  std::optional<std::string> archiveFolder;  // none: delete only
  bool includeParent = false;
  // Never deleted, nor a folder holding one (the current set's image folders).
  std::span<const std::string> protectedFolders;
  std::function<void(std::string_view)> log;  // each removal by path
};

DatasetRemoval RemoveDatasetFolders(const DatasetRemovalRequest& request);

}  // namespace review
