/*
 * Keeps bookmarked sky positions in a fixed-size binary record file and computes where they stand
 * in the sky. Loading and saving must agree on field order and padding, since records are read
 * purely by position. Stored coordinates stay J2000; RefreshFavoriteAltAz precesses temporary
 * copies and overwrites only the altitude and azimuth. Renaming and deleting act on the selected
 * flag, which is saved with each entry.
 */
#include "tools/location_favorites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <erfa.h>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/horizon_coordinates.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::int32_t kVersion = 0x20000;
// 8 for the time, 80 for the name, 32 for four doubles, 1 for the flag and 63 of padding make 184.
constexpr std::size_t kEntryBytes = 184;
constexpr std::size_t kNameBytes = 80;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kDegree = 0.017453292519943295;

// The J2000 place carried to the mean equator and equinox of the date.
void PrecessToDate(double jd, double& ra, double& dec) {
  double matrix[3][3], j2000[3], ofDate[3];
  // The matrix holds frame bias and precession but no nutation, so the result is a mean place.
  // eraAnp below brings the right ascension into 0 to 360 degrees.
  eraPmat06(jd, 0.0, matrix);
  eraS2c(ra * kDegree, dec * kDegree, j2000);
  eraRxp(matrix, j2000, ofDate);
  double a = 0, d = 0;
  eraC2s(ofDate, &a, &d);
  ra = eraAnp(a) / kDegree;
  dec = d / kDegree;
}

}  // namespace

std::vector<LocationFavorite> LoadLocationFavorites(const std::string& path) {
  std::vector<LocationFavorite> list;
  const auto bytes = ReadWholeFile(path, std::uint64_t{64} << 20);
  if (!bytes) return list;
  ByteReader r(*bytes);
  // A file too short for the version word also ends here, because an empty optional differs from
  // any value.
  if (r.Int32() != kVersion) return list;
  const auto count = r.Int32();
  if (!count || *count < 0) return list;
  // Requiring a whole record before each pass is what allows the reads below to be dereferenced
  // unchecked, and it stops a count larger than the file.
  for (std::int32_t i = 0; i < *count && r.remaining() >= kEntryBytes; ++i) {
    LocationFavorite f;
    f.added = *r.Int64();
    ReadTextField(r, kNameBytes, f.name);
    f.altitude = *r.Double();
    f.azimuth = *r.Double();
    f.ra = *r.Double();
    f.dec = *r.Double();
    f.selected = *r.Byte() != 0;
    r.Skip(63);
    list.push_back(std::move(f));
  }
  return list;
}

bool SaveLocationFavorites(const std::string& path, std::span<const LocationFavorite> list) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Int32(static_cast<std::int32_t>(list.size()));
  for (const LocationFavorite& f : list) {
    w.Int64(f.added);
    WriteTextField(w, f.name, kNameBytes);
    for (double d : {f.altitude, f.azimuth, f.ra, f.dec}) w.Double(d);
    w.Byte(f.selected ? 1 : 0);
    w.Zeros(63);
  }
  return !WriteWholeFile(path, std::span<const unsigned char>(w.bytes()), "x");
}

LocationFavorite NewLocationFavorite(std::size_t count, std::int64_t now, double ra, double dec) {
  char name[32];
  // The number follows the list size, not the highest name in use, so a name can come up again
  // after a deletion.
  std::snprintf(name, sizeof name, "Fav%04i", static_cast<int>(count + 1));
  LocationFavorite f;
  f.added = now;
  f.name = name;
  f.ra = ra;
  f.dec = dec;
  return f;
}

void RefreshFavoriteAltAz(std::vector<LocationFavorite>& list, std::int64_t now,
                          const std::optional<FavoriteSite>& site) {
  const double jd = static_cast<double>(now) / 86400.0 + kUnixEpochJd;
  for (LocationFavorite& f : list) {
    f.altitude = f.azimuth = 0;
    if (!site) continue;
    // PrecessToDate changes its arguments in place; working on copies keeps repeated refreshes
    // from precessing the stored position again and again.
    double ra = f.ra, dec = f.dec;
    PrecessToDate(jd, ra, dec);
    const HorizonPosition p = ComputeAltAzFromJD(jd, site->latitude, site->longitude, ra, dec);
    f.altitude = p.altitude;
    f.azimuth = p.azimuth;
  }
}

// The cut at 79 bytes leaves one of the 80 byte name field for a terminator.
void RenameSelectedFavorites(std::vector<LocationFavorite>& list, std::string_view name) {
  for (LocationFavorite& f : list)
    if (f.selected) f.name = std::string(name.substr(0, kNameBytes - 1));
}

void DeleteSelectedFavorites(std::vector<LocationFavorite>& list) {
  std::erase_if(list, [](const LocationFavorite& f) { return f.selected; });
}

std::string FavoriteRaText(double ra) {
  // Rounding to whole hundredths of a second before splitting prevents a seconds field of 60.00.
  // The second modulo handles rounding up to a full day: 359.99999999 becomes 8640000 hundredths,
  // then 0.
  const long long hundredths =
      std::llround(std::fmod(ra + 14400.0, 360.0) / 15.0 * 360000.0) % (24LL * 360000);
  char text[32];
  std::snprintf(text, sizeof text, "%02i %02i %02i.%02i", int(hundredths / 360000),
                int(hundredths / 6000 % 60), int(hundredths / 100 % 60), int(hundredths % 100));
  return text;
}

std::string FavoriteDecText(double dec) {
  const long long tenths = std::llround(std::fabs(dec) * 36000.0);
  char text[32];
  // The sign is taken from the value itself because the degrees may be zero: -0.5 gives 18000
  // tenths and prints as "-00 30 00.0".
  std::snprintf(text, sizeof text, "%c%02i %02i %02i.%i", dec < 0 ? '-' : '+', int(tenths / 36000),
                int(tenths / 600 % 60), int(tenths / 10 % 60), int(tenths % 10));
  return text;
}
