#pragma once
// The photometry repository: .pho files kept under plain names in "photometry_repository" of
// the data folder ("<main>") and in its direct subfolders. Each entry is a file "%i.pho"
// numbered 300 or higher whose header holds the entry's name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kRepositoryFolder = "/photometry_repository";
inline constexpr std::string_view kRepositoryMainFolder = "<main>";
inline constexpr std::int32_t kFirstRepositoryNumber = 300;

struct RepoEntry {
  std::string name;
  bool marked = false;
  std::int32_t ident = 0;
  std::int32_t setCount = 0;
  std::int32_t rowNumber = -1;
};

std::string RepositoryRoot();
// The root for "<main>" (or any text that is empty or begins with '<'), else root/folder.
std::string RepositoryFolderPath(std::string_view folder);
// "<main>" first, then each subfolder of the root as the file system lists it.
std::vector<std::string> ListRepositoryFolders();
// Every readable .pho of a version 0x1FFFF to 0x20002, named by a number of 300 or more, with a
// set count up to 999999, by number; anything else is left out.
std::vector<RepoEntry> ScanRepositoryFolder(std::string_view folderPath);
// One more than the highest number (300 without entries), past every number whose file is in
// the folder, whether an entry or not.
std::int32_t NextRepositoryNumber(std::string_view folderPath,
                                  const std::vector<RepoEntry>& entries);
std::string RepositoryEntryPath(std::string_view folderPath, std::int32_t ident);
// The entry with that name, letters compared without regard to case; null when none.
const RepoEntry* FindRepositoryEntry(const std::vector<RepoEntry>& entries, std::string_view name);

// The refusal text for a new folder name, empty when it may be created.
std::string CheckRepositoryFolderName(std::string_view name,
                                      const std::vector<std::string>& folders);
// Creates the folder inside the root (and the root); false when it cannot.
bool CreateRepositoryFolder(std::string_view name);
// Writes the 256-byte name field of the header; the rest of the file stays as it was.
bool RenameRepositoryEntry(std::string_view path, std::string_view newName);
