#pragma once
// Which magnitudes of the observation list a report carries: the rules that withhold one, the
// range both report formats hold and the bands they name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/obs_record.h"
#include "reports/report_persons.h"

// The ADES bounds; the 80-column magnitude columns hold them too.
inline constexpr double kLowestReportedMagnitude = -5.0;
inline constexpr double kHighestReportedMagnitude = 35.0;

// Band codes 100 to 111 as ADES band texts; empty for any other.
std::string_view ReportBandText(std::int16_t code);

// Bit 1 of the flags, or an automatic observation caught by an enabled omission rule.
bool ReportMagnitudeWithheld(const ObsRecordFields& record, const ReportPersons& persons);

// A magnitude (0 = none) that both formats can carry once rounded to two decimals.
bool IsReportableMagnitude(double magnitude);

// Whether a report carries the record's magnitude: not withheld, in range, of a known band.
bool ReportsMagnitude(const ObsRecordFields& record, const ReportPersons& persons);

// One line for each record whose measured magnitude a report leaves out because it is out of
// range or of no known band; withheld magnitudes are not mentioned.
std::vector<std::string> MagnitudesLeftOut(const ObsRecordList& list, const ReportPersons& persons);
