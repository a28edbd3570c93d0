#pragma once
// The ADES PSV report observations_ades.txt (version 2022): the observatory, persons,
// telescope and software header, the column line and one line per observation of the list.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/obs_record.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"
#include "reports/reported_magnitude.h"

inline constexpr const char* kAdesReportFile = "observations_ades.txt";
inline constexpr const char* kReportSoftwareVersion = "1.0.0";

// What the list window hands the writer.
struct AdesReportContext {
  bool catalogSettingsValid = false;
  std::optional<Observatory> observatory;  // nothing = no observatory configured
  ReportPersons persons{};
  bool stackedSet = false;  // the image set holds a stacked image
  // The done.txt of the current dataset: whether it was read, and its OBSERVER value.
  bool doneFileRead = false;
  std::optional<std::string> doneFileObserver;
  // The value columns (from column 9) of the first frame's OBSERVER card; nothing without
  // images or without the card.
  std::optional<std::string> observerCardValue;
};

// Catalog codes 100 to 105 as report texts; empty for any other.
std::string_view ReportCatalogText(std::int16_t code);

// The observer names of the report, after the header override.
std::string ReportObserverNames(const AdesReportContext& context);

// What keeps an observation out of an ADES report, one line each: an identifier not in its
// published form (a trkSub of more than 8 characters among them), no identifier at all, or an
// unknown star catalog. Empty when every observation can be written.
std::vector<std::string> AdesReportProblems(const ObsRecordList& list);

// The whole report text; sorts the list first. A magnitude the report cannot carry is left
// out with its photometry, an exposure of no length is left out.
std::string FormatAdesReport(ObsRecordList& list, const Observatory& observatory,
                             const AdesReportContext& context);

enum class AdesReportStatus {
  kWritten,
  kCatalogSettingsInvalid,
  kNoObservatory,
  kInvalidObservation,
  kNotWritable
};

struct AdesReportResult {
  AdesReportStatus status = AdesReportStatus::kWritten;
  std::string caption;  // of the message; empty for the info text and for a written report
  std::string message;
  std::filesystem::path path;
  std::string text;                // the file as written
  std::vector<std::string> notes;  // magnitudes left out of a written report
};

// Writes dataFolder/observations_ades.txt. Refused reports write nothing and leave the list
// as it was.
AdesReportResult WriteAdesReport(ObsRecordList& list, const AdesReportContext& context,
                                 const std::filesystem::path& dataFolder);
