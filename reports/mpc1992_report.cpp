/*
 * Turns observation records into 80-column text lines, either as a whole report with header and
 * end line or as bare lines of the marked records. Both paths run CheckReportInputs first, because
 * the code behind it dereferences the observatory pointer, and both test the trkSub length before
 * anything reaches a file. Each record becomes an ObsLine, which the shared line writer appends to
 * one growing string with CRLF line ends. A file is written from that finished string in one call,
 * so a refused record leaves no half report. Whether a magnitude appears is decided per record by
 * ReportsMagnitude.
 */
#include "reports/mpc1992_report.h"

#include <cmath>

#include "astrometry/catalog_bands.h"
#include "foundation/ascii_text.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"
#include "orbits/designation_packing.h"
#include "reports/camera_timing.h"
#include "reports/mpc1992_line_writer.h"
#include "reports/reported_magnitude.h"

namespace {

// With the three-letter key, its blank and one uncounted separator, a line of several names
// reaches at most 4 + 72 + 2 = 78 columns.
constexpr std::size_t kPersonLineNames = 72;
constexpr std::size_t kLongestName = 1023;
constexpr int kCatalogCount = 6;
constexpr std::size_t kDesignationColumns = 12;
constexpr std::size_t kPositionColumns = 12;  // a stored text and one blank
constexpr std::size_t kMostTrkSubColumns = 7;

// The header count, the trkSub check and the line loop all filter through here, which keeps NUM
// equal to the number of records written. A kind other than known or unknown takes every record.
bool PassesKind(const ObsRecord& record, int kind) {
  if (kind == kMpcReportKnown) return record.known != 0;
  if (kind == kMpcReportUnknown) return record.known == 0;
  return true;
}

// Empty for an unknown catalog: the NET line is then left out.
std::string NetCatalogName(const ObsRecordList& list, const MpcReportInputs& inputs) {
  if (list.empty()) return inputs.settingsCatalogName;
  // The first record speaks for the whole list, even when the requested kind leaves that record
  // out. Codes below the first one give a negative index, so both ends are tested before the
  // lookup.
  const int index = list.front().catalog - kFirstObsCatalogCode;
  return index >= 0 && index < kCatalogCount ? GetCatalogName(index) : "";
}

std::string ObserverText(const MpcReportInputs& inputs) {
  // Both the switch and a name from the image set are needed; otherwise the typed observers stand.
  if (inputs.persons.observerFromFitsHeader && inputs.imageSetObserver)
    return *inputs.imageSetObserver;
  return std::string(FieldText(inputs.persons.observers));
}

std::string DetectorText(const Observatory& observatory) {
  return observatory.timing.cameraType == kCameraTypeCcd ? "CCD" : "CMO";
}

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// A stored text cut or padded to its columns, so that the line stays 80 columns wide.
std::string FitColumns(std::string_view text, std::size_t columns) {
  // Cutting to one column less keeps a blank at the end: with 12 columns, "+01 02 03.45678"
  // becomes "+01 02 03.4" and a blank.
  std::string fitted(text.substr(0, columns - 1));
  fitted.resize(columns, ' ');
  return fitted;
}

// Roving is tested first, so a roving site reports 'V' whatever its camera is.
char ObservationType(int stationMode, const Observatory& observatory) {
  if (stationMode == kObsStatusRoving) return 'V';
  return observatory.timing.cameraType == kCameraTypeCcd ? 'C' : 'B';
}

// The record as an observation line for the shared 80-column line writer.
ObsLine ToObsLine(const ObsRecord& record, std::string_view stationCode, int stationMode,
                  const Observatory& observatory, bool stackedSet, bool withheld) {
  ObsLine line;
  line.station = std::string(stationCode);
  // Different first and last indexes mean the record spans several images, which is noted as 'K'.
  line.note1 = record.firstIndex == record.lastIndex ? ' ' : 'K';
  line.note2 = ObservationType(stationMode, observatory);
  const ObservationTiming timing = ToObservationTiming(observatory.timing);
  // When no date can be formed, 17 blanks hold columns 16-32 so that the fields after them do not
  // shift.
  line.dateText = FormatMpcObsDate(record.timeFirst, record.timeLast, record.exposureFirst,
                                   record.exposureLast, timing, stackedSet, timing)
                      .value_or(std::string(17, ' '));
  // Precision 0 copies the stored texts; any other value formats the numbers anew with one more
  // decimal, which fills all 12 columns without a trailing blank.
  if (observatory.timing.positionPrecision == 0) {
    line.raText = FitColumns(FieldText(record.raText), kPositionColumns);
    line.decText = FitColumns(FieldText(record.decText), kPositionColumns);
  } else {
    line.raText = FormatSexagesimal(record.ra, true, true, false);
    line.decText = FormatSexagesimal(record.dec, false, true, false);
  }
  // A withheld magnitude leaves the magnitude and band fields of the ObsLine at their defaults.
  if (!withheld) {
    line.magnitude = record.mag;
    line.preciseMagnitude = observatory.timing.magnitudePrecision != 0;
    const std::string band = GetBandLetter(record.band);
    // The empty test comes first because front() on an empty string is undefined.
    line.band = band.empty() ? ' ' : band.front();
  }
  if (stationMode == kObsStatusRoving) {
    line.roving = true;
    // Longitude is written eastward from 0 to 360, so 100 degrees west becomes 260.
    line.pos1 = observatory.lonHemisphere ? 360.0 - observatory.longitude : observatory.longitude;
    // The hemisphere flag alone decides the sign; fabs drops a sign the stored latitude may
    // already carry.
    line.pos2 = observatory.latHemisphere ? -std::fabs(observatory.latitude)
                                          : std::fabs(observatory.latitude);
    line.pos3 = observatory.height;
  }
  return line;
}

void AppendRecordLines(std::string& out, const ObsRecord& record, std::string_view designation,
                       std::string_view stationCode, int stationMode,
                       const Observatory& observatory, bool stackedSet, bool withheld) {
  const ObsLine line =
      ToObsLine(record, stationCode, stationMode, observatory, stackedSet, withheld);
  WriteMpc1992ObsLine(out, line, designation);
}

// Always 12 columns, so that an over-long trkSub cannot push the line past 80 columns.
std::string DesignationField(const ObsRecord& record, bool trkSubOnly) {
  std::string field = FormatReportDesignation(FieldText(record.permID), FieldText(record.provID),
                                              FieldText(record.trkSub), trkSubOnly);
  // resize cuts as well as pads: a 14-character "ABCD-EFGHIJKLM" ends as "ABCD-EFGHIJK".
  field.resize(kDesignationColumns, ' ');
  return field;
}

// The trkSub goes into columns 6-12 when the field is made from it alone.
std::optional<std::string> TrkSubProblem(const ObsRecord& record, bool trkSubOnly) {
  // With a permID or provID present the trkSub is not printed, so its length matters only when
  // trkSubOnly forces it into the columns.
  const bool fromTrkSub =
      trkSubOnly || (FieldText(record.permID).empty() && FieldText(record.provID).empty());
  const std::string_view trkSub = FieldText(record.trkSub);
  if (!fromTrkSub || trkSub.size() <= kMostTrkSubColumns) return std::nullopt;
  return PrintfText(
      "The trkSub '%s' has %i characters; an 80-column report holds at most %i (columns 6-12).\r\n"
      "Write the ADES report, which keeps it whole, or give the observation a shorter trkSub.",
      std::string(trkSub).c_str(), static_cast<int>(trkSub.size()),
      static_cast<int>(kMostTrkSubColumns));
}

// The format is plain ASCII: whatever the user typed is transliterated.
void AppendHeaderLine(std::string& out, std::string_view text) {
  AppendLine(out, AsciiTransliteration(text));
}

void AppendHeader(std::string& out, const ObsRecordList& list, const MpcReportInputs& inputs,
                  const MpcReportRequest& request) {
  const Observatory& observatory = *inputs.observatory;
  const ReportPersons& persons = inputs.persons;
  AppendHeaderLine(out, "COD " + observatory.mpcCode);
  WriteMpcPersonLines(out, "CON", FieldText(persons.submitter));
  WriteMpcPersonLines(out, "OBS", ObserverText(inputs));
  WriteMpcPersonLines(out, "MEA", FieldText(persons.measurers));
  // A site without a code identifies itself by location, address and name instead.
  if (ApplyingForCode(observatory)) {
    AppendHeaderLine(out, "COM " + observatory.FormatLocationComment());
    AppendHeaderLine(out, "COM ObsAddr=" + std::string(kPlaceholderMailingAddress));
    AppendHeaderLine(out, "COM ObsName=" + observatory.name);
  }
  AppendHeaderLine(out, "TEL " + TelescopeSummary(observatory) + " + " + DetectorText(observatory));
  int count = 0;
  // Records are counted, not lines: a roving record counts once although it prints two lines.
  for (const ObsRecord& record : list) count += PassesKind(record, request.kind) ? 1 : 0;
  AppendHeaderLine(out, PrintfText("NUM %i", count));
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 print as 2026.03.
  const std::tm& now = request.now;
  AppendHeaderLine(
      out, PrintfText("ACK MPCReport file updated %i.%02i.%02i %02i:%02i:%02i", now.tm_year + 1900,
                      now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec));
  if (const std::string net = NetCatalogName(list, inputs); !net.empty())
    AppendHeaderLine(out, "NET " + net);
  const std::string_view ac2 = FieldText(persons.ac2Emails);
  if (!ac2.empty()) AppendHeaderLine(out, "AC2 " + std::string(ac2));
}

}  // namespace

