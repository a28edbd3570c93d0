#include "reports/ades_psv_report.h"

#include <array>
#include <cmath>
#include <span>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "imagemodel/fits_card.h"
#include "platform/atomic_file_writer.h"
#include "reports/ades_designations.h"
#include "reports/sort_obs_records.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kNarrowPermIdChars = 7;
constexpr std::size_t kNarrowProvIdChars = 11;
constexpr int kObsStatusLikeApplying = 2;

constexpr std::array<std::string_view, 6> kCatalogTexts = {"CMC15", "APASS",  "UCAC4",
                                                           "Gaia2", "Gaia3E", "ATLAS2"};

struct AdesColumns {
  bool wideIds = false;
  bool rms = true;
};

AdesColumns DecideColumns(std::span<const ObsRecord> list) {
  AdesColumns columns;
  for (const ObsRecord& r : list) {
    if (FieldText(r.permID).size() > kNarrowPermIdChars ||
        FieldText(r.provID).size() > kNarrowProvIdChars)
      columns.wideIds = true;
    if (r.referenceStars == 0 || r.rmsRA < 0.0 || r.rmsDec < 0.0 || r.rmsFit < 0.0)
      columns.rms = false;
  }
  return columns;
}

std::string Field(const char* format, std::string_view text) {
  return PrintfText(format, std::string(text).c_str());
}

std::string_view ModeText(const Observatory& observatory) {
  return observatory.timing.cameraType == kCameraTypeCcd ? "CCD" : "CMO";
}

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

void AddFRatio(std::string& out, const Observatory& observatory) {
  double value = 0.0;
  int decimals = 0;
  if (!observatory.ParseFRatio(value, decimals)) return;
  AddLine(out, PrintfText(decimals < 2 ? "! fRatio %.1f" : "! fRatio %.2f", value));
}

std::string HeaderBlock(const Observatory& observatory, const AdesReportContext& context) {
  const int mode = observatory.status;
  std::string out;
  AddLine(out, "# version=2022");
  AddLine(out, "# observatory");
  AddLine(out, Field("! mpcCode %s", observatory.mpcCode));
  if (mode >= kObsStatusApplying && mode <= kObsStatusRoving)
    AddLine(out, Field("! name %s", observatory.name));
  if (mode == kObsStatusApplying || mode == kObsStatusLikeApplying) {
    AddLine(out, "# comment");
    AddLine(out, Field("! line %s", observatory.FormatLocationComment()));
  }
  AddLine(out, "# submitter");
  AddLine(out, Field("! name %s", FieldText(context.persons.submitter)));
  AddLine(out, "# observers");
  AddLine(out, Field("! name %s", ReportObserverNames(context)));
  AddLine(out, "# measurers");
  AddLine(out, Field("! name %s", FieldText(context.persons.measurers)));
  AddLine(out, "# telescope");
  AddLine(out, Field("! design %s", observatory.telescopeDesign));
  AddLine(out, PrintfText("! aperture %.2f", observatory.aperture));
  AddFRatio(out, observatory);
  AddLine(out, Field("! detector %s", ModeText(observatory)));
  AddLine(out, "# software");
  AddLine(out, Field("! astrometry Varnu %s", kReportSoftwareVersion));
  AddLine(out, Field("! photometry Varnu %s", kReportSoftwareVersion));
  return out;
}

std::string ColumnLine(const Observatory& observatory, AdesColumns columns) {
  const CameraTiming& timing = observatory.timing;
  std::string line = columns.wideIds ? "permID      |provID         |trkSub  |mode|stn |"
                                     : "permID |provID     |trkSub  |mode|stn |";
  if (observatory.status == kObsStatusRoving) line += "sys  |ctr|pos1     |pos2    |pos3   |";
  line += "obsTime                |";
  if (timing.includeRmsTime) line += "rmsTime|";
  if (columns.rms)
    line += "ra         |dec        |rmsRA|rmsDec|rmsFit|";
  else
    line += "ra         |dec        |";
  line += "astCat  |mag  |rmsMag|band|photCat |photAp|logSNR|exp |";
  if (timing.includeUncTime) line += "uncTime|";
  line += "notes|remarks";
  return line;
}

// Below 0.02 the text is "0.01".
std::string SmallRmsText(double value) {
  return value >= 0.02 ? PrintfText("%.2f", value) : std::string("0.01");
}

std::string SignedText(const char* format, double value, bool negative) {
  return (negative ? "-" : "+") + PrintfText(format, value);
}

