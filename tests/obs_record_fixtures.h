#pragma once
// Observation records of the report tests.

#include <string_view>

#include "foundation/time_conversions.h"
#include "reports/obs_record.h"

namespace varnu::test {

// 10h 02m 00.30s, -12 15 15.0; exposures from 03:00 and 03:10 UTC of 2024-01-14, 60 s each;
// V 17.346 against catalog 104, a stack of ten images.
inline ObsRecord SampleObsRecord(std::string_view permID, std::string_view provID,
                                 std::string_view trkSub) {
  ObsRecord record;
  SetFieldText(record.permID, permID);
  SetFieldText(record.provID, provID);
  SetFieldText(record.trkSub, trkSub);
  SetFieldText(record.raText, "10 02 00.30");
  SetFieldText(record.decText, "-12 15 15.0");
  record.ra = 150.50125;
  record.dec = -(12.0 + 15.0 / 60.0 + 15.0 / 3600.0);
  record.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 0, 0));
  record.timeLast = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 10, 0));
  record.exposureFirst = record.exposureLast = 60.0;
  record.mag = 17.346;
  record.band = 101;  // V
  record.catalog = 104;
  record.flux = 1000.0;
  record.firstIndex = 0;
  record.lastIndex = 9;
  return record;
}

// One image at time with a local plate fit of 20 stars at (10.25, +5.5); SNR 100.
inline ObsRecord FittedObsRecord(std::string_view trkSub, double time, double mag = 15.0) {
  ObsRecord r;
  SetFieldText(r.trkSub, trkSub);
  r.timeFirst = r.timeLast = time;
  r.exposureFirst = r.exposureLast = 60.0;
  r.ra = 10.25;
  r.dec = 5.5;
  r.mag = mag;
  r.rmsRA = r.rmsDec = r.rmsFit = 0.3;
  r.rmsMag = 0.05;
  r.referenceStars = 20;
  r.catalog = 104;
  r.band = 101;
  r.snr = 100.0;
  r.photAperture = 5.0;
  r.flux = 1000.0;
  return r;
}

}  // namespace varnu::test
