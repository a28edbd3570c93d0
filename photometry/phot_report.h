#pragma once
// Plain-text photometry reports ("PhotReport"): the header tags, the data rows between the two
// dash lines, and their conversion into an ALCDEF file of one lightcurve block.

#include <string>
#include <string_view>
#include <vector>

struct PhotReportRow {
  double jd = 0.0;
  double magnitude = 0.0;
  std::string band;    // at most 3 characters
  std::string filter;  // at most 3 characters
  double snr = 0.0;
  double value = 0.0;
  std::string text1;  // at most 19 characters
  std::string text2;  // at most 35 characters
};

struct PhotReportData {
  std::string observer = "unspecified";
  std::string observatoryCode = "unspecified";
  std::string contact = "unspecified";
  std::string telescope = "unspecified";
  std::vector<PhotReportRow> rows;
};

inline constexpr std::string_view kPhotReportConvertedFile = "/phot_report_converted_to_alcdef.txt";
inline constexpr std::string_view kPhotReportOpenFailedText =
    "Unable to open input file for reading.";
inline constexpr std::string_view kPhotReportNoRowsText =
    "No observations found in the specified file.";
inline constexpr std::string_view kPhotReportWriteFailedText =
    "ConvertReport: Unable to open output file for writing";
inline constexpr std::string_view kPhotReportImportedText =
    "Note: Because PhotReport format does not contain all the requisite information,\r\nyou will "
    "probably want to edit/update the following metadata keywords:\r\n* FACILITY\r\n* "
    "EXPOSURE\r\n* OBSLONGITUDE\r\n* OBSLATITUDE\r\n* OBJECTRA\r\n* OBJECTDEC\r\nThis can be done "
    "by right-clicking on the photometry set and\r\nchoosing View/Edit Metadata";

// Header values cut to 255 characters, fields to their widths.
PhotReportData ReadPhotReportText(std::string_view text);
// The ALCDEF text of the rows whose signal-to-noise ratio is above 1; a row at 1 or below has
// no known error and is left out (counted in leftOut).
std::string PhotReportAlcdefText(const PhotReportData& report, int& leftOut);

struct PhotReportConversion {
  bool ok = false;
  std::string error;  // the box text when not ok
  std::string outputPath;
  int leftOut = 0;  // rows without a known error
};
PhotReportConversion ConvertPhotReportFile(std::string_view inputPath);
// The line the import adds to its note when rows were left out.
std::string PhotReportLeftOutText(int leftOut);
