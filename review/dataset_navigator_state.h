#pragma once
// "\settings_dataset_navigator.dat": the dataset navigator's root folder and minimum
// confidence, written after every load and every minimum-confidence change.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace review {

struct DatasetNavigatorState {
  std::string rootPath;       // up to 4095 characters
  int minimumConfidence = 2;  // 4 High, 3 Medium, 2 Low, 1 None
};

constexpr std::int32_t kDatasetNavigatorStateVersion = 0x20003;
constexpr std::size_t kDatasetNavigatorStateBytes = 4160;
constexpr const char* kDatasetNavigatorStateFile = "/settings_dataset_navigator.dat";

std::vector<unsigned char> EncodeDatasetNavigatorState(const DatasetNavigatorState& s);
// The defaults first; false (defaults kept) for another version or a short record.
bool DecodeDatasetNavigatorState(std::span<const unsigned char> bytes, DatasetNavigatorState& s);

bool LoadDatasetNavigatorState(DatasetNavigatorState& s);
bool SaveDatasetNavigatorState(const DatasetNavigatorState& s);

}  // namespace review
