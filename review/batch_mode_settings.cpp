#include "review/batch_mode_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kFirstReserved = 36;
constexpr std::size_t kLastReserved = 23;
constexpr std::size_t kLinePieceMax = 4094;
constexpr std::uint64_t kFoldersFileMax = 64u << 20;

}  // namespace

std::vector<unsigned char> EncodeBatchModeSettings(const BatchModeSettings& s) {
  ByteWriter w;
  w.Int32(kBatchModeSettingsVersion);
  WriteTextField(w, s.luaScript, kPathBytes);
  w.Int32(s.mode);
  w.Zeros(kFirstReserved);
  w.Byte(s.background ? 1 : 0);
  w.Zeros(kLastReserved);
  return w.Take();
}

bool DecodeBatchModeSettings(std::span<const unsigned char> bytes, BatchModeSettings& s) {
  s = BatchModeSettings{};
  ByteReader r(bytes);
  if (r.Int32() != kBatchModeSettingsVersion || r.remaining() < kBatchModeRecordBytes) return false;
  BatchModeSettings read;
  ReadTextField(r, kPathBytes, read.luaScript);
  read.mode = *r.Int32();
  r.Skip(kFirstReserved);
  read.background = *r.Byte() != 0;
  s = std::move(read);
  return true;
}

bool LoadBatchModeSettings(BatchModeSettings& s) {
  s = BatchModeSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kBatchModeSettingsFile), 4 + kBatchModeRecordBytes);
  return bytes && DecodeBatchModeSettings(*bytes, s);
}

bool SaveBatchModeSettings(const BatchModeSettings& s) {
  return WriteFileAtomic(DataFolderFile(kBatchModeSettingsFile), EncodeBatchModeSettings(s));
}

bool SaveBatchFolders(std::span<const std::string> folders) {
  std::string text;
  for (const std::string& folder : folders) text += folder + "\r\n";
  return WriteFileAtomic(DataFolderFile(kBatchModeSavedFoldersFile),
                         {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

bool LoadBatchFolders(std::vector<std::string>& folders) {
  const auto bytes = ReadWholeFile(DataFolderFile(kBatchModeSavedFoldersFile), kFoldersFileMax);
  if (!bytes) return false;
  const std::string text(bytes->begin(), bytes->end());
  std::size_t at = 0;
  while (at < text.size()) {
    // A piece ends after its line feed or at the limit, as a bounded line read does.
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    end = std::min(end, at + kLinePieceMax);
    std::string line = text.substr(at, end - at);
    at = end;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    folders.push_back(std::move(line));
  }
  return true;
}

std::vector<std::string> BatchRunArguments(const BatchModeSettings& s, const std::string& folder) {
  if (s.mode == 0) return {"1", folder};
  return {"17", s.background ? "1" : "0", s.luaScript, folder};
}

}  // namespace review