// Any status other than these two counts as applying, including a value not known here.
bool ApplyingForCode(const Observatory& observatory) {
  return observatory.status != kObsStatusHaveCode && observatory.status != kObsStatusRoving;
}

std::optional<ReportFailure> CheckReportInputs(const MpcReportInputs& inputs) {
  // The catalog is tested before the observatory, so when both are wrong the user sees the catalog
  // message.
  if (!inputs.catalogSettingsValid)
    return ReportFailure{
        "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog", ""};
  if (!inputs.observatory)
    return ReportFailure{"Please specify Observatory information\r\nSettings->Observatory",
                         "Error"};
  return std::nullopt;
}

// Only the first line of the typed text is used. Empty names between commas are skipped, leading
// blanks are dropped and trailing ones are kept.
void WriteMpcPersonLines(std::string& out, std::string_view key, std::string_view typed) {
  // Transliterated first, so that the line lengths count what is written.
  const std::string plain = AsciiTransliteration(typed.substr(0, typed.find_first_of("\r\n")));
  std::string_view names = plain;
  std::string line;
  // An empty line is not written, so a text of nothing but commas and blanks leaves the output
  // unchanged.
  const auto flush = [&] {
    if (!line.empty()) AppendLine(out, std::string(key) + " " + line);
    line.clear();
  };
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    // The last name needs its own case: npos + 1 wraps to 0, which would start the same text again
    // without end.
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    name = name.substr(first, kLongestName);
    // A line of 60 characters takes a name of 12 (72) but not one of 13 (73). The test for an
    // empty line lets a name longer than 72 stand whole on its own line.
    if (!line.empty() && line.size() + name.size() > kPersonLineNames) flush();
    if (!line.empty()) line += ", ";
    line += name;
  }
  flush();
}

