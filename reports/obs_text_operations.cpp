#include "reports/obs_text_operations.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/checked_file_write.h"
#include "orbits/designation_packing.h"
#include "reports/mpc1992_line_writer.h"
#include "reports/obs_line_readers.h"
#include "reports/report_text_file.h"

namespace {

constexpr const char* kWriteFailure =
    "Unable to save to output file (it may be open by another process)";
constexpr std::int64_t kSameVisitSeconds = 3600;

std::optional<std::string> WriteLines(std::string_view output, const ObsLineList& lines,
                                      std::optional<std::string_view> designation) {
  std::string out;
  for (const ObsLine& line : lines) WriteMpc1992ObsLine(out, line, designation);
  if (WriteWholeFile(output, out, kWriteFailure)) return kWriteFailure;
  return std::nullopt;
}

std::string_view WithoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool NearAnalysed(const ObsLine& line, const ObsLineList& analysed) {
  return std::any_of(analysed.begin(), analysed.end(), [&](const ObsLine& own) {
    return own.station == line.station && std::llabs(own.time - line.time) <= kSameVisitSeconds;
  });
}

}  // namespace

std::optional<ObsLineList> ReadObsFileEitherFormat(std::string_view path) {
  ObsLineList lines;
  if (IsMpc1992ObsFile(path)) {
    if (!ReadMpc1992ObsFile(path, lines)) return std::nullopt;
  } else if (!IsAdesPsvObsFile(path) || !ReadAdesPsvObsFile(path, lines)) {
    return std::nullopt;
  }
  return lines;
}

bool NeedsLineBreak(std::string_view path) {
  std::ifstream in{std::filesystem::path(path), std::ios::binary | std::ios::ate};
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 2) return false;
  char end[2] = {};
  in.seekg(size - 2);
  if (!in.read(end, 2)) return false;
  return !(end[0] == '\r' && end[1] == '\n');
}

bool SaveObsText(std::string_view path, std::string_view text, bool append) {
  std::string body = CrLfLineEnds(text);
  if (!body.empty() && body.back() == '\n') body.pop_back();
  if (!body.empty() && body.back() == '\r') body.pop_back();
  if (!append) return !WriteWholeFile(path, body, "open");
  if (NeedsLineBreak(path)) body.insert(0, "\r\n");
  return AppendWholeText(path, body);
}

std::optional<std::string> ConvertAdesObsFile(std::string_view input, std::string_view output) {
  if (!IsAdesPsvObsFile(input))
    return "The observations do not appear to be formatted to the ADES (PSV) standard";
  ObsLineList lines;
  if (!ReadAdesPsvObsFile(input, lines))
    return "Unable to load observations; they may not be formatted to the ADES (PSV) standard";
  if (lines.empty()) return "Zero ADES (PSV) formatted observations were found";
  return WriteLines(output, lines, std::nullopt);
}

std::optional<std::string> ApplyCommonDesignationFile(std::string_view input,
                                                      std::string_view output,
                                                      std::optional<std::string_view> designation) {
  if (!IsMpc1992ObsFile(input))
    return "This function requires that the observations be in MPC1992 format\r\nYou can "
           "convert the images via the Convert menu";
  ObsLineList lines;
  if (!ReadMpc1992ObsFile(input, lines))
    return "Unable to load observations; they may not be in MPC1992 format";
  if (lines.empty()) return "Zero observations were found";
  std::string common(designation ? *designation : std::string_view(lines.front().designation));
  common.resize(12, ' ');
  return WriteLines(output, lines, common);
}

std::optional<std::string> TruncateObsFile(std::string_view input, std::string_view output,
                                           std::int64_t referenceTime, double spanYears) {
  std::optional<ObsLineList> lines = ReadObsFileEitherFormat(input);
  if (!lines) return "Unable to load observations";
  if (lines->empty()) return "Zero observations were found";
  ThinObsLineList(*lines, referenceTime, spanYears);
  // ADES input is written back as 80-column lines too, so its kept observations stay.
  return WriteLines(output, *lines, std::nullopt);
}

bool FilterResponseAgainstAnalysed(std::string_view response, std::string_view analysed) {
  ObsLineList own, published;
  if (!ReadMpc1992ObsFile(analysed, own) || !ReadMpc1992ObsFile(response, published)) return false;
  std::erase_if(published, [&](const ObsLine& line) { return NearAnalysed(line, own); });
  return !WriteLines(response, published, std::nullopt);
}

bool ReadFirstObsDesignation(std::string_view path, std::string& designation) {
  const std::optional<ObsLineList> lines = ReadObsFileEitherFormat(path);
  if (!lines || lines->empty()) return false;
  const ObsLine& first = lines->front();
  designation =
      WithoutOuterBlanks(FormatReportDesignation(first.permID, first.provID, first.trkSub, false));
  return true;
}

bool IsRepositoryObjectName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
  });
}
