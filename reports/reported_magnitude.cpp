#include "reports/reported_magnitude.h"

#include <array>
#include <cmath>

#include "foundation/printf_text.h"

namespace {

constexpr std::array<std::string_view, 12> kBandTexts = {"Bj", "Vj", "Rc", "Ic", "Sg", "Sr",
                                                         "Si", "Sz", "G",  "Uj", "Gr", "Gb"};

std::string RecordName(const ObsRecordFields& record) {
  for (std::string_view id :
       {FieldText(record.permID), FieldText(record.provID), FieldText(record.trkSub)})
    if (!id.empty()) return std::string(id);
  return "(no designation)";
}

}  // namespace

std::string_view ReportBandText(std::int16_t code) {
  const int index = code - kFirstObsCatalogCode;
  if (index < 0 || index >= static_cast<int>(kBandTexts.size())) return {};
  return kBandTexts[static_cast<std::size_t>(index)];
}

bool ReportMagnitudeWithheld(const ObsRecordFields& record, const ReportPersons& persons) {
  if ((record.flags & kObsMagnitudeWithheld) != 0) return true;
  if ((record.flags & kObsAutomatic) == 0) return false;
  const bool faint = persons.omitBelowFlux != 0 && record.flux < persons.fluxLimit;
  const bool far =
      persons.omitFarFromMedian != 0 && record.magDifference > persons.medianDeltaLimit;
  return faint || far;
}

bool IsReportableMagnitude(double magnitude) {
  const double rounded = std::round(magnitude * 100.0) / 100.0;
  return magnitude != 0.0 && rounded >= kLowestReportedMagnitude &&
         rounded <= kHighestReportedMagnitude;
}

bool ReportsMagnitude(const ObsRecordFields& record, const ReportPersons& persons) {
  return !ReportMagnitudeWithheld(record, persons) && IsReportableMagnitude(record.mag) &&
         !ReportBandText(record.band).empty();
}

std::vector<std::string> MagnitudesLeftOut(const ObsRecordList& list,
                                           const ReportPersons& persons) {
  std::vector<std::string> notes;
  for (const ObsRecord& r : list) {
    if (r.mag == 0.0 || ReportMagnitudeWithheld(r, persons)) continue;
    if (!IsReportableMagnitude(r.mag))
      notes.push_back(PrintfText("%s: magnitude %.2f left out (outside %.0f to %.0f)",
                                 RecordName(r).c_str(), r.mag, kLowestReportedMagnitude,
                                 kHighestReportedMagnitude));
    else if (ReportBandText(r.band).empty())
      notes.push_back(PrintfText("%s: magnitude left out (unknown band code %i)",
                                 RecordName(r).c_str(), static_cast<int>(r.band)));
  }
  return notes;
}
