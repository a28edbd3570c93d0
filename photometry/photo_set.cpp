/*
 * Keeps the derived values of a photometry set in step with its entries. InitSetMetadata resets
 * the metadata block and fills the parts that come from the observation, site and persons.
 * UpdateSetSession then adds the date, position and phase angles, and UpdateSetMedians the
 * medians. The session values read only the first and last entry by position, so
 * SortEntriesAndTimes has to run first when entries may be out of time order. Renumber recomputes
 * session values and medians for every set but does not sort.
 */
#include "photometry/photo_set.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/quick_select.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"

PhotoSet::PhotoSet(std::int32_t id) : metadata(EmptyAlcdefMetadata()), setId(id) {}

// Each entry has its own heap allocation, so the returned reference stays valid when the list
// grows or is reordered, until that entry is removed.
PhotoEntry& PhotoSet::Add(PhotoEntry entry) {
  entries.push_back(std::make_unique<PhotoEntry>(std::move(entry)));
  return *entries.back();
}

void CopySetFields(PhotoSet& to, const PhotoSet& from) {
  to.magOffset = from.magOffset;
  to.medianMag = from.medianMag;
  to.medianReducedMag = from.medianReducedMag;
  to.reserved = from.reserved;
  to.selected = from.selected;
  // A source without metadata leaves the target's block as it was instead of clearing it.
  if (from.metadata) to.metadata = from.metadata;
  to.hasMetadata = from.hasMetadata;
  to.setId = from.setId;
  to.chartId = from.chartId;
  to.reservedText2 = from.reservedText2;
  to.reservedText3 = from.reservedText3;
}

namespace {

std::string TelescopeText(const Observatory& site) {
  if (site.aperture <= 0 || site.focalRatio.empty()) return site.telescopeDesign;
  std::string design = site.telescopeDesign;
  StripTelescopePrefix(design);
  return PrintfText("%.2f-m %s %s", site.aperture, site.focalRatio.c_str(), design.c_str())
      .substr(0, 49);
}

void FillFromObservation(AlcdefMetadata& m, const ObsRecord& obs) {
  const std::string_view number = FieldText(obs.permID);
  // An unnumbered object is stored as "0", which DownloadObjectOf later treats as no number.
  SetFieldText(m.objectNumber, number.empty() ? std::string_view("0") : number);
  SetFieldText(m.objectName, FieldText(obs.provID));
  SetFieldText(m.mpcDesig, FieldText(obs.provID));
  SetFieldText(m.magBand, BandTextOfCode(obs.band));
  SetFieldText(m.filter, FilterTextOfCode(obs.band2));
  // The cast drops the fraction, so 59.9 s is stored as 59.
  m.exposure = static_cast<std::int32_t>(obs.exposureFirst);
}

void FillFromSite(AlcdefMetadata& m, const Observatory& site) {
  SetFieldText(m.mpcCode, site.mpcCode);
  SetFieldText(m.facility, site.name);
  // The site keeps a magnitude plus a hemisphere mark, the metadata a signed value: 32.5 with mark
  // 1 becomes -32.5.
  m.obsLatitude = site.latHemisphere == 1 ? -site.latitude : site.latitude;
  m.obsLongitude = site.lonHemisphere == 1 ? -site.longitude : site.longitude;
  SetFieldText(m.telescope, TelescopeText(site));
}

void FillFromPersons(AlcdefMetadata& m, const ReportPersons& persons) {
  SetFieldText(m.observers, "OBSERVERS=" + std::string(FieldText(persons.observers)));
  SetFieldText(m.contactName, FieldText(persons.submitter));
  SetFieldText(m.contactInfo, "[" + std::string(FieldText(persons.contactEmail)) + "]");
}

void FillFixedValues(AlcdefMetadata& m) {
  SetFieldText(m.comment, "COMMENT=None");
  SetFieldText(m.detector, "CCD");
  SetFieldText(m.epoch, "J2000.0");
  SetFieldText(m.ciBand, "NONE");
  m.allowSharing = 1;
  m.submitPds = 1;
  m.standard = kAlcdefStandardInternal;
  m.expJd = kAlcdefExpJdMid;
  m.delimiter = kAlcdefDelimiterPipe;
}

}  // namespace

