/*
 * Turns photometry entries into table cells, sort results and CSV lines, and keeps the layout of
 * the table's columns on disk. One number, the kind from 0 to 23, ties it together: it indexes the
 * defaults table and the settings records and selects the case in the sort and text switches, and
 * the CSV fields follow the same order. A change to the kinds therefore has to reach all of these
 * at once. Cells and CSV lines share one formatter and differ only in the text for an absent
 * value. That formatter may fill in an entry's HJD on the way, so it takes the entry by non-const
 * reference, while sorting reads stored numbers and changes nothing.
 */
#include "photometry/photo_measurement_columns.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/precession.h"
#include "foundation/printf_text.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"

namespace {

struct ColumnDefault {
  const char* title;
  bool visible;
  int width;
  int command;
};
// The row index is the kind, so the order is fixed by the switches below and by saved settings
// files. The commands do not run in step with it: kind 3 has 33618, and kinds 13 and 14 have 33620
// and 33619, so a command cannot be computed from a kind.
constexpr ColumnDefault kDefaults[kMeasurementColumnCount] = {
    {"Num", true, 50, 0},
    {"Date", true, 135, 33595},
    {"JD", true, 110, 33596},
    {"JD (LTC)", true, 110, 33618},
    {"HJD", false, 110, 33598},
    {"ExpTime(sec)", true, 80, 33599},
    {"dT(min)", true, 60, 33600},
    {"Elapsed(min)", true, 80, 33601},
    {"MagMeasured", true, 90, 33602},
    {"MagAbsolute", true, 90, 33603},
    {"MagUncertainty", true, 90, 33604},
    {"SNR", true, 50, 33605},
    {"Band", true, 50, 33606},
    {"DistTgtEarth(AU)", true, 90, 33620},
    {"DistTgtSun(AU)", true, 90, 33619},
    {"Phase", true, 60, 33609},
    {"Alt(deg)", true, 60, 33610},
    {"Airmass", true, 60, 33611},
    {"PABL", true, 60, 33612},
    {"PABB", true, 60, 33613},
    {"Speed", true, 75, 33614},
    {"PA", true, 75, 33615},
    {"RA", true, 75, 33616},
    {"DE", true, 75, 33617},
};

// Two 32-bit header fields, version and count, then the records: 8 + 24 * 80 = 1928 bytes.
constexpr std::size_t kColumnsFileBytes = 8 + kMeasurementColumnCount * kMeasurementColumnBytes;

// Copies the bytes out instead of casting the pointer, which keeps the read valid at any
// alignment. The caller must keep offset + sizeof(T) within the buffer; nothing here checks it.
template <typename T>
T Get(const std::vector<char>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The number of bytes written follows from the type of value, so callers pass exact 32-bit types
// to fill the 4-byte fields. The buffer must already be large enough.
template <typename T>
void Put(std::vector<char>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string Or(bool present, const char* format, double value, const char* missing) {
  return present ? PrintfText(format, value) : missing;
}

// An entry without an observation record sorts as 0, while its cell shows the missing text
// instead.
double Snr(const PhotoEntry& e) {
  return e.obsRecord ? e.obsRecord->snr : 0.0;
}

// The sort key of the numeric kinds.
double Key(const PhotoEntry& e, int kind) {
  // Kind 12, the band, has no case because it is text and is compared before this is reached. The
  // numbers are taken as stored, without looking at the has... flags that decide whether a cell
  // shows a value.
  switch (kind) {
    case 0:
      return e.rowNumber;
    case 1:
      return e.midTime;
    case 2:
      return e.jd;
    case 3:
      return e.jdLtc;
    case 4:
      return e.hjd;
    case 5:
      return e.totalExposure;
    case 6:
      return e.deltaMinutes;
    case 7:
      return e.elapsedMinutes;
    case 8:
      return e.magMeasured;
    case 9:
      return e.magReduced;
    case 10:
      return e.magError;
    case 11:
      return Snr(e);
    case 13:
      return e.distEarth;
    case 14:
      return e.distSun;
    case 15:
      return e.phase;
    case 16:
      return e.altitude;
    case 17:
      return e.airmass;
    case 18:
      return e.pabl;
    case 19:
      return e.pabb;
    case 20:
      return e.motionRate;
    case 21:
      return e.motionPa;
    case 22:
      return e.ra;
    case 23:
      return e.dec;
    default:
      return 0.0;
  }
}

// The Gregorian date of a Julian Day number (E. G. Richards).
void GregorianOfDayNumber(long long j, int& year, int& month, int& day) {
  // All divisions are integer divisions and rely on truncation, so the terms must not be
  // rearranged. For j = 2451545: f = 2452959, e = 9811839, g = 306 and h = 1532, which give day 1,
  // month 1 and year 6715 - 4716 + 1 = 2000.
  const long long f = j + 1401 + (((4 * j + 274277) / 146097) * 3) / 4 - 38;
  const long long e = 4 * f + 3;
  const long long g = (e % 1461) / 4;
  const long long h = 5 * g + 2;
  day = static_cast<int>((h % 153) / 5 + 1);
  month = static_cast<int>(((h / 153 + 2) % 12) + 1);
  year = static_cast<int>(e / 1461 - 4716 + (12 + 2 - month) / 12);
}

// The text of a kind, with missing in place of a value the entry lacks.
std::string KindText(PhotoEntry& e, int kind, const char* missing) {
  // One flag covers the phase, the speed and the position angle (kinds 15, 20 and 21), so these
  // three appear or go missing together.
  const bool phase = e.hasPhase != 0;
  switch (kind) {
    case 0:
      return PrintfText("%i", e.rowNumber);
    case 1:
      return std::string(FieldText(e.dateText));
    case 2:
      return PrintfText("%f", e.jd);
    case 3:
      return Or(e.hasJdLtc, "%f", e.jdLtc, missing);
    case 4:
      // Must run before the value is printed. It is the one case that changes the entry, and later
      // calls find the stored result and skip the work.
      EnsureEntryHjd(e);
      return PrintfText("%f", e.hjd);
    case 5:
      return PrintfText("%f", e.totalExposure);
    case 6:
      return PrintfText("%f", e.deltaMinutes);
    case 7:
      return PrintfText("%f", e.elapsedMinutes);
    case 8:
      return PrintfText("%f", e.magMeasured);
    case 9:
      return Or(e.hasReducedMag, "%f", e.magReduced, missing);
    case 10:
      return PrintfText("%f", e.magError);
    case 11:
      return Or(e.obsRecord.has_value(), "%.1f", Snr(e), missing);
    case 12:
      return std::string(FieldText(e.bandText));
    case 13:
      return Or(e.hasDistances, "%f", e.distEarth, missing);
    case 14:
      return Or(e.hasDistances, "%f", e.distSun, missing);
    case 15:
      return Or(phase, "%.1f", e.phase, missing);
    case 16:
      return Or(e.hasAltitude, "%.1f", e.altitude, missing);
    case 17:
      return Or(e.hasAirmass, "%.3f", e.airmass, missing);
    case 18:
      return Or(e.hasPabl, "%.1f", e.pabl, missing);
    case 19:
      return Or(e.hasPabb, "%.1f", e.pabb, missing);
    case 20:
      return Or(phase, "%.2f", e.motionRate, missing);
    case 21:
      return Or(phase, "%.1f", e.motionPa, missing);
    case 22:
      return std::string(FieldText(e.raText));
    case 23:
      return std::string(FieldText(e.decText));
    default:
      return {};
  }
}

}  // namespace

MeasurementColumns DefaultMeasurementColumns() {
  MeasurementColumns columns;
  for (int k = 0; k < kMeasurementColumnCount; ++k) {
    columns[k].title = kDefaults[k].title;
    columns[k].visible = kDefaults[k].visible;
    // The spare width starts equal to the width, and position keeps its initial -1 until
    // AssignColumnPositions runs.
    columns[k].spareWidth = columns[k].width = kDefaults[k].width;
  }
  return columns;
}

int MeasurementColumnCommand(int kind) {
  return kind >= 0 && kind < kMeasurementColumnCount ? kDefaults[kind].command : 0;
}

int MeasurementColumnOfCommand(int command) {
  // Starts at 1 because "Num" carries command 0; a search from 0 would answer kind 0 for command 0
  // instead of -1.
  for (int k = 1; k < kMeasurementColumnCount; ++k)
    if (kDefaults[k].command == command) return k;
  return -1;
}

std::string MeasurementColumnsPath() {
  return DataFolderFile("/settings_col_info_photo_measurements.dat");
}

std::optional<MeasurementColumns> ReadMeasurementColumns(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes(kColumnsFileBytes);
  // A file shorter than 1928 bytes fails here, before any field is looked at. Bytes beyond that
  // length are not read and do not cause a refusal.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  if (Get<std::int32_t>(bytes, 0) != kMeasurementColumnsVersion ||
      Get<std::int32_t>(bytes, 4) != kMeasurementColumnCount)
    return std::nullopt;
  MeasurementColumns columns;
  for (int k = 0; k < kMeasurementColumnCount; ++k) {
    // Record layout: title at 0 to 63, the visible flag at 64, three unused bytes, then 32-bit
    // spare width, position and width at 68, 72 and 76. WriteMeasurementColumns must use the same
    // offsets.
    const std::size_t at = 8 + k * kMeasurementColumnBytes;
    const char* title = bytes.data() + at;
    // The length is bounded at 63, so a title field without a terminating zero cannot run on into
    // the flag.
    columns[k].title.assign(title, strnlen(title, 63));
    columns[k].visible = bytes[at + 64] != 0;
    columns[k].spareWidth = Get<std::int32_t>(bytes, at + 68);
    columns[k].position = Get<std::int32_t>(bytes, at + 72);
    columns[k].width = Get<std::int32_t>(bytes, at + 76);
  }
  return columns;
}

bool WriteMeasurementColumns(const std::string& path, const MeasurementColumns& columns) {
  // Starting from zeros terminates each title and gives the unused bytes a fixed value.
  std::vector<char> bytes(kColumnsFileBytes, 0);
  Put(bytes, 0, kMeasurementColumnsVersion);
  Put(bytes, 4, static_cast<std::int32_t>(kMeasurementColumnCount));
  for (int k = 0; k < kMeasurementColumnCount; ++k) {
    const std::size_t at = 8 + k * kMeasurementColumnBytes;
    // A longer title is cut to 63 bytes, which leaves byte 63 of the field zero.
    std::memcpy(bytes.data() + at, columns[k].title.data(),
                std::min<std::size_t>(63, columns[k].title.size()));
    bytes[at + 64] = columns[k].visible ? 1 : 0;
    Put(bytes, at + 68, columns[k].spareWidth);
    Put(bytes, at + 72, columns[k].position);
    Put(bytes, at + 76, columns[k].width);
  }
  // The write yields a true value on failure, hence the negation.
  return !WriteWholeFile(path, std::string_view(bytes.data(), bytes.size()), "not written");
}

int AssignColumnPositions(MeasurementColumns& columns) {
  int shown = 0;
  // Hidden columns use up no number, so the shown ones stay consecutive. With the defaults, kinds
  // 0 to 3 get 0 to 3, the hidden kind 4 gets -1 and kind 5 gets 4.
  for (MeasurementColumn& c : columns) c.position = c.visible ? shown++ : -1;
  return shown;
}

void EnsureEntryHjd(PhotoEntry& entry) {
  if (entry.hjd > 0) return;
  // Julian days begin at noon, so half a day is added to get a day number that changes at
  // midnight. For jd 2460323.62847 the sum is 2460324.12847: day number 2460324, which is
  // 2024-01-14, and hour trunc(0.12847 * 24) = 3.
  const double d = std::trunc(entry.jd + 0.5);
  int year = 0, month = 0, day = 0;
  GregorianOfDayNumber(static_cast<long long>(d), year, month, day);
  const double hour = std::trunc((entry.jd + 0.5 - d) * 24);
  const std::optional<SunPosition> sun = ComputeSunPosition(year, month, day, hour);
  // Without a Sun position hjd keeps its old value, and the next call tries again.
  if (!sun) return;
  // The Sun is of the date; the entry's position is J2000.
  const SkyPoint target = PrecessJ2000ToDate({entry.ra, entry.dec}, entry.jd);
  entry.hjd =
      HeliocentricJulianDate(entry.jd, target.ra, target.dec, sun->distance, sun->ra, sun->dec);
}

std::string MeasurementCellText(PhotoEntry& entry, int kind) {
  return KindText(entry, kind, "---");
}

int CompareMeasurementEntries(const PhotoEntry& a, const PhotoEntry& b, int kind) {
  if (kind == 12) {
    // The comparison is bounded by the field size, so a band that fills its field needs no
    // terminator. The result is then reduced to -1, 0 or 1, since strncmp promises only a sign.
    const int c = std::strncmp(a.bandText, b.bandText, sizeof a.bandText);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const double x = Key(a, kind), y = Key(b, kind);
  return x < y ? -1 : x == y ? 0 : 1;
}

std::string_view MeasurementCsvHeader() {
  // These 23 names stand in the order of kinds 1 to 23, which is the order MeasurementCsvLine
  // writes; "Num" is not exported. The wording differs from the column titles, so the header
  // cannot be built from them.
  return "DateObs,JD_Unc,JD_LTC,HJD,ExpTime(sec),DeltaTime(min),Elapsed(min),MagMeasured,"
         "MagNormalized,MagUnc,ObjSNR,MagBand,DistEarthAU,DistSunAU,Phase,Alt,Airmass,PABL,PABB,"
         "Speed,PA,RA,Dec";
}

std::string MeasurementCsvLine(PhotoEntry& entry) {
  // Kind 1 goes in first so that each later kind can bring its own leading comma. Hidden columns
  // are written too, as visibility is not consulted.
  std::string line = KindText(entry, 1, "na");
  for (int kind = 2; kind < kMeasurementColumnCount; ++kind)
    line += "," + KindText(entry, kind, "na");
  return line;
}

std::string MeasurementCsvPath(std::string path) {
  // The search is case-sensitive and stops at the first match. In "/d/run.csv.old" it is at 6, and
  // 6 + 4 = 10 is not the length 14, so the extension is added.
  const std::size_t at = path.find(".csv");
  if (at == std::string::npos || at + 4 != path.size()) path += ".csv";
  return path;
}
