#pragma once
// The observation list as comma-separated lines: designation, MPC date, Julian Date of the mid
// time, RA, Dec, magnitude, band letter and observatory code.

#include <optional>
#include <string>
#include <string_view>

#include "reports/mpc1992_report.h"

// One line with its "\r\n"; RA and Dec from the degrees at the observatory's extra position
// precision, else the record's texts.
std::string FormatObsCsvLine(const ObsRecord& record, const Observatory& observatory,
                             bool stackedSet);

// Refuses invalid star-catalog settings, a missing observatory and a file that cannot be
// written; nothing when the file was written.
std::optional<ReportFailure> WriteCsvFile(const ObsRecordList& list, const MpcReportInputs& inputs,
                                          std::string_view path);
