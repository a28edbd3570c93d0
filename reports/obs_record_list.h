#pragma once
// The observation list's own operations: deep-copy appends, the .obs save and the import of a
// track snapshot under new designations.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/messages.h"
#include "reports/iod_report.h"
#include "reports/obs_record.h"

class StarCatalog;

// A deep copy of record, with its known-object flag set to known, goes to the end of the list.
void AppendCopy(ObsRecordList& list, const ObsRecord& record, std::uint8_t known);

// The current .obs format (version, count, records); false when the file cannot be written.
bool SaveObsFile(std::string_view path, std::span<const ObsRecord> records);

// WriteIODReport of the list to observations_iod_format.txt in the data folder.
std::optional<ReportFailure> WriteIodReport(ObsRecordList& list, const MpcReportInputs& inputs,
                                            const IodReportViewer& showInWindow);

struct SnapshotDesignations {
  std::string_view permID;
  std::string_view provID;
  std::string_view trkSub;
};

// Appends, in file order, a copy of every snapshot record whose trkSub begins with 'A', 'B' or
// 'C' (selectedObs 1, 2, 3), under the given designations. Another selectedObs shows a box
// owned by owner and changes nothing; false then and when the file cannot be read.
bool AddObsFromSnapshot(platform::WindowHandle owner, ObsRecordList& list,
                        const StarCatalog& mainCatalog, std::string_view path, int selectedObs,
                        const SnapshotDesignations& designations, std::uint8_t known);
