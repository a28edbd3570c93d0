#include "foundation/binary_io.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <string>
#include <utility>

#include "foundation/regular_file.h"
#include "platform/atomic_file_writer.h"

namespace {

// Reads up to count bytes; stops early only at the end of the file.
std::optional<std::vector<unsigned char>> ReadUpTo(int fd, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = ::read(fd, bytes.data() + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

void ByteWriter::Unsigned(std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void ByteWriter::Int32(std::int32_t value) {
  Unsigned(static_cast<std::uint32_t>(value), 4);
}
void ByteWriter::Int64(std::int64_t value) {
  Unsigned(static_cast<std::uint64_t>(value), 8);
}
void ByteWriter::Double(double value) {
  Unsigned(std::bit_cast<std::uint64_t>(value), 8);
}
void ByteWriter::Byte(std::uint8_t value) {
  bytes_.push_back(value);
}
void ByteWriter::Bytes(std::span<const unsigned char> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}
void ByteWriter::Zeros(std::size_t count) {
  bytes_.resize(bytes_.size() + count, 0);
}

std::optional<std::uint64_t> ByteReader::Unsigned(int width) {
  if (remaining() < static_cast<std::size_t>(width)) return std::nullopt;
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) {
    value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
  }
  position_ += static_cast<std::size_t>(width);
  return value;
}

std::optional<std::int32_t> ByteReader::Int32() {
  auto value = Unsigned(4);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::optional<std::int64_t> ByteReader::Int64() {
  auto value = Unsigned(8);
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

std::optional<double> ByteReader::Double() {
  auto value = Unsigned(8);
  if (!value) return std::nullopt;
  return std::bit_cast<double>(*value);
}

std::optional<std::uint8_t> ByteReader::Byte() {
  auto value = Unsigned(1);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

bool ByteReader::Bytes(std::span<unsigned char> out) {
  if (remaining() < out.size()) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
  position_ += out.size();
  return true;
}

bool ByteReader::Skip(std::size_t count) {
  if (remaining() < count) return false;
  position_ += count;
  return true;
}

std::optional<std::vector<unsigned char>> ReadWholeFile(std::string_view path,
                                                        std::uint64_t maxBytes) {
  const std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file || file->size > maxBytes) return std::nullopt;
  auto bytes = ReadUpTo(file->fd.get(), static_cast<std::size_t>(file->size));
  // A file that grew while it was read is refused rather than cut.
  if (bytes && bytes->size() == file->size) {
    unsigned char extra = 0;
    if (::read(file->fd.get(), &extra, 1) > 0) return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<unsigned char>> ReadFileHead(std::string_view path,
                                                       std::size_t maxBytes) {
  const std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  // A count read from the file may ask for far more than it holds.
  return ReadUpTo(file->fd.get(),
                  static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, file->size)));
}

bool WriteFileAtomic(std::string_view path, std::span<const unsigned char> bytes) {
  AtomicFileWriter file;
  return file.Open(path) && file.Write(bytes) && file.Commit();
}

void WriteTextField(ByteWriter& w, std::string_view text, std::size_t fieldBytes) {
  if (fieldBytes == 0) return;
  const std::size_t length = std::min(text.size(), fieldBytes - 1);
  w.Bytes(std::span(reinterpret_cast<const unsigned char*>(text.data()), length));
  w.Zeros(fieldBytes - length);
}

bool ReadTextField(ByteReader& r, std::size_t fieldBytes, std::string& out) {
  std::vector<unsigned char> field(fieldBytes);
  if (fieldBytes == 0 || !r.Bytes(field)) return false;
  const auto end = std::find(field.begin(), field.end() - 1, 0);
  out.assign(field.begin(), end);
  return true;
}
