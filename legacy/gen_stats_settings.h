#pragma once
// conf_stats_gen.dat: the discovery statistics window's object list and observation folder,
// 4096 bytes each, no version word.

#include <string>

struct GenStatsSettings {
  std::string listPath;
  std::string folder;
};

// Empty paths when the file is missing or short.
GenStatsSettings LoadGenStatsSettings(const std::string& dataFolder);
bool SaveGenStatsSettings(const std::string& dataFolder, const GenStatsSettings& settings);
