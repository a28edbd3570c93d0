/*
 * Turns orbit records into what a list window and two kinds of CSV show, and keeps the window's
 * settings in a small file. Saving writes a version word followed by the raw bytes of the settings
 * struct, and loading accepts them only behind that same word. The row builders share the text
 * functions for magnitude, distance and sky position, so list and files round alike. Column
 * numbers are positions in kKnownListColumnTable, and the row texts and the comparison must keep
 * to that order.
 */
#include "orbits/known_objects_view_settings.h"

#include <cmath>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

int Sign(double d) {
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Compares bytes as unsigned values, so "\xe9" sorts after all ASCII letters whatever the
// signedness of char.
int CompareBytes(const std::string& a, const std::string& b) {
  const int c = std::strcmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The shorter way round the circle to 0: 350 gives min(350, 10) = 10 and 10 gives min(10, 350) =
// 10, so the two tie.
double DistanceFromZero(double pa) {
  return std::min(std::fmod(pa + 360.0, 360.0), std::fmod(360.0 - pa, 360.0));
}

double SortValue(const OrbitRecord& r, int column, bool plainPaSort) {
  switch (column) {
    case 0:
      // The flag bits above the mask must go, or a toggled or filtered record would sort after all
      // the others.
      return r.displayFlags & kKnownListIndexMask;
    case 1:
      return r.computedSpeed;
    case 2:
      return plainPaSort ? r.computedAngle : DistanceFromZero(r.computedAngle);
    case 3:
      return r.computedMagnitude;
    case 4:
      return r.computedDistance;
    case 7:
      return r.pixelX;
    case 8:
      return r.pixelY;
    case 9:
      return r.computedRa;
    case 10:
      return r.computedDec;
    // The text columns 5 and 6 don't get here, because CompareKnownObjects handles them first.
    default:
      return 0.0;
  }
}

}  // namespace

const std::array<KnownListColumn, kKnownListColumns> kKnownListColumnTable = {{{"Item", 50},
                                                                               {"Speed", 80},
                                                                               {"PA", 50},
                                                                               {"Mag", 50},
                                                                               {"Dist(AU)", 70},
                                                                               {"Number", 70},
                                                                               {"Name", 130},
                                                                               {"X", 50},
                                                                               {"Y", 50},
                                                                               {"RA", 80},
                                                                               {"DE", 90}}};

std::vector<unsigned char> EncodeKnownObjectsViewFile(const KnownObjectsViewSettings& settings) {
  ByteWriter w;
  w.Int32(kKnownObjectsViewVersion);
  // The struct goes out byte for byte, so moving or resizing a member changes the file format.
  w.Bytes({reinterpret_cast<const unsigned char*>(&settings), sizeof settings});
  return w.Take();
}

bool DecodeKnownObjectsViewFile(std::span<const unsigned char> bytes,
                                KnownObjectsViewSettings& settings) {
  ByteReader r(bytes);
  if (r.Int32() != kKnownObjectsViewVersion || r.remaining() < sizeof settings) return false;
  // Copies from behind the 4-byte version word, and only after both checks, so a refused file
  // leaves the settings as they were.
  std::memcpy(&settings, bytes.data() + 4, sizeof settings);
  return true;
}

bool LoadKnownObjectsViewSettings(KnownObjectsViewSettings& settings) {
  const auto bytes =
      ReadFileHead(DataFolderFile(kKnownObjectsViewFile), 4 + sizeof(KnownObjectsViewSettings));
  return bytes && DecodeKnownObjectsViewFile(*bytes, settings);
}

bool SaveKnownObjectsViewSettings(const KnownObjectsViewSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kKnownObjectsViewFile),
                         EncodeKnownObjectsViewFile(settings));
}

std::string KnownObjectRaText(double ra) {
  // Adding 40 full turns lifts negative angles before fmod: -15 becomes 14385, then 345, which is
  // 23 h.
  const double wrapped = std::fmod(ra + 14400.0, 360.0);
  // Rounds once, to hundredths of a second, before splitting, so no field can show 60. 359.99999
  // rounds to 8640000, which is 24 h, and the % 24 turns it into 00 00 00.00.
  const auto r = static_cast<long long>(wrapped / 15.0 * 3600.0 * 100.0 + 0.5);
  return PrintfText("%02i %02i %02i.%02i", static_cast<int>(r / 360000 % 24),
                    static_cast<int>(r / 6000 % 60), static_cast<int>(r / 100 % 60),
                    static_cast<int>(r % 100));
}