// The checks run in a fixed order and the first failure decides the result. From the reset onwards
// a failed call leaves an empty block, never a half-filled one, while chartId and hasMetadata have
// already changed.
SetMetadataResult InitSetMetadata(PhotoSet& set, const SetMetadataSources& sources) {
  if (!set.metadata) return SetMetadataResult::kNoObservation;
  // Without a chart in the sources the set keeps the chart it had.
  if (sources.chartId) set.chartId = sources.chartId->substr(0, 255);
  set.hasMetadata = 1;
  AlcdefMetadata& m = *set.metadata;
  // This also wipes the session date, position and angles, which nothing below restores;
  // UpdateSetSession has to follow.
  m = EmptyAlcdefMetadata();
  // The fill step dereferences the first entry's record, so both conditions must hold before it.
  if (set.entries.empty() || !set.entries.front()->obsRecord)
    return SetMetadataResult::kNoObservation;
  if (!sources.observatory) return SetMetadataResult::kNoObservatory;
  if (!sources.catalogSettingsValid) return SetMetadataResult::kCatalogSettings;
  FillFromObservation(m, *set.entries.front()->obsRecord);
  FillFromSite(m, *sources.observatory);
  // Missing persons are no failure; the observer and contact fields just stay empty.
  if (sources.persons) FillFromPersons(m, *sources.persons);
  FillFixedValues(m);
  return SetMetadataResult::kFilled;
}

// Adds the angles as unit vectors and takes the direction of the sum. For 359 and 1 the y parts
// cancel and x is about 2, which gives 0, where a plain mean would give 180.
double CircularMeanDegrees(std::span<const double> angles) {
  constexpr double kRad = std::numbers::pi / 180.0;
  double x = 0, y = 0, sum = 0;
  for (const double a : angles) {
    x += std::cos(a * kRad);
    y += std::sin(a * kRad);
    sum += a;
  }
  if (angles.empty()) return 0.0;
  // Vectors that cancel leave only rounding noise, whose direction means nothing. 0 and 180
  // therefore use the plain mean: 90 + 720, modulo 360, is 90.
  if (std::hypot(x, y) < 1e-12 * static_cast<double>(angles.size()))
    return std::fmod(sum / static_cast<double>(angles.size()) + 720.0, 360.0);
  const double mean = std::atan2(y, x) / kRad;
  // A mean such as -1e-15 would round to exactly 360 when 360 is added, which is outside the
  // promised range.
  if (std::fabs(mean) < 1e-9) return 0.0;
  return mean < 0 ? mean + 360.0 : mean;
}

double CircularMeanDegrees(double a, double b) {
  const double angles[] = {a, b};
  return CircularMeanDegrees(angles);
}

std::string ObjectRaText(double raDegrees) {
  return FormatSexagesimal(raDegrees, true, false, true).substr(0, 7);
}

std::string ObjectDecText(double decDegrees) {
  const long tenths = std::lround(std::fabs(decDegrees) * 600.0);
  return PrintfText("%c%02li %02li.%li", decDegrees < 0 ? '-' : '+', tenths / 600,
                    (tenths % 600) / 10, tenths % 10)
      .substr(0, 6);
}