std::string IdentifierFields(const ObsRecord& r, const Observatory& observatory, bool wide) {
  const std::string permId(FieldText(r.permID));
  const std::string provId(FieldText(r.provID));
  const std::string trkSub(FieldText(r.trkSub));
  return PrintfText(wide ? "%12s|%-15s|%8s| %s|%-4s|" : "%7s|%-11s|%8s| %s|%-4s|", permId.c_str(),
                    provId.c_str(), trkSub.c_str(), std::string(ModeText(observatory)).c_str(),
                    observatory.mpcCode.c_str());
}

std::string RovingFields(const Observatory& observatory) {
  const std::string lon = SignedText("%.4f", observatory.longitude, observatory.lonHemisphere != 0);
  const std::string lat = SignedText("%.4f", observatory.latitude, observatory.latHemisphere != 0);
  const std::string alt = observatory.height >= 0.0 ? PrintfText("+%.1f", observatory.height)
                                                    : PrintfText("%.1f", observatory.height);
  return PrintfText("WGS84|399|%-9s|%-8s|%-7s|", lon.c_str(), lat.c_str(), alt.c_str());
}

// Rounded to the printed decimals first, so that 359.9999999 becomes 0.000000, not 360.
std::string RaText(double ra, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(ra * scale) / scale;
  if (rounded >= 360.0) rounded -= 360.0;
  if (rounded < 0.0) rounded += 360.0;
  return PrintfText("%.*f", decimals, rounded + 0.0);
}

std::string PositionFields(const ObsRecord& r, const Observatory& observatory, bool rms) {
  const int decimals = observatory.timing.positionPrecision == 1 ? 6 : 5;
  const double dec = r.dec + 0.0;  // no "+-0" for a negative zero
  const std::string decText = (dec >= 0.0 ? "+" : "") + PrintfText("%.*f", decimals, dec);
  std::string out = Field("%-11s|", RaText(r.ra, decimals)) + Field("%-11s|", decText);
  if (rms) {
    out += Field("%-5s|", SmallRmsText(r.rmsRA)) + Field("%-6s|", SmallRmsText(r.rmsDec)) +
           Field("%-6s|", SmallRmsText(r.rmsFit));
  }
  return out;
}

std::string PhotometryFields(const ObsRecord& r, const Observatory& observatory,
                             const ReportPersons& persons) {
  const std::string_view catalog = ReportCatalogText(r.catalog);
  std::string out = Field("%8s|", catalog);
  if (!ReportsMagnitude(r, persons)) {
    out += Field("%-5s|", "    ") + Field("%-6s|", "    ") + Field("%4s|", " ") +
           Field("%8s|", "") + Field("%-6s|", "");
  } else {
    const char* magFormat = observatory.timing.magnitudePrecision == 1 ? "%5.2f" : "%4.1f";
    const double aperture = r.photAperture > 0.0 && r.photAperture < 1000.0 ? r.photAperture : 2.0;
    out += Field("%-5s|", PrintfText(magFormat, r.mag)) + Field("%-6s|", SmallRmsText(r.rmsMag)) +
           Field("%4s|", ReportBandText(r.band)) + Field("%8s|", catalog) +
           Field("%-6s|", PrintfText("%4.1f", aperture));
  }
  out += Field("%-6s|", PrintfText("%.2f", r.snr >= 1.0 ? std::log10(r.snr) : 0.0));
  return out;
}

int ImageCount(const ObsRecord& r) {
  return r.lastIndex - r.firstIndex + 1;
}

std::string ExposureField(const ObsRecord& r) {
  const double total = (r.exposureFirst + r.exposureLast) / 2.0 * ImageCount(r);
  if (total < 0.05) return Field("%4s|", "");
  return Field("%4s|", PrintfText(total >= 1.0 ? "%.0f" : "%.1f", total));
}

std::string ObservationLine(const ObsRecord& r, const Observatory& observatory,
                            const AdesReportContext& context, AdesColumns columns) {
  const CameraTiming& timing = observatory.timing;
  const ObservationTiming obsTiming = ToObservationTiming(timing);
  std::string line = IdentifierFields(r, observatory, columns.wideIds);
  if (observatory.status == kObsStatusRoving) line += RovingFields(observatory);
  const std::optional<std::string> time =
      FormatIsoUtcTime(r.timeFirst, r.timeLast, r.exposureFirst, r.exposureLast, obsTiming,
                       context.stackedSet, obsTiming);
  line += Field("%-23s|", time.value_or(""));
  if (timing.includeRmsTime) line += Field("%-7s|", PrintfText("%.3f", timing.rmsTime));
  line += PositionFields(r, observatory, columns.rms);
  line += PhotometryFields(r, observatory, context.persons);
  line += ExposureField(r);
  if (timing.includeUncTime) line += Field("%-7s|", PrintfText("%.3f", timing.uncTime));
  line += Field("%5s|", ImageCount(r) > 1 ? "K" : "");
  return line;
}

}  // namespace

