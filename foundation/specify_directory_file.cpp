#include "foundation/specify_directory_file.h"

#include <algorithm>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/specify_directory_conf.dat";

}  // namespace

std::string LoadSpecifyDirectoryPath() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kSpecifyDirectoryFieldSize);
  if (!bytes) return {};
  ByteReader reader(*bytes);
  if (reader.Int32() != kSpecifyDirectoryVersion) return {};
  // A short field ends where the file does.
  auto field = std::span(*bytes).subspan(reader.position());
  auto end = std::find(field.begin(), field.end(), 0);
  std::string path(field.begin(), end);
  if (path.size() >= kSpecifyDirectoryFieldSize) path.resize(kSpecifyDirectoryFieldSize - 1);
  return path;
}

bool SaveSpecifyDirectoryPath(std::string_view path) {
  path = path.substr(0, kSpecifyDirectoryFieldSize - 1);
  ByteWriter writer;
  writer.Int32(kSpecifyDirectoryVersion);
  writer.Bytes(std::span(reinterpret_cast<const unsigned char*>(path.data()), path.size()));
  writer.Zeros(kSpecifyDirectoryFieldSize - path.size());
  return WriteFileAtomic(DataFolderFile(kFileName), writer.bytes());
}
