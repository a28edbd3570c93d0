#pragma once
// The container of a compute request's result file: head, size-prefixed blocks, then the tagged
// files. Every count and size is checked against the head's limits and the file's length.

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr std::int32_t kResultMagic = 0x1ffff;
inline constexpr std::string_view kResultFileName = "online_findorb_result.dat";

struct ResultFileHead {
  std::int32_t kind = 0;
  std::int32_t blocks = 0;
  std::int32_t largest = 0;  // bytes of the largest block
};

class ResultFileReader {
 public:
  // False when path is no readable regular file or the head fails a check (result kind within
  // [minKind, maxKind], 1 to 9999 blocks, largest block 1 to 100 MiB and within the file).
  bool Open(std::string_view path, std::int32_t minKind, std::int32_t maxKind);

  const ResultFileHead& head() const { return head_; }
  // The next block, valid until the next call; nothing when its size is negative, above the
  // head's largest block or beyond the end of the file.
  std::optional<std::span<const unsigned char>> NextBlock();
  // An int32 at the read position; nothing at the end of the file.
  std::optional<std::int32_t> ReadInt32();
  // size bytes at the read position; false when fewer remain (nothing is read then).
  bool ReadBytes(std::uint64_t size, std::vector<unsigned char>& out);

 private:
  std::uint64_t Remaining();

  std::ifstream in_;
  std::uint64_t fileSize_ = 0;
  ResultFileHead head_;
  std::vector<unsigned char> buffer_;
};

// Deletes the work folder's earlier result file so that a failed run cannot leave it to be read
// as the new one; true when none is left.
bool DiscardResultFile(std::string_view path);
