#pragma once
// Observations of the observation list in the Minor Planet Center's 80-column format: the whole
// report with the observatory's header, and bare lines of the marked records.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reports/obs_record.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"

// Which records a whole report takes.
// The mark a report applying for a code carries until the user puts the address in.
inline constexpr std::string_view kPlaceholderMailingAddress = "<PUT MAILING ADDRESS HERE>";

inline constexpr int kMpcReportAll = 0;
inline constexpr int kMpcReportKnown = 1;    // matched to a known object
inline constexpr int kMpcReportUnknown = 2;  // not matched
// A marked-record request that writes every line under the first marked record's designation.
inline constexpr int kMpcMarkedCommonDesignation = 5;

inline constexpr std::string_view kMpcReportFileName = "observations_mpc1992.txt";

// What the caller shows; an empty caption means the information line of the main window.
struct ReportFailure {
  std::string text;
  std::string caption;
};

// What the list window hands the writers.
struct MpcReportInputs {
  const Observatory* observatory = nullptr;  // null: no observatory configured
  ReportPersons persons{};
  bool catalogSettingsValid = false;
  std::string settingsCatalogName;  // NET of an empty list
  // The observer the image set names (its done.txt, else the first frame's OBSERVER card);
  // used when the persons record lets the header override the observer.
  std::optional<std::string> imageSetObserver;
  bool stackedSet = false;  // the image set holds a stacked image
};

// Station modes 1 and 2: the observatory still applies for its code and reports as "247".
bool ApplyingForCode(const Observatory& observatory);

// The star-catalog and observatory checks shared with the ADES report.
std::optional<ReportFailure> CheckReportInputs(const MpcReportInputs& inputs);

// Appends the CON, OBS or MEA lines of a comma-separated names text, at most 72 characters of
// names a line; nothing for an empty text.
void WriteMpcPersonLines(std::string& out, std::string_view key, std::string_view names);

struct MpcReportRequest {
  int kind = kMpcReportAll;
  bool trkSubOnly = false;  // every designation from the trkSub alone
  std::tm now{};            // local time of the ACK line
  // Orders the list before the observation lines (objects grouped, each by time); none keeps
  // the order.
  std::function<void(ObsRecordList&)> sort;
};

// The report text; the list is sorted in place. Call after CheckReportInputs passed.
std::string FormatMpc1992Report(ObsRecordList& list, const MpcReportInputs& inputs,
                                const MpcReportRequest& request);
// Checks, formats and writes the file; nothing when the file was written.
std::optional<ReportFailure> WriteMpc1992Report(ObsRecordList& list, const MpcReportInputs& inputs,
                                                const MpcReportRequest& request,
                                                std::string_view path);

// Appends the line of one record, and the second line in station mode 3, under the
// designation of designationRecord (the record's own when null); the second line gives the
// observatory's position. The persons' rules may withhold the magnitude.
void WriteObsRecordMpc1992Line(std::string& out, const ObsRecord& record,
                               const ObsRecord* designationRecord, std::string_view stationCode,
                               int stationMode, const Observatory& observatory,
                               const ReportPersons& persons, bool stackedSet);

struct MarkedObsResult {
  bool written = false;
  // A failed check, or a write that failed naming the file; a file that cannot be made has none.
  std::optional<ReportFailure> failure;
  const ObsRecord* firstMarked = nullptr;
};

// The lines of the marked records in list order, to the file when a path is given, else into
// the buffer (emptied first when given).
MarkedObsResult WriteSelectedObsMpc1992(std::optional<std::string_view> path, std::string* buffer,
                                        const ObsRecordList& list, int kind,
                                        const MpcReportInputs& inputs);
