#include "astrometry/plate_solve_upload.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/crc32.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/regular_file.h"
#include "improc/progress_log.h"

namespace {

std::string OctetPart(std::string_view boundary, std::string_view name, std::string_view value) {
  return "--" + std::string(boundary) + "\r\nContent-Disposition: form-data; name=\"" +
         std::string(name) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
         std::string(value) + "\r\n";
}

std::string OsInfo() {
  utsname names{};
  int major = 0, minor = 0, build = 0;
  if (::uname(&names) == 0) std::sscanf(names.release, "%d.%d.%d", &major, &minor, &build);
  return PrintfText("linux.%i.%i.%i", major, minor, build);
}

std::int32_t VersionNumber() {
  int major = 0, minor = 0, patch = 0;
  std::sscanf(VARNU_VERSION_TEXT, "%d.%d.%d", &major, &minor, &patch);
  return major * 1000 + minor * 100 + patch;
}

std::string FilePart(std::string_view boundary, std::string_view bytes) {
  return "--" + std::string(boundary) +
         "\r\nContent-Disposition: form-data; name=\"fileToUpload\"; "
         "filename=\"varnu-file.fits\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
         std::string(bytes) + "\r\n";
}

std::string SubmitAndClose(std::string_view boundary) {
  const std::string b(boundary);
  return "--" + b + "\r\nContent-Disposition: form-data; name=\"submit\"\r\n\r\nUpload Image\r\n" +
         "--" + b + "--\r\n";
}

std::string ImageInfo(const PlateSolveImageInfo& image) {
  return PrintfText("%fx%fx%ix%ix%i", image.obsTime, image.exposure, image.imageCount, image.width,
                    image.height);
}

}  // namespace

std::string PasswordDigest(std::string_view password) {
  return PrintfText("%08lX", static_cast<unsigned long>(Crc32(password)));
}

UploadFields MachineUploadFields() {
  UploadFields fields;
  fields.osInfo = OsInfo();
  fields.processors = static_cast<std::int32_t>(::sysconf(_SC_NPROCESSORS_ONLN));
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    fields.physicalMemoryKb = static_cast<std::uint64_t>(pages) * pageSize / 1024;
  fields.dataFolder = DataFolder();
  fields.version = VersionNumber();
  return fields;
}

std::string FormatUploadBody(std::string_view xyList, std::string_view boundary,
                             const UploadFields& fields) {
  const std::string b(boundary);
  const PlateSolveImageInfo& image = fields.image;
  const PlateSolveSearch& search = fields.search;
  const std::vector<std::string> parts = {
      FilePart(b, xyList),
      OctetPart(b, "username", fields.userName),
      OctetPart(b, "password", fields.passwordDigest),
      OctetPart(b, "os_info", fields.osInfo),
      OctetPart(b, "num_procs", PrintfText("%i", fields.processors)),
      OctetPart(b, "physical_mem",
                PrintfText("%llu", static_cast<unsigned long long>(fields.physicalMemoryKb))),
      OctetPart(b, "path_app_data", fields.dataFolder),
      OctetPart(b, "varnu_version", PrintfText("%i", fields.version)),
      OctetPart(b, "obs_code", fields.obsCode),
      OctetPart(b, "img_info", ImageInfo(image)),
      OctetPart(b, "svr_info",
                PrintfText("%ix%ix%fx%fx%fx%fx%f", search.downsample, search.useExpected ? 1 : 0,
                           search.expectedRA, search.expectedDec, search.searchRadius,
                           search.scaleLower, search.scaleUpper)),
      OctetPart(b, "want_batch",
                PrintfText("%ix%ix%ix%ix%i", fields.wantBatch ? 1 : 0, 0, 0, 0, 0)),
      SubmitAndClose(b)};
  std::size_t length = 0;
  for (const std::string& part : parts) length += part.size();
  std::string body;
  body.reserve(length);
  for (const std::string& part : parts) body += part;
  return body;
}

namespace {

// The file's bytes; none after "<function>: <why>" in the plate-solve log.
std::optional<std::vector<unsigned char>> ReadUploadFile(const RunStatusPort& status,
                                                         std::string_view file, std::uint64_t limit,
                                                         std::string_view function) {
  const auto opened = OpenRegularFile(file);
  const char* failure = !opened                ? "Could not open file for reading"
                        : opened->size == 0    ? "File is empty"
                        : opened->size > limit ? "File size exceeds limit"
                                               : nullptr;
  std::optional<std::vector<unsigned char>> bytes;
  if (!failure) {
    bytes = ReadWholeFile(file, limit);
    if (!bytes) failure = "Could not open file for reading";
  }
  if (failure) {
    SendPlateSolveLog(status, std::string(function) + ": " + failure);
    return std::nullopt;
  }
  return bytes;
}

std::string_view AsText(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string FormatBatchUploadBody(std::string_view concatFile, std::string_view boundary,
                                  const UploadFields& fields) {
  return FilePart(boundary, concatFile) + OctetPart(boundary, "username", fields.userName) +
         OctetPart(boundary, "password", fields.passwordDigest) +
         OctetPart(boundary, "img_info", ImageInfo(fields.image)) + SubmitAndClose(boundary);
}

std::optional<std::string> FormatContentFromFile(const RunStatusPort& status,
                                                 std::string_view xyFile, std::string_view boundary,
                                                 const UploadFields& fields) {
  const auto bytes = ReadUploadFile(status, xyFile, kMaxXYListUploadBytes, "FormatContentFromFile");
  if (!bytes) return std::nullopt;
  return FormatUploadBody(AsText(*bytes), boundary, fields);
}

std::optional<std::string> FormatContentFromConcatFile(const RunStatusPort& status,
                                                       std::string_view file,
                                                       std::string_view boundary,
                                                       const UploadFields& fields) {
  const auto bytes =
      ReadUploadFile(status, file, kMaxBatchUploadBytes, "FormatContentFromConcatFile");
  if (!bytes) return std::nullopt;
  return FormatBatchUploadBody(AsText(*bytes), boundary, fields);
}
