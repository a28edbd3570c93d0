#pragma once
// The observation list exported into an object repository: one 80-column file per object,
// named by its designation field, appended to or written anew.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/mpc1992_report.h"
#include "reports/obs_record.h"

struct RepositoryExportResult {
  std::optional<ReportFailure> failure;  // a failed check; nothing was written
  std::vector<std::string> written;      // the files, in group order
  std::vector<std::string> skipped;      // designations that name no plain file, or whose file
                                         // could not be written
};

// The records grouped by their designation field (byte order of the fields, list order
// within), each group into "<field without outer blanks>.txt" in folder, which is made when
// missing. In append mode a file that does not end with a line break gets one first.
RepositoryExportResult ExportToRepository(const ObsRecordList& list, std::string_view folder,
                                          bool append, const MpcReportInputs& inputs);
