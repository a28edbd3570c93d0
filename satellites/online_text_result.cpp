#include "satellites/online_text_result.h"

#include <array>
#include <fstream>

#include "foundation/binary_io.h"

namespace {

constexpr std::int32_t kMagic = 0x1ffff;
constexpr std::int32_t kTextResult = 103;
constexpr std::int32_t kMaxBlocks = 9999;
constexpr std::int32_t kMaxTotal = 104'857'600;

std::optional<std::int32_t> ReadInt(std::ifstream& in) {
  std::array<unsigned char, 4> b{};
  if (!in.read(reinterpret_cast<char*>(b.data()), 4)) return std::nullopt;
  return ByteReader(b).Int32();
}

}  // namespace

std::vector<std::string> ReadOnlineTextResult(std::string_view path) {
  std::vector<std::string> blocks;
  std::ifstream in{std::string(path), std::ios::binary};
  const auto magic = ReadInt(in), type = ReadInt(in), count = ReadInt(in), total = ReadInt(in);
  if (!total || *magic != kMagic || *type != kTextResult || *count < 1 || *count > kMaxBlocks ||
      *total < 1 || *total > kMaxTotal)
    return blocks;
  for (std::int32_t b = 0; b < *count; ++b) {
    const auto size = ReadInt(in);
    if (!size || *size < 0 || *size > *total) break;
    std::string text(static_cast<std::size_t>(*size), '\0');
    if (!in.read(text.data(), *size)) break;
    blocks.push_back(std::move(text));
  }
  return blocks;
}
