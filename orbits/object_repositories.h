#pragma once
// The list of object repositories (named folders of one observation file per object), its
// file repositories_conf.dat, and the file operations a repository allows.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct RepositoryEntry {
  std::string name;  // at most 255 bytes on file
  std::string path;  // the folder, at most 4095 bytes on file
  bool operator==(const RepositoryEntry&) const = default;
};

inline constexpr int kRepositoriesVersion = 0x1ffff;
inline constexpr int kMaxRepositories = 50000;
inline constexpr std::size_t kRepositoryEntryBytes = 4352;
inline constexpr std::string_view kRepositoriesFile = "/repositories_conf.dat";

// The five built-in repositories, their folders in dataFolder.
std::vector<RepositoryEntry> DefaultRepositories(std::string_view dataFolder);

// Replaces list by the file's entries when the file is whole, of version 0x1ffff and holds at
// most 50000 entries; otherwise list stays and false is returned.
bool LoadRepositories(std::string_view file, std::vector<RepositoryEntry>& list);
// Writes the whole list; the reason when it fails.
std::optional<std::string> SaveRepositories(std::string_view file,
                                            std::span<const RepositoryEntry> list);

// Removes every entry named name (exact comparison); how many were removed.
int RemoveRepositoriesNamed(std::vector<RepositoryEntry>& list, std::string_view name);
// Appends entry unless its name is taken: "A repository with that name already exists" then.
std::optional<std::string> AddRepository(std::vector<RepositoryEntry>& list, RepositoryEntry entry);

// The number of non-folder entries of folder named "*.txt" (any case); 0 when it cannot be read.
int CountTxtFiles(std::string_view folder);

// The file of designation in folder ("/" stored as "_"), or nothing when the designation is
// not one plain name once so mapped (empty, "..", "../", a backslash, a NUL).
std::optional<std::string> RepositoryObjectFile(std::string_view folder,
                                                std::string_view designation);

// Deletes the regular *.txt files directly in folder (links and subfolders stay); how many.
// Refuses (-1, nothing deleted) a folder that is a link, the file-system root, the home folder,
// the data folder or one of protectedFolders.
int DeleteRepositoryTxtFiles(std::string_view folder,
                             std::span<const std::string> protectedFolders = {});

// Appends text to a repository file, first "\r\n" when the file does not end in a line break.
bool AppendToRepositoryFile(std::string_view path, std::string_view text);
