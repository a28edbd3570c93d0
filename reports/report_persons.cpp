/*
 * Loads and saves the persons record, converting three older layouts to the current one. Defaults
 * are always laid down first and a decoder overwrites only what its version holds, so settings
 * unknown to an older file keep usable values. With no persons file to read, the names come from
 * the observatory settings instead. Saving writes the current version only.
 */
#include "reports/report_persons.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/record_fields.h"
#include "reports/obs_record.h"
#include "reports/report_param_file.h"

namespace {

constexpr std::int32_t kFourNamesVersion = 0x20000;
constexpr std::int32_t kFluxRulesVersion = 0x20001;
constexpr std::int32_t kMedianLimitVersion = 0x20002;
constexpr std::size_t kOlderTextBytes = 100;
constexpr std::size_t kFourNamesBytes = 400;
constexpr std::size_t kOlderRecordBytes = 776;
constexpr double kOlderMedianDeltaLimit = 1.5;

// An older record's text field into the start of the wider one.
template <std::size_t N>
void CopyOlderText(std::span<const unsigned char> body, std::size_t offset, char (&field)[N]) {
  // Clears the whole field first, or the end of a longer default could remain. A 100-byte text put
  // into a 400-byte field leaves bytes 100 to 399 zero.
  std::memset(field, 0, N);
  std::memcpy(field, body.data() + offset, std::min(kOlderTextBytes, N));
}

void DecodeFourNames(std::span<const unsigned char> body, ReportPersons& p) {
  CopyOlderText(body, 0, p.measurers);
  CopyOlderText(body, 100, p.observers);
  CopyOlderText(body, 200, p.submitter);
  CopyOlderText(body, 300, p.contactEmail);
}

void DecodeOlderRecord(std::span<const unsigned char> body, std::int32_t version,
                       ReportPersons& p) {
  DecodeFourNames(body, p);
  CopyOlderText(body, 400, p.ac2Emails);
  // Offsets count from the start of the body, after the version word: 500 here is byte 504 of the
  // file.
  p.omitBelowFlux = body[500];
  p.fluxLimit = GetField<std::int32_t>(body, 504);
  p.omitFarFromMedian = body[508];
  // Version 0x20001 has no stored limit and gets 1.5, not the 1.25 set by the defaults; 0x20002
  // replaces it with its own value.
  p.medianDeltaLimit = kOlderMedianDeltaLimit;
  if (version == kMedianLimitVersion) {
    p.medianDeltaLimit = GetField<double>(body, 512);
    p.observerFromFitsHeader = body[768];
  }
}

std::size_t BodyBytes(std::int32_t version) {
  switch (version) {
    case kFourNamesVersion:
      return kFourNamesBytes;
    case kFluxRulesVersion:
    case kMedianLimitVersion:
      return kOlderRecordBytes;
    case kReportPersonsVersion:
      return kReportPersonsBytes;
  }
  // Zero marks an unknown version, which DecodeReportPersonsFile turns into a failure.
  return 0;
}

// The names of the last accepted observatory information, for installations
// that predate the persons file.
bool LoadNamesFromReportParams(ReportPersons& p) {
  ReportParams params;
  // Returns before any field is touched, so the caller keeps the defaults. On success the two
  // magnitude rules still come from those defaults, as the observatory settings have none.
  if (!LoadReportParams(params)) return false;
  SetFieldText(p.measurers, params.measurers);
  SetFieldText(p.observers, params.observers);
  SetFieldText(p.submitter, params.submitter);
  SetFieldText(p.contactEmail, kPlaceholderEmail);
  SetFieldText(p.ac2Emails, "");
  return true;
}

}  // namespace

void SetDefaultReportPersons(ReportPersons& p) {
  // Clears the reserved bytes too; the record is saved as raw memory, so they end up in the file.
  std::memset(&p, 0, sizeof p);
  SetFieldText(p.measurers, kPlaceholderPersonName);
  SetFieldText(p.observers, kPlaceholderPersonName);
  SetFieldText(p.submitter, kPlaceholderPersonName);
  SetFieldText(p.contactEmail, kPlaceholderEmail);
  p.omitBelowFlux = 1;
  p.fluxLimit = 50;
  p.omitFarFromMedian = 1;
  p.medianDeltaLimit = 1.25;
}

std::vector<unsigned char> EncodeReportPersonsFile(const ReportPersons& persons) {
  ByteWriter w;
  w.Int32(kReportPersonsVersion);
  // The struct's memory layout is the file format, which is why the header pins its size and
  // offsets with static_asserts.
  w.Bytes(std::span(reinterpret_cast<const unsigned char*>(&persons), sizeof persons));
  return w.Take();
}

bool DecodeReportPersonsFile(std::span<const unsigned char> bytes, ReportPersons& persons) {
  SetDefaultReportPersons(persons);
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version) return false;
  const std::size_t size = BodyBytes(*version);
  // Bytes beyond the expected size are ignored; only a shorter body is refused.
  if (size == 0 || r.remaining() < size) return false;
  const auto body = bytes.subspan(r.position(), size);
  if (*version == kReportPersonsVersion)
    std::memcpy(&persons, body.data(), sizeof persons);
  else if (*version == kFourNamesVersion)
    DecodeFourNames(body, persons);
  else
    DecodeOlderRecord(body, *version, persons);
  return true;
}

bool LoadReportPersons(ReportPersons& persons) {
  SetDefaultReportPersons(persons);
  const std::string path = ResolveObsDataPath(kReportPersonsFile);
  const auto bytes = path.empty() ? std::nullopt : ReadFileHead(path, 4 + kReportPersonsBytes);
  // Only an absent or unreadable file leads to the older names. One that is read but has an
  // unknown version returns false with the defaults.
  if (!bytes) return LoadNamesFromReportParams(persons);
  return DecodeReportPersonsFile(*bytes, persons);
}

bool SaveReportPersons(const ReportPersons& persons, bool perObservatory) {
  const std::string path = GetObsDataPath(kReportPersonsFile, perObservatory);
  // An empty path returns false before anything is encoded or written.
  return !path.empty() && WriteFileAtomic(path, EncodeReportPersonsFile(persons));
}
