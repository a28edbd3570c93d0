/*
 * Builds photometry entries from observations and converts their fixed-size part to and from
 * stored bytes. CreatePhotoEntry computes the mid-exposure time first, then derives both the
 * Julian Date and the date text from it, so the three agree. Times outside the calendar range give
 * 0 or empty text instead of an error.
 */
#include "photometry/photo_entry.h"

#include <cmath>
#include <cstring>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "reports/observatory.h"

// Takes only the fixed fields, so the observation held by a PhotoEntry is not in these bytes. The
// record word is the first member, which is why clearing the start of the buffer zeroes it.
PhotoEntryBytes EncodePhotoEntry(const PhotoEntryFields& fields) {
  PhotoEntryBytes bytes;
  std::memcpy(bytes.data(), &fields, bytes.size());
  std::memset(bytes.data(), 0, sizeof fields.obsRecordWord);
  return bytes;
}

PhotoEntryFields DecodePhotoEntry(std::span<const unsigned char, kPhotoEntryBytes> bytes) {
  PhotoEntryFields fields;
  std::memcpy(&fields, bytes.data(), bytes.size());
  fields.obsRecordWord = 0;
  return fields;
}

std::string_view BandTextOfCode(int bandCode) {
  static constexpr std::string_view kTexts[] = {"B",  "V",  "R",  "I", "SG", "SR",
                                                "SI", "SZ", "GG", "U", "GR", "GB"};
  const int i = bandCode - 100;
  // The bound must match the table's length: 101 gives "V", 112 gives "?".
  return i >= 0 && i < 12 ? kTexts[i] : "?";
}

// Numbered differently from the band codes: 101 is "B" here but "V" in BandTextOfCode.
std::string_view FilterTextOfCode(int band2Code) {
  static constexpr std::string_view kTexts[] = {"C",  "B",  "V",  "R", "I", "SU", "SG",
                                                "SR", "SI", "SZ", "J", "H", "K",  "U"};
  const int i = band2Code - 100;
  return i >= 0 && i < 14 ? kTexts[i] : "?";
}

double PhotoEntryMidTime(const ObsRecord& obs, const Observatory& observatory, bool stackedSet) {
  const ObservationTiming timing = ToObservationTiming(observatory.timing);
  return ComputeObservationMidTime(obs.timeFirst, obs.timeLast, obs.exposureFirst, obs.exposureLast,
                                   timing, stackedSet, timing);
}

double JulianDateOfUtcSeconds(double seconds) {
  if (!IsCalendarTime(seconds)) return 0.0;
  // Rounding down keeps the fraction non-negative before 1970 too: -0.25 splits into -1 and 0.75.
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(seconds));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (seconds - static_cast<double>(whole)));
}

std::string PhotoDateText(double seconds) {
  if (!IsCalendarTime(seconds)) return {};
  // Rounding before the split lets the carry reach the minute: 59.96 becomes 60.0 and prints as
  // second 00.0 of the next minute.
  const double tenths = std::round(seconds * 10.0);
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(tenths / 10.0));
  const double fraction = tenths / 10.0 - static_cast<double>(whole);
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return {};
  return PrintfText("%i-%02i-%02i %02i:%02i:%04.1fZ", c->tm_year + 1900, c->tm_mon + 1, c->tm_mday,
                    c->tm_hour, c->tm_min, c->tm_sec + fraction);
}

PhotoEntry CreatePhotoEntry(const ObsRecord& obs, const Observatory* observatory, bool stackedSet,
                            std::string_view bandText) {
  PhotoEntry entry;
  entry.recordVersion = kPhotoEntryRecordVersion;
  entry.obsRecord = obs;
  if (observatory) {
    entry.midTime = PhotoEntryMidTime(obs, *observatory, stackedSet);
    entry.jd = JulianDateOfUtcSeconds(entry.midTime);
    SetFieldText(entry.dateText, PhotoDateText(entry.midTime));
  }
  entry.exposure = obs.exposureFirst;
  entry.magMeasured = obs.mag;
  entry.magError = obs.rmsMag;
  // Both indexes are inclusive, so 3 to 5 is three images. The total below applies the first
  // image's exposure to all of them: three at 60 s give 180 s.
  entry.imageCount = obs.lastIndex - obs.firstIndex + 1;
  entry.totalExposure = entry.imageCount * obs.exposureFirst;
  SetFieldText(entry.raText, FieldText(obs.raText));
  SetFieldText(entry.decText, FieldText(obs.decText));
  entry.ra = obs.ra;
  entry.dec = obs.dec;
  SetFieldText(entry.bandText, bandText);
  return entry;
}

// The record version stays 0 and no observation is attached, unlike in CreatePhotoEntry.
PhotoEntry CreateEmptyPhotoEntry(std::string_view bandText) {
  PhotoEntry entry;
  SetFieldText(entry.bandText, bandText);
  return entry;
}
