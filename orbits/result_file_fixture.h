#pragma once
// Result files built by hand for the readers' tests: the head, the size-prefixed blocks and
// whatever bytes follow them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/binary_io.h"

namespace varnu::test {

struct ResultFileParts {
  std::int32_t kind = 400;
  std::vector<std::vector<unsigned char>> blocks;
  std::vector<unsigned char> tail;  // the tagged files
  std::int32_t blockCount = -1;     // -1: the number of blocks
  std::int32_t largest = -1;        // -1: the largest block's size
};

inline std::vector<unsigned char> ResultFileBytes(const ResultFileParts& parts) {
  std::size_t largest = 0;
  for (const auto& b : parts.blocks) largest = std::max(largest, b.size());
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(parts.kind);
  w.Int32(parts.blockCount >= 0 ? parts.blockCount
                                : static_cast<std::int32_t>(parts.blocks.size()));
  w.Int32(parts.largest >= 0 ? parts.largest : static_cast<std::int32_t>(largest));
  for (const auto& b : parts.blocks) {
    w.Int32(static_cast<std::int32_t>(b.size()));
    w.Bytes(b);
  }
  w.Bytes(parts.tail);
  return w.Take();
}

// A tagged file: tag, size and bytes; the tag alone when it is 0 or another tag.
inline void AppendTaggedFile(std::vector<unsigned char>& tail, std::int32_t tag,
                             const std::string& text) {
  ByteWriter w;
  w.Int32(tag);
  if (tag == 337 || tag == 667) {
    w.Int32(static_cast<std::int32_t>(text.size()));
    w.Bytes({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }
  tail.insert(tail.end(), w.bytes().begin(), w.bytes().end());
}

}  // namespace varnu::test
