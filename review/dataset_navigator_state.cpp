#include "review/dataset_navigator_state.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kReservedBytes = 60;

}  // namespace

std::vector<unsigned char> EncodeDatasetNavigatorState(const DatasetNavigatorState& s) {
  ByteWriter w;
  w.Int32(kDatasetNavigatorStateVersion);
  WriteTextField(w, s.rootPath, kPathBytes);
  w.Int32(s.minimumConfidence);
  w.Zeros(kReservedBytes);
  return w.Take();
}

bool DecodeDatasetNavigatorState(std::span<const unsigned char> bytes, DatasetNavigatorState& s) {
  s = DatasetNavigatorState{};
  ByteReader r(bytes);
  if (r.Int32() != kDatasetNavigatorStateVersion || r.remaining() < kDatasetNavigatorStateBytes)
    return false;
  DatasetNavigatorState read;
  ReadTextField(r, kPathBytes, read.rootPath);
  read.minimumConfidence = *r.Int32();
  s = std::move(read);
  return true;
}

bool LoadDatasetNavigatorState(DatasetNavigatorState& s) {
  s = DatasetNavigatorState{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kDatasetNavigatorStateFile), 4 + kDatasetNavigatorStateBytes);
  return bytes && DecodeDatasetNavigatorState(*bytes, s);
}

bool SaveDatasetNavigatorState(const DatasetNavigatorState& s) {
  return WriteFileAtomic(DataFolderFile(kDatasetNavigatorStateFile),
                         EncodeDatasetNavigatorState(s));
}

}  // namespace review
