#include "reports/obs_record_list.h"

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "reports/obs_file.h"

void AppendCopy(ObsRecordList& list, const ObsRecord& record, std::uint8_t known) {
  list.push_back(record);
  list.back().known = known;
}

bool SaveObsFile(std::string_view path, std::span<const ObsRecord> records) {
  return WriteObsFile(path, records);
}

std::optional<ReportFailure> WriteIodReport(ObsRecordList& list, const MpcReportInputs& inputs,
                                            const IodReportViewer& showInWindow) {
  const std::string path = DataFolderFile("/" + std::string(kIodReportFileName));
  if (path.empty()) return ReportFailure{std::string(kIodReportNotWritable), "Error"};
  return WriteIODReport(list, inputs, path, showInWindow);
}

bool AddObsFromSnapshot(platform::WindowHandle owner, ObsRecordList& list,
                        const StarCatalog& mainCatalog, std::string_view path, int selectedObs,
                        const SnapshotDesignations& designations, std::uint8_t known) {
  if (selectedObs < 1 || selectedObs > 3) {
    platform::MessageBox(owner, "AddObsFromSnapshot: 'selected_obs' must be one of 1, 2, or 3",
                         "Error", platform::MB_OK);
    return false;
  }
  ObsRecordList snapshot;
  if (!ReadObsFile(path, mainCatalog, snapshot, false)) return false;
  const char letter = static_cast<char>('A' + selectedObs - 1);
  for (ObsRecord& record : snapshot) {
    if (!FieldText(record.trkSub).starts_with(letter)) continue;
    SetFieldText(record.permID, designations.permID);
    SetFieldText(record.provID, designations.provID);
    SetFieldText(record.trkSub, designations.trkSub);
    AppendCopy(list, record, known);
  }
  return true;
}
