/*
 * Turns the plotter service's chart page and XML into catalog stars for a plate-solved image.
 * ParseAavsoTable cuts the XML into stars, keeps those on the image and has ParseAavsoBands fill
 * their magnitudes. ApplyAavsoTableToCatalog then merges them, taking the band index from
 * AavsoGenericBand as the main magnitude. Magnitudes sit at fixed indices, 0 U, 1 B, 2 V, 3 Rc and
 * 4 Ic, and 0 means that none was given.
 */
#include "lightcurves/aavso_star_table.h"

#include <cmath>
#include <cstring>

#include "astrometry/catalog_star_list.h"
#include "astrometry/pixel_matches_sky.h"
#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "lightcurves/aavso_chart.h"
#include "lightcurves/tag_text.h"
#include "photometry/band_table.h"

namespace {

constexpr std::int32_t kVersion = 0x20000;

std::string Magnitude(double v) {
  return v < 0.001 ? "---" : PrintfText("%.3f", v);
}

}  // namespace

std::vector<unsigned char> AavsoChartSettingsFileBytes(const AavsoChartSettings& s) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Double(s.magLimit);
  w.Int32(s.band);
  // These four bytes put fovLimit at offset 16 of the record, and the 48 zeros fill it to 72
  // bytes; the reader skips the same gap.
  w.Zeros(4);
  w.Double(s.fovLimit);
  w.Zeros(48);
  return w.Take();
}

AavsoChartSettings ReadAavsoChartSettings(std::span<const unsigned char> file) {
  AavsoChartSettings s;
  ByteReader r(file);
  const auto version = r.Int32();
  // The size is checked after the version word is consumed, so it covers the record alone and the
  // reads below can be dereferenced.
  if (!version || *version != kVersion || r.remaining() < kAavsoChartSettingsBytes) return s;
  s.magLimit = *r.Double();
  s.band = *r.Int32();
  r.Skip(4);
  s.fovLimit = *r.Double();
  // A limit of 0 would make ChartPagePath ask for a field of 0, so it is read as 180.
  if (s.fovLimit == 0.0) s.fovLimit = 180.0;
  return s;
}

std::string ChartPagePath(double ra, double dec, double fieldArcmin, const AavsoChartSettings& s) {
  return PrintfText(
      "/vsp/photometry/?ra=%f&dec=%f&scale=C&orientation=ccd&type=chart&fov=%.1f&maglimit=%.1f&"
      "resolution=150&north=up&east=left",
      ra, dec, std::min(s.fovLimit, 4.0 * fieldArcmin), s.magLimit);
}

ChartIdFound ParseChartIdPage(std::string_view page) {
  const auto id = ValueBetween(page, "Report this sequence as <strong>", "</strong>");
  if (!id) return {};
  // An id that may not go into a path still counts as found, but comes back empty.
  return {true, IsSafeChartId(id->value) ? std::string(id->value) : std::string()};
}

void ParseAavsoBands(std::string_view bands, AavsoTableStar& star) {
  std::size_t at = 0;
  while (true) {
    const auto band = ValueBetween(bands, "<band>", "</band>", at);
    if (!band) return;
    const auto mag = ValueBetween(bands, "<mag>", "</mag>", band->afterClose);
    if (!mag) return;
    const auto err = ValueBetween(bands, "<error>", "</error>", mag->afterClose);
    if (!err) return;
    const int index = BandIndexFromName(band->value.substr(0, 111));
    // Names without an index are skipped, and the range protects the 20-element arrays. Names that
    // share an index overwrite each other, the last one winning.
    if (index >= 0 && index < 20) {
      star.mag[index] = ReadLeadingDouble(mag->value.substr(0, 111));
      star.err[index] = ReadLeadingDouble(err->value.substr(0, 111));
    }
    at = err->afterClose;
  }
}

AavsoTable ParseAavsoTable(std::string_view xml, const WCSSolution& solution, int width,
                           int height) {
  AavsoTable table;
  std::size_t at = 0;
  while (true) {
    const auto auid = ValueBetween(xml, "<auid>", "</auid>", at);
    if (!auid) break;
    const auto ra = ValueBetween(xml, "<ra>", "</ra>", auid->afterClose);
    if (!ra) break;
    const auto dec = ValueBetween(xml, "<dec>", "</dec>", ra->afterClose);
    if (!dec) break;
    const auto label = ValueBetween(xml, "<label>", "</label>", dec->afterClose);
    if (!label) break;
    const auto bands = ValueBetween(xml, "<bands>", "</bands>", label->afterClose);
    if (!bands) break;
    at = bands->afterClose;
    ++table.returned;
    const RaDec sky = ParseRaDecText(ra->value.substr(0, 55), dec->value.substr(0, 55));
    const PixelPosition p = solution.SkyToPixel(sky.ra, sky.dec);
    // The cast cuts toward zero, so x = -0.3 gives 0 and is inside. At the far edge of a 200 pixel
    // image 199.4 is inside and 199.5 is not.
    const int ix = static_cast<int>(p.x + 0.5), iy = static_cast<int>(p.y + 0.5);
    if (ix < 0 || iy < 0 || ix >= width || iy >= height ||
        !PixelMatchesSky(solution, sky.ra, sky.dec, p.x, p.y)) {
      ++table.outside;
      continue;
    }
    AavsoTableStar star;
    star.auid = Cut(auid->value, 29);
    star.label = Cut(label->value, 33);
    star.ra = sky.ra, star.dec = sky.dec;
    ParseAavsoBands(bands->value.substr(0, 16383), star);
    table.stars.push_back(std::move(star));
  }
  return table;
}