std::string KnownObjectDecText(double dec) {
  // Works on tenths of an arcsecond without the sign: 12.3456 gives 444442, split into 12 20 44.2.
  // The sign is taken from dec itself, as -0.5 has 0 whole degrees and would lose it.
  const auto d = static_cast<long long>(std::fabs(dec) * 36000.0 + 0.5);
  return PrintfText("%s%02i %02i %02i.%i", dec >= 0 ? "+" : "-", static_cast<int>(d / 36000),
                    static_cast<int>(d / 600 % 60), static_cast<int>(d / 10 % 60),
                    static_cast<int>(d % 10));
}

std::string KnownObjectMagnitudeText(double magnitude) {
  return magnitude > 100.0 ? "---" : PrintfText("%.1f", magnitude);
}

std::string KnownObjectDistanceText(double distance) {
  return distance == 0.0 ? "---" : PrintfText("%.3f", distance);
}

std::array<std::string, kKnownListColumns> KnownObjectRowTexts(const OrbitRecord& r, int item) {
  return {PrintfText("%i", item),
          PrintfText("%f", r.computedSpeed),
          PrintfText("%.2f", r.computedAngle),
          KnownObjectMagnitudeText(r.computedMagnitude),
          KnownObjectDistanceText(r.computedDistance),
          r.numberText,
          r.name,
          PrintfText("%i", static_cast<int>(r.pixelX)),
          PrintfText("%i", static_cast<int>(r.pixelY)),
          KnownObjectRaText(r.computedRa),
          KnownObjectDecText(r.computedDec)};
}

std::string KnownObjectRequestedCsvRow(const OrbitRecord& r, int item) {
  return PrintfText("%i,%f,%.2f,%s,%s,%s,%s,%i,%i,%s,%s\r\n", item, r.computedSpeed,
                    r.computedAngle, KnownObjectMagnitudeText(r.computedMagnitude).c_str(),
                    KnownObjectDistanceText(r.computedDistance).c_str(), r.numberText.c_str(),
                    r.name.c_str(), static_cast<int>(r.pixelX), static_cast<int>(r.pixelY),
                    KnownObjectRaText(r.computedRa).c_str(),
                    KnownObjectDecText(r.computedDec).c_str());
}

std::string KnownObjectExportCsvRow(const OrbitRecord& r) {
  std::string line = PrintfText("%f,%.2f,", r.computedSpeed, r.computedAngle);
  // An absent value still writes its comma, which keeps the later fields under their headings.
  line += r.computedMagnitude > 100.0 ? "," : PrintfText("%.1f,", r.computedMagnitude);
  line += r.computedDistance == 0.0 ? "," : PrintfText("%.3f,", r.computedDistance);
  line += PrintfText("\"%s\",\"%s\",", r.numberText.c_str(), r.name.c_str());
  line += PrintfText("%i,%i,", static_cast<int>(r.pixelX), static_cast<int>(r.pixelY));
  return line + KnownObjectRaText(r.computedRa) + "," + KnownObjectDecText(r.computedDec) + "\r\n";
}

int CompareKnownObjects(const OrbitRecord* a, const OrbitRecord* b, int column, bool plainPaSort) {
  // Two nulls compare equal, which a sort needs for a consistent order.
  if (!a || !b) return a ? -1 : (b ? 1 : 0);
  if (column == 5) return CompareBytes(a->numberText, b->numberText);
  if (column == 6) return CompareBytes(a->name, b->name);
  // Takes the sign rather than casting the difference to int, which would turn 0.5 - 0.25 into 0
  // and make the speeds equal.
  return Sign(SortValue(*a, column, plainPaSort) - SortValue(*b, column, plainPaSort));
}

void MarkFilteredKnownObjects(std::span<OrbitRecord> records, const KnownObjectFilter* filter) {
  for (OrbitRecord& r : records) {
    // Cleared before the test so that a record which passes now loses an older mark; the other
    // bits stay.
    r.displayFlags &= ~kKnownFilteredOut;
    if (filter && IsFilteredOut(*filter, r)) r.displayFlags |= kKnownFilteredOut;
  }
}