void WriteObsRecordMpc1992Line(std::string& out, const ObsRecord& record,
                               const ObsRecord* designationRecord, std::string_view stationCode,
                               int stationMode, const Observatory& observatory,
                               const ReportPersons& persons, bool stackedSet) {
  // The other record lends only its designation; position, time and the magnitude rules come from
  // the record itself.
  const std::string designation =
      DesignationField(designationRecord ? *designationRecord : record, false);
  AppendRecordLines(out, record, designation, stationCode, stationMode, observatory, stackedSet,
                    !ReportsMagnitude(record, persons));
}

std::string FormatMpc1992Report(ObsRecordList& list, const MpcReportInputs& inputs,
                                const MpcReportRequest& request) {
  std::string out;
  // The header goes first because NET is read from the first record, and sorting may put another
  // record there.
  AppendHeader(out, list, inputs, request);
  const Observatory& observatory = *inputs.observatory;
  // An empty std::function tests false, which leaves the caller's order as it is.
  if (request.sort) request.sort(list);
  for (const ObsRecord& record : list) {
    if (!PassesKind(record, request.kind)) continue;
    AppendRecordLines(out, record, DesignationField(record, request.trkSubOnly),
                      observatory.mpcCode, observatory.status, observatory, inputs.stackedSet,
                      !ReportsMagnitude(record, inputs.persons));
  }
  AppendLine(out, "----- end -----");
  return out;
}