// The settings number the bands one higher than the magnitude indices, 1 U to index 0 and 4 R to
// index 3. catalogCode matters only for band 0, and whatever is not listed ends at V.
int AavsoGenericBand(const AavsoChartSettings& s, int catalogCode) {
  switch (s.band) {
    case 0:
      if (catalogCode == 101) return 1;
      if (catalogCode == 103) return 3;
      if (catalogCode == 104) return 4;
      if (catalogCode == 113) return 0;
      return 2;
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 3;
    case 5:
      return 4;
    default:
      return 2;
  }
}

void ApplyAavsoTableToCatalog(StarCatalog& catalog, std::span<const AavsoTableStar> table,
                              int genericBand, double pixelScale) {
  // An empty table leaves 1e30, so no star counts as near. At 2 arc seconds a pixel a star 20 away
  // is at 10 pixels and goes; without a usable scale the limit of 11 is in arc seconds.
  const auto nearest = [&](const CatalogStar& c) {
    double best = 1e30;
    for (const AavsoTableStar& t : table)
      best = std::min(best, AngularSeparationArcsec(c.ra, c.dec, t.ra, t.dec));
    return pixelScale > 0.001 ? best / pixelScale : best;
  };
  catalog.stars.remove_if(
      [&](const CatalogStar& c) { return (c.flags & kStarChart) || nearest(c) <= 11.0; });
  for (CatalogStar& c : catalog.stars)
    c.flags &= static_cast<std::uint16_t>(~kStarInMagnitudeLimits);
  // The list holds pointers into catalog.stars, so it is emptied after the removal and rebuilt at
  // the end, once the new stars are in.
  catalog.photometryStars.clear();
  const auto kind = static_cast<std::int16_t>(catalog.settings.catalogIndex);
  for (const AavsoTableStar& t : table) {
    BandMagnitudes bands;
    // Index 5 is passed over, so from there on the slots are shifted by one: value[5] takes
    // mag[6].
    const int from[] = {0, 1, 2, 3, 4, 6, 7, 8, 9};
    for (int k = 0; k < 9; ++k) bands.value[k] = t.mag[from[k]];
    const bool bv = t.mag[1] > 0 && t.mag[2] > 0;
    catalog.AddStar(t.auid, t.label, t.ra, t.dec, t.mag[genericBand], bands, kind,
                    bv ? 0x47 : 0x43);
  }
  FilterCatalogStarsByFlags(catalog.stars, catalog.photometryStars, kStarInMagnitudeLimits);
}

std::vector<std::string> AavsoTableRow(int number, const AavsoTableStar& s) {
  const double hours = std::fmod(s.ra + 14400.0, 360.0) / 15.0;
  // Rounding once to hundredths of a second before splitting lets 59.999 s carry into the minutes
  // instead of printing 60.00. For 150 degrees, 10 h gives 3600000 and "10 00 00.00".
  const long long centis = std::llround(hours * 360000.0);
  const std::string ra =
      PrintfText("%02i %02i %02i.%02i", static_cast<int>(centis / 360000),
                 static_cast<int>(centis / 6000 % 60), static_cast<int>(centis / 100 % 60),
                 static_cast<int>(centis % 100));
  const long long tenths = std::llround(std::fabs(s.dec) * 36000.0);
  const std::string dec =
      PrintfText("%c%02i %02i %02i.%i", s.dec < 0 ? '-' : '+', static_cast<int>(tenths / 36000),
                 static_cast<int>(tenths / 600 % 60), static_cast<int>(tenths / 10 % 60),
                 static_cast<int>(tenths % 10));
  const bool bv = s.mag[1] >= 1e-4 && s.mag[2] >= 1e-4;
  return {PrintfText("%i", number),
          s.auid,
          ra,
          dec,
          s.label,
          bv ? PrintfText("%.3f", s.mag[1] - s.mag[2]) : "---",
          Magnitude(s.mag[0]),
          Magnitude(s.mag[1]),
          Magnitude(s.mag[2]),
          Magnitude(s.mag[3]),
          Magnitude(s.mag[4])};
}
