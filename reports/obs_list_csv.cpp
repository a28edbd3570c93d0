#include "reports/obs_list_csv.h"

#include "astrometry/catalog_bands.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"
#include "orbits/designation_packing.h"
#include "orbits/position_computation.h"
#include "reports/camera_timing.h"

std::string FormatObsCsvLine(const ObsRecord& record, const Observatory& observatory,
                             bool stackedSet) {
  const ObservationTiming timing = ToObservationTiming(observatory.timing);
  const std::string date = FormatMpcObsDate(record.timeFirst, record.timeLast, record.exposureFirst,
                                            record.exposureLast, timing, stackedSet, timing)
                               .value_or("");
  const double mid =
      ComputeObservationMidTime(record.timeFirst, record.timeLast, record.exposureFirst,
                                record.exposureLast, timing, stackedSet, timing);
  const bool extra = observatory.timing.positionPrecision == 1;
  const std::string ra = extra ? FormatSexagesimal(record.ra, true, true, false)
                               : std::string(FieldText(record.raText));
  const std::string dec = extra ? FormatSexagesimal(record.dec, false, true, false)
                                : std::string(FieldText(record.decText));
  return FormatReportDesignation(FieldText(record.permID), FieldText(record.provID),
                                 FieldText(record.trkSub), false) +
         PrintfText(",%s,%f,%s,%s,%4.3f,%s,%s\r\n", date.c_str(), JulianDateOfTime(mid), ra.c_str(),
                    dec.c_str(), record.mag, GetBandLetter(record.band).c_str(),
                    observatory.mpcCode.c_str());
}

std::optional<ReportFailure> WriteCsvFile(const ObsRecordList& list, const MpcReportInputs& inputs,
                                          std::string_view path) {
  if (auto failure = CheckReportInputs(inputs)) return failure;
  std::string text;
  for (const ObsRecord& record : list)
    text += FormatObsCsvLine(record, *inputs.observatory, inputs.stackedSet);
  if (auto problem = WriteWholeFile(path, text, "Could not open file for writing"))
    return ReportFailure{std::move(*problem), "Error"};
  return std::nullopt;
}
