#include "reports/iod_report.h"

#include <cmath>
#include <cstdint>

#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "reports/sort_obs_records.h"

namespace {

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

std::string StationLine(std::string_view station, const Observatory& observatory,
                        const ReportPersons& persons) {
  const double latitude =
      observatory.latHemisphere == 1 ? -observatory.latitude : observatory.latitude;
  const double longitude =
      observatory.lonHemisphere == 1 ? -observatory.longitude : observatory.longitude;
  const std::string site(station);
  const std::string observer(FieldText(persons.observers));
  return PrintfText("%-4s %s  %10.6f %11.6f %4i  %s", site.c_str(), "FL", latitude, longitude,
                    static_cast<int>(observatory.height), observer.c_str());
}

// The observation's mid time as UTC calendar fields, the fraction kept in the seconds.
std::optional<CalendarDateTime> ObservationUtc(const ObsRecord& record,
                                               const Observatory& observatory, bool stackedSet) {
  const ObservationTiming timing = ToObservationTiming(observatory.timing);
  const double t =
      ComputeObservationMidTime(record.timeFirst, record.timeLast, record.exposureFirst,
                                record.exposureLast, timing, stackedSet, timing);
  if (!IsCalendarTime(t)) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(std::trunc(t));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return std::nullopt;
  return CalendarDateTime{c->tm_year + 1900, c->tm_mon + 1,
                          c->tm_mday,        c->tm_hour,
                          c->tm_min,         c->tm_sec + (t - static_cast<double>(whole))};
}

}  // namespace

std::string FormatIodReport(ObsRecordList& list, const Observatory& observatory,
                            const ReportPersons& persons, const IodReportSettings& settings,
                            bool stackedSet) {
  const std::string_view station = FieldText(settings.station);
  std::string out;
  AppendLine(out, "------ Station ------");
  AppendLine(out, "# No ID  Latitude    Longitude  Elev  Observer");
  AppendLine(out, StationLine(station, observatory, persons));
  AppendLine(out, "------ IOD Lines ------");
  SortObsRecords(list);
  for (const ObsRecord& record : list) {
    const std::optional<CalendarDateTime> utc = ObservationUtc(record, observatory, stackedSet);
    if (!utc) continue;
    AppendLine(out,
               FormatIODLine(settings, station, FieldText(record.permID), FieldText(record.provID),
                             *utc, record.ra, record.dec, record.mag));
  }
  AppendLine(out, "------ end ------");
  return out;
}

std::optional<ReportFailure> WriteIODReport(ObsRecordList& list, const MpcReportInputs& inputs,
                                            std::string_view path,
                                            const IodReportViewer& showInWindow) {
  IodReportSettings settings;
  settings.Load();
  if (auto failure = CheckReportInputs(inputs)) return failure;
  const std::string text =
      FormatIodReport(list, *inputs.observatory, inputs.persons, settings, inputs.stackedSet);
  if (auto problem = WriteWholeFile(path, text, kIodReportNotWritable))
    return ReportFailure{std::move(*problem), "Error"};
  if (showInWindow) showInWindow(path);
  return std::nullopt;
}
