#include "orbits/result_file_reader.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/binary_io.h"

namespace {

constexpr std::int32_t kMaxBlocks = 9999;
constexpr std::int32_t kMaxBlockBytes = 104'857'600;
constexpr std::uint64_t kHeadBytes = 16;

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value >= low && value <= high;
}

}  // namespace

bool ResultFileReader::Open(std::string_view path, std::int32_t minKind, std::int32_t maxKind) {
  std::error_code ec;
  const std::filesystem::path file{std::string(path)};
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  fileSize_ = std::filesystem::file_size(file, ec);
  if (ec || fileSize_ < kHeadBytes) return false;
  in_.open(file, std::ios::binary);
  if (!in_) return false;
  const auto magic = ReadInt32(), kind = ReadInt32(), blocks = ReadInt32(), largest = ReadInt32();
  if (!largest || *magic != kResultMagic || !InRange(*kind, minKind, maxKind)) return false;
  if (!InRange(*blocks, 1, kMaxBlocks) || !InRange(*largest, 1, kMaxBlockBytes)) return false;
  if (static_cast<std::uint64_t>(*largest) > fileSize_ - kHeadBytes) return false;
  head_ = {*kind, *blocks, *largest};
  buffer_.assign(static_cast<std::size_t>(*largest) + 100, 0);
  return true;
}

std::optional<std::span<const unsigned char>> ResultFileReader::NextBlock() {
  const auto size = ReadInt32();
  if (!size || *size < 0 || *size > head_.largest) return std::nullopt;
  if (static_cast<std::uint64_t>(*size) > Remaining()) return std::nullopt;
  if (!in_.read(reinterpret_cast<char*>(buffer_.data()), *size)) return std::nullopt;
  return std::span<const unsigned char>(buffer_).first(static_cast<std::size_t>(*size));
}

std::optional<std::int32_t> ResultFileReader::ReadInt32() {
  std::array<unsigned char, 4> bytes{};
  if (!in_.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
  return ByteReader(bytes).Int32();
}

bool ResultFileReader::ReadBytes(std::uint64_t size, std::vector<unsigned char>& out) {
  if (size > Remaining()) return false;
  out.resize(static_cast<std::size_t>(size));
  return static_cast<bool>(in_.read(reinterpret_cast<char*>(out.data()), out.size()));
}

std::uint64_t ResultFileReader::Remaining() {
  const std::streamoff at = in_.tellg();
  if (at < 0 || static_cast<std::uint64_t>(at) > fileSize_) return 0;
  return fileSize_ - static_cast<std::uint64_t>(at);
}

bool DiscardResultFile(std::string_view path) {
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(std::string(path)), ec);
  return !ec;
}
