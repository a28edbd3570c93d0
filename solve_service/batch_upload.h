#pragma once
// The concatenated file of a batch upload (after decompression): the reference request's
// identifier and solution summary, then one xy list per image of the set.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "solve_service/xy_list.h"

namespace solve_service {

inline constexpr std::int32_t kBatchVersion = 0x1ffff;
inline constexpr std::int32_t kMaxBatchImages = 1000;
inline constexpr std::size_t kMaxBatchXyBytes = 1048576;

struct BatchReference {
  std::string id1;
  std::string id2;
  std::int32_t downsample = 0;
  double centreRa = 0;
  double centreDec = 0;
  double pixelScale = 0;  // arcseconds per pixel
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string indexName;
  std::string requestText;
};

struct BatchImage {
  std::vector<unsigned char> bytes;  // the xy list as uploaded
  XyList list;
};

struct BatchUpload {
  BatchReference reference;
  std::vector<BatchImage> images;
};

// Nothing, with the reason in error, when a field is out of its bounds or the sizes do not
// add up to the file.
std::optional<BatchUpload> ParseBatchUpload(std::span<const unsigned char> bytes,
                                            std::string& error);

}  // namespace solve_service
