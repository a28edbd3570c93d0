#pragma once
// An image of a dataset as a controller and a node both prove it: its observation time, its
// length in bytes and the SHA-256 of its bytes. Two copies of a night that keep their times
// (calibrated, cropped, edited) are different datasets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using FileDigest = std::array<unsigned char, 32>;

struct DatasetFile {
  double time = 0.0;
  std::int64_t size = 0;
  FileDigest digest{};
  bool operator==(const DatasetFile&) const = default;
};

// Nothing when the file cannot be read whole.
std::optional<FileDigest> Sha256OfFile(const std::string& path);
std::optional<DatasetFile> IdentifyDatasetFile(const std::string& path, double time);
