#pragma once
// The node's worker folder: listings, deletions, received dataset files and the lookup of a
// dataset by the lengths and digests of its files. Every name a peer sends is checked first;
// nothing outside the folder is read, written or removed, and links are not followed.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/node_protocol.h"

// "<data folder>/worker_node"; empty when there is no data folder.
std::string WorkerFolder();

// Not empty, not absolute, no drive letter, no "." or ".." part, no NUL; with
// oneSeparator exactly one '\\' (or '/') may split a folder name from a file name.
bool IsSafeRequestName(std::string_view name, bool oneSeparator);

// A plain name of a dataset folder ("ds_*"), the only folders an upload may write into.
bool IsDatasetName(std::string_view name);

// "%.0f B", "%.1f KB" or "%.1f MB".
std::string NodeSizeText(double bytes);

// Files directly in the folder and in each of its folders.
double WorkerFolderSize(const std::string& root);
// The worker folder itself (folder empty) or a folder in it (its files only); an empty listing
// for a refused name or a folder that cannot be read.
FolderListing ListWorkerFolder(const std::string& root, const std::string& folder);
bool DeleteWorkerEntry(const std::string& root, const FileDeleteRequest& request);
// Every "ds_*" folder with all below it; false when there was none.
bool CleanWorkerDatasets(const std::string& root);
// Written to a temporary name and renamed, so a file is whole or absent; only into a dataset
// folder.
bool WriteWorkerFile(const std::string& root, const std::string& dataset,
                     const std::string& fileName, std::span<const unsigned char> bytes);

// The first folder of root that holds a file of the same length and SHA-256 for every file
// asked for, with those files' paths in the order asked; nothing when none does. Only files
// of a length asked for are read.
struct FoundDataset {
  std::string folder;
  std::vector<std::string> paths;
};
std::optional<FoundDataset> FindDatasetFolder(const std::string& root,
                                              std::span<const DatasetFile> files);
