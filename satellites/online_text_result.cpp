#include "satellites/online_text_result.h"

#include <cstdint>

#include "foundation/binary_io.h"

namespace {

constexpr std::int32_t kMagic = 0x1ffff;
constexpr std::int32_t kMaxBlocks = 9999;
constexpr std::int32_t kMaxTotal = 104'857'600;
// The head, every block's count and the most text the head may announce.
constexpr std::size_t kMaxFileBytes = 16 + 4 * std::size_t{kMaxBlocks} + kMaxTotal;

}  // namespace

std::vector<std::string> ReadOnlineTextResult(std::string_view path) {
  std::vector<std::string> blocks;
  const auto bytes = ReadFileHead(path, kMaxFileBytes);
  if (!bytes) return blocks;
  ByteReader in(*bytes);
  const auto magic = in.Int32(), type = in.Int32(), count = in.Int32(), total = in.Int32();
  if (!total || *magic != kMagic || *type != kOnlineTextResultKind || *count < 1 ||
      *count > kMaxBlocks || *total < 1 || *total > kMaxTotal)
    return blocks;
  for (std::int32_t b = 0; b < *count; ++b) {
    const auto size = in.Int32();
    if (!size || *size < 0 || *size > *total) break;
    const auto length = static_cast<std::size_t>(*size);
    if (length > in.remaining()) break;
    std::string text(length, '\0');
    in.Bytes({reinterpret_cast<unsigned char*>(text.data()), length});
    blocks.push_back(std::move(text));
  }
  return blocks;
}
