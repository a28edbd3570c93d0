#pragma once
// "/settings_dn2.dat": the archive folder and switches shared by the dataset navigator and the
// track viewer's "Add Observations"; every user reads it afresh at the moment of use.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace review {

struct DatasetNavigatorSettings {
  std::string archivePath;  // up to 4095 characters
  bool overrideObservatory = false;
  bool designationFromTargetName = true;
  bool includeParentFolder = false;
  bool actionButtons = false;
};

constexpr std::int32_t kDatasetNavigatorSettingsVersion = 0x1ffff;
constexpr std::size_t kDatasetNavigatorRecordBytes = 8256;
constexpr const char* kDatasetNavigatorSettingsFile = "/settings_dn2.dat";

std::vector<unsigned char> EncodeDatasetNavigatorSettings(const DatasetNavigatorSettings& s);
// The defaults first; false (defaults kept) for another version or a short record.
bool DecodeDatasetNavigatorSettings(std::span<const unsigned char> bytes,
                                    DatasetNavigatorSettings& s);

bool LoadDatasetNavigatorSettings(DatasetNavigatorSettings& s);
bool SaveDatasetNavigatorSettings(const DatasetNavigatorSettings& s);

}  // namespace review
