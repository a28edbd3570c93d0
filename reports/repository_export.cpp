#include "reports/repository_export.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "foundation/checked_file_write.h"
#include "orbits/designation_packing.h"
#include "reports/obs_text_operations.h"

namespace {

std::string WithoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool WriteGroup(const std::string& path, const std::string& text, bool append) {
  if (!append) return !WriteWholeFile(path, text, "open");
  const std::string lead = NeedsLineBreak(path) ? "\r\n" : "";
  return AppendWholeText(path, lead + text);
}

}  // namespace

RepositoryExportResult ExportToRepository(const ObsRecordList& list, std::string_view folder,
                                          bool append, const MpcReportInputs& inputs) {
  RepositoryExportResult result;
  if (!inputs.catalogSettingsValid) {
    result.failure = CheckReportInputs(inputs);
    return result;
  }
  if (!inputs.observatory) {
    result.failure =
        ReportFailure{"Please specify observatory settings in Settings->Observatory", "Error"};
    return result;
  }
  const Observatory& observatory = *inputs.observatory;
  const bool applying = ApplyingForCode(observatory);
  const std::string station = applying ? "247" : observatory.mpcCode;
  const int stationMode = applying ? kObsStatusRoving : observatory.status;
  // std::string compares as unsigned bytes.
  std::map<std::string, std::string> groups;
  for (const ObsRecord& record : list) {
    const std::string field = FormatReportDesignation(
        FieldText(record.permID), FieldText(record.provID), FieldText(record.trkSub), false);
    WriteObsRecordMpc1992Line(groups[field], record, nullptr, station, stationMode, observatory,
                              inputs.persons, inputs.stackedSet);
  }
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder), error);
  for (const auto& [field, text] : groups) {
    const std::string name = WithoutOuterBlanks(field);
    if (!IsRepositoryObjectName(name)) {
      result.skipped.push_back(field);
      continue;
    }
    const std::string path = std::string(folder) + "/" + name + ".txt";
    if (WriteGroup(path, text, append))
      result.written.push_back(path);
    else
      result.skipped.push_back(field);
  }
  return result;
}
