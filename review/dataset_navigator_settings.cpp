#include "review/dataset_navigator_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kFirstReserved = 4134;
constexpr std::size_t kLastReserved = 22;

}  // namespace

std::vector<unsigned char> EncodeDatasetNavigatorSettings(const DatasetNavigatorSettings& s) {
  ByteWriter w;
  w.Int32(kDatasetNavigatorSettingsVersion);
  WriteTextField(w, s.archivePath, kPathBytes);
  w.Byte(s.overrideObservatory ? 1 : 0);
  w.Byte(s.designationFromTargetName ? 1 : 0);
  w.Zeros(kFirstReserved);
  w.Byte(s.includeParentFolder ? 1 : 0);
  w.Byte(s.actionButtons ? 1 : 0);
  w.Zeros(kLastReserved);
  return w.Take();
}

bool DecodeDatasetNavigatorSettings(std::span<const unsigned char> bytes,
                                    DatasetNavigatorSettings& s) {
  s = DatasetNavigatorSettings{};
  ByteReader r(bytes);
  if (r.Int32() != kDatasetNavigatorSettingsVersion || r.remaining() < kDatasetNavigatorRecordBytes)
    return false;
  DatasetNavigatorSettings read;
  ReadTextField(r, kPathBytes, read.archivePath);
  read.overrideObservatory = *r.Byte() != 0;
  read.designationFromTargetName = *r.Byte() != 0;
  r.Skip(kFirstReserved);
  read.includeParentFolder = *r.Byte() != 0;
  read.actionButtons = *r.Byte() != 0;
  s = std::move(read);
  return true;
}

bool LoadDatasetNavigatorSettings(DatasetNavigatorSettings& s) {
  s = DatasetNavigatorSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kDatasetNavigatorSettingsFile), 4 + kDatasetNavigatorRecordBytes);
  return bytes && DecodeDatasetNavigatorSettings(*bytes, s);
}

bool SaveDatasetNavigatorSettings(const DatasetNavigatorSettings& s) {
  return WriteFileAtomic(DataFolderFile(kDatasetNavigatorSettingsFile),
                         EncodeDatasetNavigatorSettings(s));
}

}  // namespace review