namespace {

void SetSessionTime(AlcdefMetadata& m, double jd) {
  m.sessionJd = jd;
  const auto t = JulianDateToDateTime(jd);
  // With no calendar date for this Julian Date, the date fields keep their earlier values.
  if (!t) return;
  m.year = t->year;
  m.month = t->month;
  m.day = t->day;
  m.hour = t->hour;
  m.minute = t->minute;
  m.second = static_cast<std::int32_t>(t->seconds);
}

void ClearSession(AlcdefMetadata& m) {
  m.year = m.month = m.day = m.hour = m.minute = m.second = 0;
  m.sessionJd = 0;
  SetFieldText(m.objectRa, "---");
  SetFieldText(m.objectDec, "---");
}

// When either end lacks the angle, value is left untouched, so readers must check present first.
void MeanAngle(double a, double b, bool bothPresent, double& value, std::uint8_t& present) {
  present = bothPresent ? 1 : 0;
  if (bothPresent) value = (a + b) / 2;
}

// Longitudes wrap at 360, so 359.6 and 0.6 must give 0.1 and not 180.1.
void MeanLongitude(double a, double b, bool bothPresent, double& value, std::uint8_t& present) {
  present = bothPresent ? 1 : 0;
  if (bothPresent) value = CircularMeanDegrees(a, b);
}

}  // namespace

void UpdateSetSession(PhotoSet& set) {
  if (!set.metadata) return;
  AlcdefMetadata& m = *set.metadata;
  if (set.entries.empty()) return ClearSession(m);
  // With a single entry both references name the same one, and every mean below is that entry's
  // own value.
  const PhotoEntry& f = *set.entries.front();
  const PhotoEntry& l = *set.entries.back();
  SetSessionTime(m, JulianDateOfUtcSeconds((f.midTime + l.midTime) / 2));
  SetFieldText(m.objectRa, ObjectRaText(CircularMeanDegrees(f.ra, l.ra)));
  SetFieldText(m.objectDec, ObjectDecText((f.dec + l.dec) / 2));
  MeanAngle(f.phase, l.phase, f.hasPhase && l.hasPhase, m.phase, m.phasePresent);
  MeanLongitude(f.pabl, l.pabl, f.hasPabl && l.hasPabl, m.pabl, m.pablPresent);
  MeanAngle(f.pabb, l.pabb, f.hasPabb && l.hasPabb, m.pabb, m.pabbPresent);
}

namespace {

template <class Field>
double MedianOf(const PhotoEntryList& entries, Field field) {
  if (entries.empty()) return 0.0;
  std::vector<double> values;
  values.reserve(entries.size());
  for (const auto& e : entries) values.push_back((*e).*field);
  // The selection works on a copied list, so the entries keep their order. Four values use index
  // 2, the third smallest.
  return QuickSelectDouble(values, static_cast<std::uint32_t>(values.size() / 2));
}

}  // namespace

void UpdateSetMedians(PhotoSet& set) {
  set.medianMag = MedianOf(set.entries, &PhotoEntry::magMeasured);
  set.medianReducedMag = MedianOf(set.entries, &PhotoEntry::magReduced);
}

void SortEntriesAndTimes(PhotoSet& set) {
  // Only the owning pointers move, so references to entries stay valid.
  std::stable_sort(set.entries.begin(), set.entries.end(),
                   [](const auto& a, const auto& b) { return a->jd < b->jd; });
  if (set.entries.empty()) return;
  const double first = set.entries.front()->jd;
  // Starting from the first time gives the first entry a delta of 0. Times of 0, 60, 120 and 120 s
  // give deltas of 0, 1, 1 and 0 minutes.
  double previous = first;
  for (auto& e : set.entries) {
    e->elapsedMinutes = (e->jd - first) * 1440.0;
    e->deltaMinutes = (e->jd - previous) * 1440.0;
    previous = e->jd;
  }
}

// Session values set by hand are overwritten here, because they are derived again from the
// entries.
void PhotometrySession::Renumber() {
  std::int32_t id = 1;
  for (auto& set : sets) {
    set->setId = id++;
    UpdateSetSession(*set);
    UpdateSetMedians(*set);
  }
}

void PhotometrySession::MakeFirstCurrent() {
  current = sets.empty() ? nullptr : sets.front().get();
}

// The argument is only compared by address, never dereferenced, and the result is the session's
// own mutable pointer.
PhotoSet* PhotometrySession::Find(const PhotoSet* set) const {
  for (const auto& s : sets)
    if (s.get() == set) return s.get();
  return nullptr;
}