std::string_view ReportCatalogText(std::int16_t code) {
  const int index = code - kFirstObsCatalogCode;
  if (index < 0 || index >= static_cast<int>(kCatalogTexts.size())) return {};
  return kCatalogTexts[static_cast<std::size_t>(index)];
}

std::vector<std::string> AdesReportProblems(const ObsRecordList& list) {
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ObsRecord& r = list[i];
    const std::string_view permID = FieldText(r.permID), provID = FieldText(r.provID),
                           trkSub = FieldText(r.trkSub);
    const auto problem = [&](const std::string& what) {
      problems.push_back(PrintfText("Observation %i: ", static_cast<int>(i + 1)) + what);
    };
    if (permID.empty() && provID.empty() && trkSub.empty()) problem("no permID, provID or trkSub");
    if (!permID.empty() && !IsAdesPermID(permID))
      problem("permID '" + std::string(permID) + "' is not a number such as 433 or 73P-B");
    if (!provID.empty() && !IsAdesProvID(provID))
      problem("provID '" + std::string(provID) +
              "' is not a provisional designation such as 2019 MX1 or C/2023 A3");
    if (!trkSub.empty() && !IsAdesTrkSub(trkSub))
      problem("trkSub '" + std::string(trkSub) + "' is not 1 to 8 letters, digits, '-' or '_'");
    if (ReportCatalogText(r.catalog).empty())
      problem(PrintfText("unknown star catalog code %i", static_cast<int>(r.catalog)));
  }
  return problems;
}

std::string ReportObserverNames(const AdesReportContext& context) {
  std::string names(FieldText(context.persons.observers));
  if (context.persons.observerFromFitsHeader == 0) return names;
  if (context.doneFileRead) return context.doneFileObserver.value_or(names);
  if (context.observerCardValue) return ParseFitsValue(*context.observerCardValue);
  return names;
}

std::string FormatAdesReport(ObsRecordList& list, const Observatory& observatory,
                             const AdesReportContext& context) {
  const AdesColumns columns = DecideColumns(list);
  std::string out = HeaderBlock(observatory, context);
  AddLine(out, ColumnLine(observatory, columns));
  SortObsRecords(list);
  for (const ObsRecord& r : list) AddLine(out, ObservationLine(r, observatory, context, columns));
  return out;
}

AdesReportResult WriteAdesReport(ObsRecordList& list, const AdesReportContext& context,
                                 const std::filesystem::path& dataFolder) {
  AdesReportResult result;
  if (!context.catalogSettingsValid) {
    result.status = AdesReportStatus::kCatalogSettingsInvalid;
    result.message =
        "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog";
    return result;
  }
  if (!context.observatory) {
    result.status = AdesReportStatus::kNoObservatory;
    result.caption = "Error";
    result.message = "Please specify Observatory information\r\nSettings->Observatory";
    return result;
  }
  if (const std::vector<std::string> problems = AdesReportProblems(list); !problems.empty()) {
    result.status = AdesReportStatus::kInvalidObservation;
    result.caption = "Error";
    result.message = "The ADES report was not written:";
    for (const std::string& problem : problems) result.message += "\r\n" + problem;
    return result;
  }
  result.path = dataFolder / kAdesReportFile;
  // The old report stays whole until the new one is completely on disk.
  AtomicFileWriter file;
  if (!file.Open(result.path.string())) {
    result.status = AdesReportStatus::kNotWritable;
    result.caption = "Error";
    result.message = "Could not open 'observations_ades.txt' for writing";
    return result;
  }
  result.text = FormatAdesReport(list, *context.observatory, context);
  result.notes = MagnitudesLeftOut(list, context.persons);
  if (!file.Write(result.text) || !file.Commit()) {
    result.status = AdesReportStatus::kNotWritable;
    result.caption = "Error";
    result.message = "Could not write '" + result.path.string() + "'";
  }
  return result;
}
