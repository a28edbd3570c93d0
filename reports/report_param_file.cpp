/*
 * Stores the observatory settings as one packed record and keeps the status in a file of its own.
 * Encode and Decode work on bytes alone and must visit the fields in the same order, since nothing
 * in the record marks where a field begins. Load and Save add the file access, the status and the
 * trimming of the design text.
 */
#include "reports/report_param_file.h"

#include <cstdint>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kTextBytes = 100;
constexpr int kStoredApplyingAlternative = 2;

std::string DataFile(const char* name) {
  return DataFolderFile("/" + std::string(name));
}

// The status file's value, else the one the roving byte implies.
int ReadStatus(bool roving) {
  // A missing status file, or one that yields no int32, falls back to the roving byte. Other
  // stored numbers pass through unchecked, so 9 stays 9.
  const auto bytes = ReadFileHead(DataFile(kReportParamStatusFile), 4);
  std::optional<std::int32_t> stored;
  if (bytes) stored = ByteReader(*bytes).Int32();
  if (!stored) return roving ? kObsStatusRoving : kObsStatusHaveCode;
  return *stored == kStoredApplyingAlternative ? kObsStatusApplying : *stored;
}

}  // namespace

std::vector<unsigned char> EncodeReportParams(const ReportParams& p) {
  // Seven texts of 100 bytes, one byte, four doubles and two int32 make 700 + 1 + 32 + 8 = 741. A
  // new field would change that sum and shift all that follow it.
  ByteWriter w;
  WriteTextField(w, p.mpcCode, kTextBytes);
  w.Byte(p.status == kObsStatusRoving ? 1 : 0);
  WriteTextField(w, p.name, kTextBytes);
  w.Double(p.longitude);
  w.Int32(p.lonHemisphere);
  w.Double(p.latitude);
  w.Int32(p.latHemisphere);
  w.Double(p.height);
  for (const std::string* text : {&p.submitter, &p.observers, &p.measurers, &p.design})
    WriteTextField(w, *text, kTextBytes);
  w.Double(p.aperture);
  WriteTextField(w, p.focalRatio, kTextBytes);
  return w.Take();
}

std::optional<DecodedReportParams> DecodeReportParams(std::span<const unsigned char> bytes) {
  // This check is what permits the unchecked dereferences below: the reads consume exactly 741
  // bytes.
  if (bytes.size() < kReportParamBytes) return std::nullopt;
  ByteReader r(bytes);
  DecodedReportParams d;
  ReportParams& p = d.params;
  ReadTextField(r, kTextBytes, p.mpcCode);
  d.roving = *r.Byte() != 0;
  ReadTextField(r, kTextBytes, p.name);
  p.longitude = *r.Double();
  p.lonHemisphere = *r.Int32();
  p.latitude = *r.Double();
  p.latHemisphere = *r.Int32();
  p.height = *r.Double();
  for (std::string* text : {&p.submitter, &p.observers, &p.measurers, &p.design})
    ReadTextField(r, kTextBytes, *text);
  p.aperture = *r.Double();
  ReadTextField(r, kTextBytes, p.focalRatio);
  return d;
}

bool LoadReportParams(ReportParams& params) {
  const auto bytes = ReadFileHead(DataFile(kReportParamFile), kReportParamBytes);
  if (!bytes) return false;
  auto decoded = DecodeReportParams(*bytes);
  if (!decoded) return false;
  // Assigned only after both checks, so a failed load leaves the caller's values alone.
  params = std::move(decoded->params);
  StripTelescopePrefix(params.design);
  params.status = ReadStatus(decoded->roving);
  return true;
}

void SaveReportParams(ReportParams& params) {
  StripTelescopePrefix(params.design);
  WriteFileAtomic(DataFile(kReportParamFile), EncodeReportParams(params));
  ByteWriter status;
  status.Int32(params.status);
  WriteFileAtomic(DataFile(kReportParamStatusFile), status.bytes());
}
