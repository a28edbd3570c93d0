#pragma once
// Little-endian records in memory and on disk: every binary settings file goes through these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Appends little-endian fields to a growing byte buffer.
class ByteWriter {
 public:
  void Int32(std::int32_t value);
  void Int64(std::int64_t value);
  void Double(double value);
  void Byte(std::uint8_t value);
  void Bytes(std::span<const unsigned char> bytes);
  void Zeros(std::size_t count);

  const std::vector<unsigned char>& bytes() const { return bytes_; }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

 private:
  void Unsigned(std::uint64_t value, int width);
  std::vector<unsigned char> bytes_;
};

// Reads little-endian fields from a byte span; a field that does not fit in what is left
// reads as nothing and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::optional<std::int32_t> Int32();
  std::optional<std::int64_t> Int64();
  std::optional<double> Double();
  std::optional<std::uint8_t> Byte();
  bool Bytes(std::span<unsigned char> out);
  bool Skip(std::size_t count);

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::optional<std::uint64_t> Unsigned(int width);
  std::span<const unsigned char> bytes_;
  std::size_t position_ = 0;
};

// A NUL-terminated text in a field of fieldBytes: written cut to fieldBytes - 1 characters and
// zero-padded; read up to its first NUL (a field without one is cut at its last byte).
void WriteTextField(ByteWriter& w, std::string_view text, std::size_t fieldBytes);
bool ReadTextField(ByteReader& r, std::size_t fieldBytes, std::string& out);

// The whole file; nothing when it cannot be read, is not a regular file or holds more than
// maxBytes.
std::optional<std::vector<unsigned char>> ReadWholeFile(std::string_view path,
                                                        std::uint64_t maxBytes);

// At most the first maxBytes of a file (fewer when it is shorter); nothing when it cannot be
// read or is not a regular file.
std::optional<std::vector<unsigned char>> ReadFileHead(std::string_view path, std::size_t maxBytes);

// Replaces the whole file through AtomicFileWriter: on failure the old file stays as it was;
// a link stays a link and the file keeps its mode.
bool WriteFileAtomic(std::string_view path, std::span<const unsigned char> bytes);
