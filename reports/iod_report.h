#pragma once
// The IOD report file: a station block with the active observatory and the observer, then one
// IOD line per observation of the list, CR LF line ends.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reports/iod_line.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_record.h"

inline constexpr std::string_view kIodReportFileName = "observations_iod_format.txt";
inline constexpr std::string_view kIodReportNotWritable =
    "Could not open 'observations_iod_format.txt' for writing";

// Opens the IOD report window on the written file; none leaves the file unshown.
using IodReportViewer = std::function<void(std::string_view path)>;

// The report text; the list is sorted in place.
std::string FormatIodReport(ObsRecordList& list, const Observatory& observatory,
                            const ReportPersons& persons, const IodReportSettings& settings,
                            bool stackedSet);

// Loads the IOD settings, checks the inputs, writes path and shows it; nothing when written.
std::optional<ReportFailure> WriteIODReport(ObsRecordList& list, const MpcReportInputs& inputs,
                                            std::string_view path,
                                            const IodReportViewer& showInWindow);
