#pragma once
// Observation texts of the text form's tests, made by the program's own writers: 80-column
// lines from numbers and ADES reports from observation records.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time_conversions.h"
#include "reports/ades_psv_report.h"
#include "reports/mpc1992_line_writer.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_context_fixture.h"

namespace obs_text_test {

constexpr double kYear = 3.15576e7;
inline const std::int64_t kLatest = MakeTime64Utc(2024, 3, 1, 4, 0, 0);

// An observation as the line writer makes it from numbers: designation field, time, station.
inline ObsLine Observation(std::string_view designation, std::int64_t time,
                           std::string_view station, double ra = 150.5) {
  ObsLine line;
  line.ades = true;
  line.preciseTime = true;
  line.designation = std::string(designation);
  line.designation.resize(12, ' ');
  line.note2 = 'C';
  line.time = time;
  line.ra = ra;
  line.dec = -12.25;
  line.magnitude = 18.5;
  line.band = 'V';
  line.station = std::string(station);
  return line;
}

inline std::string Lines(const std::vector<ObsLine>& lines) {
  std::string text;
  for (const ObsLine& line : lines) WriteMpc1992ObsLine(text, line, std::nullopt);
  return text;
}

// An ADES report of one observation per identifier set, a day apart, from the report writer.
inline std::string AdesText(const std::vector<std::array<const char*, 3>>& ids) {
  ObsRecordList list;
  double day = 0.0;
  for (const auto& id : ids) {
    ObsRecord record = varnu::test::SampleObsRecord(id[0], id[1], id[2]);
    record.timeFirst += day;
    record.timeLast += day;
    day += 86400.0;
    list.push_back(record);
  }
  const AdesReportContext context = varnu::test::PassingReportContext();
  return FormatAdesReport(list, *context.observatory, context);
}

// Twelve old observations just inside and just outside each of the spans 10, 5, 3, 2, 1 and
// 0.5 years before kLatest (in this order), then twenty recent ones a day apart up to kLatest.
inline constexpr double kOldAges[] = {9.99, 10.01, 4.99, 5.01, 2.99, 3.01,
                                      1.99, 2.01,  0.99, 1.01, 0.49, 0.51};
inline std::vector<ObsLine> TruncationLines() {
  std::vector<ObsLine> lines;
  for (std::size_t i = 0; i < std::size(kOldAges); ++i) {
    const auto time = kLatest - static_cast<std::int64_t>(kOldAges[i] * kYear);
    lines.push_back(Observation("     OLD" + std::to_string(i + 10), time, "C51"));
  }
  for (int day = 19; day >= 0; --day)
    lines.push_back(
        Observation("     NEW" + std::to_string(day + 10), kLatest - day * 86400, "C51"));
  return lines;
}

}  // namespace obs_text_test
