#pragma once
// The Horizons window's stored settings (the lookup type), its recent targets and the names of
// its request, answer and stored-target files in the data folder.

#include <cstdint>
#include <string>

enum HorizonsLookupType : int {
  kLookupMajorBody = 0,
  kLookupNumber = 1,
  kLookupName = 2,
  kLookupDesignation = 3,
  kLookupTle = 4
};

enum HorizonsQueryKind : int {
  kQueryNone = -1,
  kQueryMajorBodyList = 0,
  kQueryAttachDataset = 1,
  kQueryAttachPlanner = 2,
  kQueryCheckObject = 3
};

inline constexpr std::int32_t kJplInterfaceSettingsVersion = 0x20002;
inline constexpr std::size_t kJplInterfaceSettingsSize = 576;

struct JplInterfaceSettings {
  std::int32_t lookupType = kLookupDesignation;
};

// The defaults, then the file; false (defaults kept) when it is missing or of another version.
bool LoadJplInterfaceSettings(JplInterfaceSettings& settings);
bool SaveJplInterfaceSettings(const JplInterfaceSettings& settings);

std::string JplRecentTargetsFile();
std::string JplRequestFile();
std::string JplResponseFile();
