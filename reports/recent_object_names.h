#pragma once
// Recently used object names, most recent first, each with its owner's choice (the download
// window stores the source: 0 NEOCP, 1 observation database). File: int32 version 0x20000,
// int32 count, then count entries of a 256-byte name and an int32.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RecentObjectName {
  std::string name;
  std::int32_t value = 0;
};

inline constexpr std::int32_t kRecentObjectNamesVersion = 0x20000;
inline constexpr std::size_t kRecentObjectNameBytes = 256;
inline constexpr std::size_t kMostRecentObjectNames = 20;

// conf_download_obs.dat of the data folder.
std::string DownloadObsNamesFile();

class RecentObjectNames {
 public:
  void Clear() { entries_.clear(); }
  // False when the file cannot be read or has another version; the list is then empty.
  bool Load(std::string_view path);
  bool Save(std::string_view path) const;
  void Remove(std::string_view name);
  void AddFront(std::string_view name, std::int32_t value);
  void Trim();
  // Remove, AddFront and Trim: the name once, at the top, with the value given.
  void Use(std::string_view name, std::int32_t value);

  const std::vector<RecentObjectName>& entries() const { return entries_; }

 private:
  std::vector<RecentObjectName> entries_;
};