std::optional<ReportFailure> WriteMpc1992Report(ObsRecordList& list, const MpcReportInputs& inputs,
                                                const MpcReportRequest& request,
                                                std::string_view path) {
  if (auto failure = CheckReportInputs(inputs)) return failure;
  // This loop runs before formatting, so a refusal neither sorts the caller's list nor touches the
  // file.
  for (const ObsRecord& record : list)
    if (PassesKind(record, request.kind))
      if (auto problem = TrkSubProblem(record, request.trkSubOnly))
        return ReportFailure{*problem, "Error"};
  const std::string text = FormatMpc1992Report(list, inputs, request);
  if (auto problem =
          WriteWholeFile(path, text, "Could not open 'observations_mpc1992.txt' for writing"))
    return ReportFailure{std::move(*problem), "Error"};
  return std::nullopt;
}

MarkedObsResult WriteSelectedObsMpc1992(std::optional<std::string_view> path, std::string* buffer,
                                        const ObsRecordList& list, int kind,
                                        const MpcReportInputs& inputs) {
  MarkedObsResult result;
  result.failure = CheckReportInputs(inputs);
  if (result.failure) return result;
  // The buffer is emptied only after the checks pass; a failed check leaves its old content in
  // place.
  if (buffer) buffer->clear();
  const Observatory& observatory = *inputs.observatory;
  const bool applying = ApplyingForCode(observatory);
  // Bare lines have no COM header to say where an applying site is, so they go out as roving lines
  // under 247, each followed by its position line.
  const std::string station = applying ? "247" : observatory.mpcCode;
  const int stationMode = applying ? kObsStatusRoving : observatory.status;
  std::string text;
  for (const ObsRecord& record : list) {
    if (!record.mark) continue;
    // This points into the caller's list and is valid only as long as that list is neither changed
    // nor destroyed.
    if (!result.firstMarked) result.firstMarked = &record;
    const ObsRecord* designation =
        kind == kMpcMarkedCommonDesignation ? result.firstMarked : nullptr;
    // The length is tested on the record whose designation is printed, which in the
    // common-designation kind is the first marked one.
    if (auto problem = TrkSubProblem(designation ? *designation : record, false)) {
      result.failure = ReportFailure{*problem, "Error"};
      // Lines gathered so far are dropped: written stays false and neither the file nor the buffer
      // receives them.
      return result;
    }
    WriteObsRecordMpc1992Line(text, record, designation, station, stationMode, observatory,
                              inputs.persons, inputs.stackedSet);
  }
  if (path) {
    // A file that cannot be started is the caller's to tell (empty text); a failed write is
    // told here.
    const auto problem = WriteWholeFile(*path, text, "");
    result.written = !problem;
    if (problem && !problem->empty()) result.failure = ReportFailure{*problem, "Error"};
    return result;
  }
  // Reached only without a path. With nothing marked the text is empty and the call still counts
  // as written.
  if (buffer) *buffer += text;
  result.written = true;
  return result;
}
