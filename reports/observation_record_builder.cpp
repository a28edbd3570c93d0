/*
 * Turns a measurement into an observation record and a record into the text cells of a list row.
 * FrameValuesOf() first collects what the frames contribute, the caller may then fill in the band
 * and catalog codes, and BuildObservationRecord() merges this with the measurement.
 * ObservationRowTexts() works from finished records and needs the record above to derive a motion.
 */
#include "reports/observation_record_builder.h"

#include <algorithm>
#include <cmath>

#include "astrometry/aperture_measurement.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr const char* kNoValue = "---";

struct RecordTimes {
  double first = 0.0, last = 0.0;
};

// Both shifted kinds start from a single frame and apply each exposure to its own end. With a
// first time of 1000 s and exposures of 30 and 50 s, the kind before the first frame gives 985 and
// 975.
RecordTimes TimesOf(const ObservationFrameValues& f, std::int32_t kind) {
  if (kind == kObservationBeforeFirst)
    return {f.timeFirst - f.exposureFirst / 2, f.timeFirst - f.exposureLast / 2};
  if (kind == kObservationAfterLast)
    return {f.timeLast + f.exposureFirst / 2, f.timeLast + f.exposureLast / 2};
  return {f.timeFirst, f.timeLast};
}

}  // namespace

ObservationFrameValues FrameValuesOf(const ImgFrame& setFirst, const ImgFrame& stackFirst,
                                     const ImgFrame& stackLast, const ApertureSettings& aperture) {
  ObservationFrameValues v;
  v.timeFirst = stackFirst.obsTime();
  v.exposureFirst = stackFirst.exposure();
  v.timeLast = stackLast.obsTime();
  v.exposureLast = stackLast.exposure();
  v.pixelScale = setFirst.pixelScale();
  // Covers a frame without a header as well as a header without the card; either way fwhm ends as
  // 0.
  if (const FitsFile* header = setFirst.header(); !header || !header->GetDouble("T_FWHM", v.fwhm))
    v.fwhm = 0.0;
  v.apertureAxis = aperture.members[0].semiAxisA;
  return v;
}

std::string ObservationRaText(double ra) {
  return FormatSexagesimal(ra, true, false, false);
}

std::string ObservationDecText(double dec) {
  return FormatSexagesimal(dec, false, false, false);
}

ObsRecord BuildObservationRecord(const ObservationMeasurement& m, const ObservationFrameValues& f,
                                 std::span<const CatalogStar* const> compStars) {
  ObsRecord r;
  r.motionX = m.motion[0];
  r.motionY = m.motion[1];
  r.motionX2 = m.motion[2];
  r.motionY2 = m.motion[3];
  r.exposureFirst = f.exposureFirst;
  r.exposureLast = f.exposureLast;
  r.ra = m.ra;
  r.dec = m.dec;
  r.mag = m.mag;
  r.rmsRA = m.rmsRA;
  r.rmsDec = m.rmsDec;
  r.rmsFit = m.rmsFit;
  r.rmsMag = m.rmsMag;
  r.flux = m.flux;
  r.snr = m.snr;
  // Rounding and clamping come before the narrowing cast: 80000 is stored as 65535, where a bare
  // cast to 16 bits would wrap it to 14464.
  r.peak = static_cast<std::uint16_t>(std::clamp(std::lround(m.peak), 0L, 65535L));
  r.x = m.x;
  r.y = m.y;
  const RecordTimes times = TimesOf(f, m.kind);
  r.timeFirst = times.first;
  r.timeLast = times.last;
  r.firstIndex = m.firstIndex;
  r.lastIndex = m.lastIndex;
  r.referenceStars = m.referenceStars;
  r.kind = m.kind;
  r.pixelScale = f.pixelScale;
  // Half a pixel is added to the semi-axis before scaling to arcseconds: an axis of 3 pixels at
  // 1.5 arcseconds per pixel gives 5.25.
  r.photAperture = (f.apertureAxis + 0.5) * f.pixelScale;
  r.fwhm = f.fwhm;
  r.band = f.band;
  r.band2 = f.band2;
  r.catalog = f.catalog;
  if (m.perImageOffsets) r.flags |= kObsPerImageOffsets;
  // The texts are fixed here from the measured angles; the list rows show these strings and do not
  // format ra and dec again.
  SetFieldText(r.raText, ObservationRaText(m.ra));
  SetFieldText(r.decText, ObservationDecText(m.dec));
  r.SetCompStars(compStars);
  return r;
}

const std::array<ObservationColumn, kObservationColumnCount>& ObservationColumns() {
  // The order has to match the cells built in ObservationRowTexts(), which are filled by position.
  static constexpr std::array<ObservationColumn, kObservationColumnCount> columns = {{
      {"Obs", 50},
      {"ImgStart", 65},
      {"ImgStop", 65},
      {"MPC Date", 130},
      {"RA", 80},
      {"Dec", 80},
      {"Mag", 50},
      {"Speed", 50},
      {"PA", 50},
  }};
  return columns;
}

double ObservationMidTime(const ObsRecord& record) {
  return (record.timeFirst + record.timeLast) / 2;
}

std::array<std::string, kObservationColumnCount> ObservationRowTexts(
    const ObsRecord& record, const ObsRecord* previous, int row, const ObservationTiming& timing,
    bool stackedSet) {
  // Image indexes are stored from 0 and shown from 1. A magnitude of exactly 0 counts as not
  // measured and shows dashes, and a date that can't be formatted leaves its cell blank.
  std::array<std::string, kObservationColumnCount> cells = {
      PrintfText("%i", row),
      PrintfText("%i", record.firstIndex + 1),
      PrintfText("%i", record.lastIndex + 1),
      FormatMpcObsDate(record.timeFirst, record.timeLast, record.exposureFirst, record.exposureLast,
                       timing, stackedSet, timing)
          .value_or(""),
      std::string(FieldText(record.raText)),
      std::string(FieldText(record.decText)),
      record.mag == 0.0 ? kNoValue : PrintfText("%5.2f", record.mag),
      kNoValue,
      kNoValue};
  // Speed and position angle need two positions, so the first row keeps its dashes. The elapsed
  // time runs between the mid times of the two records, not between their start times.
  if (previous) {
    const SkyMotion motion =
        MotionRateAndPA(previous->ra, previous->dec, record.ra, record.dec,
                        ObservationMidTime(record) - ObservationMidTime(*previous));
    cells[7] = PrintfText("%f", motion.rate);
    cells[8] = PrintfText("%f", motion.positionAngle);
  }
  return cells;
}
