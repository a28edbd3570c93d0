#include "orbits/position_exchange_files.h"

#include <cmath>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "foundation/record_fields.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/instance_deal.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kResultHeaderBytes = 8;
constexpr std::size_t kCountOffset = 12;

}  // namespace

bool WriteExchangeElementFile(std::string_view path, double julianDate, int instanceCount,
                              int instanceIndex, std::span<const OrbitRecord* const> candidates) {
  ByteWriter w;
  w.Int32(kExchangeFileVersion);
  w.Double(julianDate);
  w.Int32(0);
  std::int32_t count = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (!DealtToInstance(k, instanceCount, instanceIndex)) continue;
    w.Bytes(EncodeExchangeRecord(OrbitRecordToExchangeRecord(*candidates[k])));
    ++count;
  }
  std::vector<unsigned char> bytes = w.Take();
  PutField<std::int32_t>(bytes, kCountOffset, count);
  return WriteFileAtomic(path, bytes);
}

std::vector<OrbitExchangeRecord> ReadPositionResultFile(std::string_view path) {
  const std::optional<std::vector<unsigned char>> head = ReadFileHead(path, kResultHeaderBytes);
  if (!head || head->size() < kResultHeaderBytes) return {};
  const std::int32_t version = GetField<std::int32_t>(*head, 0);
  const std::int32_t count = GetField<std::int32_t>(*head, 4);
  if (version != kExchangeFileVersion || count <= 0) return {};
  const std::optional<std::vector<unsigned char>> file = ReadFileHead(
      path, kResultHeaderBytes + static_cast<std::size_t>(count) * kOrbitExchangeRecordBytes);
  if (!file) return {};
  const std::size_t whole = (file->size() - kResultHeaderBytes) / kOrbitExchangeRecordBytes;
  std::vector<OrbitExchangeRecord> records;
  records.reserve(whole);
  for (std::size_t i = 0; i < whole; ++i) {
    const unsigned char* at = file->data() + kResultHeaderBytes + i * kOrbitExchangeRecordBytes;
    records.push_back(DecodeExchangeRecord(
        std::span<const unsigned char, kOrbitExchangeRecordBytes>(at, kOrbitExchangeRecordBytes)));
  }
  return records;
}

std::vector<OrbitExchangeRecord> CollectPositionResults(int instanceCount) {
  std::vector<std::vector<OrbitExchangeRecord>> perInstance;
  for (int i = 0; i < instanceCount; ++i) {
    const std::string folder = GetFindOrbSandboxFolder(kFirstPositionSandbox + i);
    perInstance.push_back(
        folder.empty()
            ? std::vector<OrbitExchangeRecord>{}
            : ReadPositionResultFile(folder + "/" + std::string(kPositionResultFileName)));
  }
  return MergeRoundRobin(std::move(perInstance));
}

std::string FormatEphemerisRequest(const Observatory& o) {
  const bool roving = o.status >= 1 && o.status <= 3;
  std::string text = "START_DATE=none\r\nNUM_STEPS=100\r\nSTEP_SIZE=1.000000\r\n";
  text += PrintfText(o.latHemisphere == 1 ? "LAT=S %07.4f\r\n" : "LAT=N %07.4f\r\n",
                     std::fabs(o.latitude));
  text += PrintfText(o.lonHemisphere == 1 ? "LON=W %8.4f\r\n" : "LON=E %8.4f\r\n", o.longitude);
  text += "MPC_CODE=" + (roving ? std::string("247") : o.mpcCode) + "\r\n";
  return text;
}

bool WriteEphemerisRequest(std::string_view path, const Observatory& observatory) {
  AtomicFileWriter file;
  return file.Open(path) && file.Write(FormatEphemerisRequest(observatory)) && file.Commit();
}
