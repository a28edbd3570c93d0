#pragma once
// The automatic run's input: the folder of its command line, the folders earlier runs left
// beside it, the image files it queues and the thinning of the set.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every double quote removed, then trailing '/' and '\\' one by one.
std::string FilterInputPath(std::string_view path);

// True for the name of an output earlier runs left beside the input folder inputName:
// inputName, then '_', then only underscores and characters that follow one ("obs_o",
// "obs_c_d_a"; not "obs_old", not "obs2").
bool IsRunOutputName(std::string_view inputName, std::string_view entryName);

struct RunOutputRemoval {
  std::vector<std::string> candidates;  // names beside the input that start with its name + "_"
  std::vector<std::string> removed;     // paths removed
  std::vector<std::string> refused;     // paths that matched but could not be removed
};

// Removes what IsRunOutputName picks beside inputFolder: a folder with its contents, a file or
// a symbolic link as itself (never followed). protectedFolders (and the root, the home folder
// and the data folder) are refused.
RunOutputRemoval RemoveRunOutputs(std::string_view inputFolder,
                                  std::span<const std::string> protectedFolders);

// "folder/name" of every regular file of folder that is an image file name, sorted by name;
// none when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolderImages(std::string_view folder);

// The settings' image selection (0..14).
struct ImageSelection {
  enum class Kind { kAll, kEveryNth, kFirst, kInvalid };
  Kind kind = Kind::kInvalid;
  int n = 0;  // the stride of kEveryNth, the count of kFirst
};
ImageSelection ImageSelectionOf(int selection);

// Rows that keeping the first count rows removes (index 0 always stays); none for a list of at
// most one row.
std::vector<int> RowsBeyondFirst(int rowCount, int count);

// The image-count check before and after the selection: whether the run goes on, and its line.
struct ImageCountCheck {
  bool proceed = false;
  std::string logLine;
};
constexpr int kAutoRunMinImages = 11;
ImageCountCheck CheckImageCount(int count, bool runTracker, bool requireMinimum);
