/*
 * Converts a plain-text photometry report into an ALCDEF file with one lightcurve block.
 * ConvertPhotReportFile drives the work: it reads the file, has ReadPhotReportText parse it into
 * header values and rows, refuses a report without rows, then has PhotReportAlcdefText format the
 * block and writes it out. The row check must come before the formatting, which takes the first
 * and last row unconditionally.
 */
#include "photometry/phot_report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::string_view kDashes = "----------------------------------";
constexpr std::size_t kMaxLine = 4094;
constexpr std::size_t kMaxField = 255;

// Changes no lengths, so a position found in the result is also valid in the original text.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Looks for all four tags anywhere in the line, so one line can set several fields. A value runs
// to the end of the line, including a later tag: in "observer: A obs code: H06" the observer
// becomes "A obs code: H06" and the code "H06". A repeated tag overwrites the earlier value, and a
// tag with nothing after it replaces "unspecified" with an empty string.
void ReadHeaderLine(std::string_view line, PhotReportData& report) {
  const std::string upper = Upper(line);
  const std::array<std::pair<std::string_view, std::string*>, 4> tags = {{
      {"OBSERVER:", &report.observer},
      {"CONTACT:", &report.contact},
      {"TELESCOPE:", &report.telescope},
      {"OBS CODE:", &report.observatoryCode},
  }};
  for (const auto& [tag, field] : tags) {
    const std::size_t at = upper.find(tag);
    if (at == std::string::npos) continue;
    std::size_t start = at + tag.size();
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < line.size() && line[end] != '\r' && line[end] != '\n') ++end;
    *field = std::string(line.substr(start, std::min(end - start, kMaxField)));
  }
}

// Only spaces separate fields; a tab stays inside its field. The returned views point into the
// caller's text, so they must not outlive it.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, std::min(i - start, kMaxField)));
  }
  return fields;
}

// The copy supplies the terminating null that atof needs and a view lacks. Text that is not a
// number gives 0.
double Number(std::string_view field) {
  return std::atof(std::string(field).c_str());
}

std::string Cut(std::string_view field, std::size_t width) {
  return std::string(field.substr(0, width));
}

std::string Signed3(double value) {
  return (value >= 0 ? "+" : "") + PrintfText("%.3f", value);
}

}  // namespace

// Walks three states: 0 reads header tags until a dash line, 1 skips the column titles until the
// next dash line, 2 reads rows to the end of the text.
PhotReportData ReadPhotReportText(std::string_view text) {
  PhotReportData report;
  int state = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(pos, std::min(end - pos, kMaxLine));
    // A line longer than kMaxLine continues as a new line: 5000 characters are handled as pieces
    // of 4094 and 906.
    pos = std::min(end, pos + kMaxLine);
    const bool dashes = line.find(kDashes) != std::string_view::npos;
    if (state == 0) {
      if (dashes)
        state = 1;
      else
        ReadHeaderLine(line, report);
    } else if (state == 1) {
      if (dashes) state = 2;
    } else {
      const auto f = SplitAtBlanks(line);
      // Drops short lines such as a closing "----- end -----", which has three fields. Fields
      // after the eighth are ignored.
      if (f.size() < 8) continue;
      report.rows.push_back({Number(f[0]), Number(f[1]), Cut(f[2], 3), Cut(f[3], 3), Number(f[4]),
                             Number(f[5]), Cut(f[6], 19), Cut(f[7], 35)});
    }
  }
  return report;
}

// Needs at least one row, since front() and back() are undefined on an empty vector.
std::string PhotReportAlcdefText(const PhotReportData& report, int& leftOut) {
  leftOut = 0;
  const PhotReportRow& first = report.rows.front();
  // The session time is midway between the first and last row, counting rows that are left out
  // below. Julian days start at noon, so 2460324.475 and 2460324.575 average to .525, which is
  // 00:36 UTC.
  const auto moment =
      JulianDateToDateTime((first.jd + report.rows.back().jd) / 2.0).value_or(CalendarDateTime{});
  std::string t;
  const auto line = [&t](const std::string& text) { t.append(text).append("\r\n"); };
  for (const char* fixed : {"STARTMETADATA", "REVISEDDATA=FALSE", "ALLOWSHARING=TRUE",
                            "SUBMITPDS=TRUE", "OBJECTNUMBER=0"})
    line(fixed);
  line(PrintfText("SESSIONDATE=%i-%02i-%02i", moment.year, moment.month, moment.day));
  line(PrintfText("SESSIONTIME=%02i:%02i:%02i", moment.hour, moment.minute,
                  static_cast<int>(moment.seconds)));
  line("CONTACTNAME=" + report.observer);
  line("CONTACTINFO=" + report.contact);
  line("OBSERVERS=" + report.observer);
  line("COMMENT=Imported from PhotReport file");
  line("FACILITY=unspecified");
  line("MPCCODE=" + report.observatoryCode);
  line("TELESCOPE=" + report.telescope);
  for (const char* fixed :
       {"DETECTOR=CCD", "OBSLONGITUDE=unspecified", "OBSLATITUDE=unspecified", "EXPOSURE=60",
        "EXPJD=MID", "OBJECTRA=00:00.0", "OBJECTDEC=+00 00", "EPOCH=J2000.0"})
    line(fixed);
  // The first row's filter and band stand for the whole block, whatever the later rows say.
  line("FILTER=" + first.filter);
  line("MAGBAND=" + first.band);
  for (const char* fixed :
       {"CICORRECTION=FALSE", "CIBAND=NONE", "DIFFERMAGS=FALSE", "STANDARD=INTERNAL", "LTCAPP=NONE",
        "LTCTYPE=NONE", "REDUCEDMAGS=NONE", "DELIMITER=PIPE", "ENDMETADATA"})
    line(fixed);
  for (const PhotReportRow& row : report.rows) {
    // Written as a negation so that a NaN ratio is left out too; it also keeps zero away from the
    // division below.
    if (!(row.snr > 1.0)) {
      ++leftOut;
      continue;
    }
    // The magnitude error is the reciprocal of the signal-to-noise ratio: 20 gives +0.050.
    line(PrintfText("DATA=%f|", row.jd) + Signed3(row.magnitude) + "|" + Signed3(1.0 / row.snr));
  }
  line("ENDDATA");
  return t;
}

PhotReportConversion ConvertPhotReportFile(std::string_view inputPath) {
  PhotReportConversion out;
  // Set before anything can fail, so the path is filled in on the error returns as well.
  out.outputPath = DataFolderFile(kPhotReportConvertedFile);
  const auto bytes = ReadWholeFile(inputPath, std::uint64_t{1} << 30);
  if (!bytes) {
    out.error = kPhotReportOpenFailedText;
    return out;
  }
  const PhotReportData report = ReadPhotReportText(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (report.rows.empty()) {
    out.error = kPhotReportNoRowsText;
    return out;
  }
  const std::string text = PhotReportAlcdefText(report, out.leftOut);
  // An empty output path is reported as a failed write, without trying one.
  if (out.outputPath.empty() ||
      !WriteFileAtomic(
          out.outputPath,
          std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()))) {
    out.error = kPhotReportWriteFailedText;
    return out;
  }
  out.ok = true;
  return out;
}

std::string PhotReportLeftOutText(int leftOut) {
  return PrintfText(
      "%i row(s) with a signal-to-noise ratio of 1 or below were left out: their error is not "
      "known.",
      leftOut);
}
