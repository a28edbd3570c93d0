#pragma once
// AAVSO standard fields and their stars: the field list of the VSX interface, the photometry
// table of each field, the two record files of the data folder, and the stars that fall on a
// plate-solved image.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct StandardField {
  std::string fieldId;    // at most 63 characters
  std::string fieldName;  // at most 255
  double ra = 0.0, dec = 0.0, fov = 0.0;
  std::int32_t count = 0;
  std::int32_t actual = 0;
};

struct StandardStar {
  std::string fieldId;    // at most 19 characters
  std::string fieldName;  // 29
  std::string auid;       // 39
  std::string label;      // 29
  double ra = 0.0, dec = 0.0;
  double magU = -99, magB = -99, magV = -99, magR = -99, magI = -99;
  double errU = -99, errB = -99, errV = -99, errR = -99, errI = -99;
  double pixelX = 0.0, pixelY = 0.0;
  bool onImage = false;
  double magSloan[5] = {0, 0, 0, 0, 0};  // SU, SG, SR, SI, SZ
  double errSloan[5] = {0, 0, 0, 0, 0};
};

inline constexpr const char* kStdFieldListPath = "/vsx/index.php?view=api.std_fields";

std::vector<StandardField> ParseFieldList(std::string_view text);
// The photometry request of a field.
std::string FieldRequestPath(const StandardField& field);
// The stars of a field's photometry table, counted into field.actual; nothing without <tbody>.
std::optional<std::vector<StandardStar>> ExtractField(std::string_view text, StandardField& field);

struct MagnitudeCell {
  double value = -99.0;
  double error = -99.0;
};
// "12.345 (0.012)"; -99 for what is missing.
MagnitudeCell ParseMagnitudeCell(std::string_view cell);

// The record files: version word 0x20001, a count, then 408- or 384-byte records.
std::vector<unsigned char> FieldsFileBytes(std::span<const StandardField> fields);
std::vector<unsigned char> StarsFileBytes(std::span<const StandardStar> stars);
// Empty for a missing file or another version word.
std::vector<StandardField> ReadFieldsFile(const std::string& path);
std::vector<StandardStar> ReadStarsFile(const std::string& path);

// The downloads, each on the caller's (worker) thread with its log lines; the responses go to
// the data folder's response files.
using StdFieldsLog = std::function<void(const std::string&)>;
struct StdFieldsService {
  std::string host;
  long timeoutMs = 120000;
  const std::atomic<bool>* cancel = nullptr;
};
// The field list, saved to "response_aavso_std_field_list.txt".
bool DownloadFieldList(const StdFieldsService& service, const StdFieldsLog& log);
// The fields of that response; logs when there are none.
std::vector<StandardField> ParseFieldListFile(const StdFieldsLog& log);
// Every field's stars in order; a failed field is skipped. The fields' actual counts are set.
std::vector<StandardStar> DownloadFields(const StdFieldsService& service,
                                         std::vector<StandardField>& fields,
                                         const StdFieldsLog& log);
