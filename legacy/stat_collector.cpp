/*
 * Turns a logged list of measured objects into two comparison files. ReadAstrometricaLog picks the
 * entries out of the log text, BuildStarGrid indexes the catalog by pixel, CompareWithCatalog adds
 * an own measurement and a star to the entries, and WriteComparisonFiles prints the result. The
 * grid stores indices into the star span, so CompareWithCatalog needs the same stars in the same
 * order as BuildStarGrid had. The settings and the marking positions are handled separately and
 * share no state with that chain.
 */
#include "legacy/stat_collector.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "imagemodel/wcs_solution.h"

namespace {

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  // Output beyond 1023 characters is cut, so long rows are joined from several calls.
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  // Without a line end find_first_of gives npos, and the minimum then keeps the whole line.
  line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The copy supplies the terminating zero that atof needs and a string_view lacks. Text that is not
// a number, such as a band letter, becomes 0.
double Number(std::string_view t) {
  return std::atof(std::string(t).c_str());
}

// Star minus measurement, with degrees turned into arcseconds: 0.001 degrees prints as 3.6. The
// signed pair comes first, then the absolute pair, then the larger of the two.
std::string Deltas(double starRa, double starDec, double ra, double dec) {
  const double dRa = (starRa - ra) * 3600, dDec = (starDec - dec) * 3600;
  return Printf("%f,%f,%f,%f,%f,", dRa, dDec, std::fabs(dRa), std::fabs(dDec),
                std::max(std::fabs(dRa), std::fabs(dDec)));
}

// The third value is the difference in percent of the logged one: 20 against 25 gives 25. A logged
// value of zero or less gives 0 and avoids the division.
std::string Triple(double logged, double own) {
  return Printf("%f,%f,%f,", logged, own,
                logged > 0 ? std::fabs(logged - own) / logged * 100 : 0.0);
}

}  // namespace

void LoadStatCollectorSettings(const std::string& folder, StatCollectorSettings& s) {
  if (const auto b = ReadWholeFile(folder + "/conf_stat_collector.dat", 1 << 16)) {
    ByteReader r(*b);
    // The size check covers the text field and four 4-byte integers, which is why the reads below
    // are dereferenced unchecked. With another first word or a short file, s keeps the values it
    // came with.
    if (r.Int32() == 0x20000 && r.remaining() >= 4096 + 16) {
      ReadTextField(r, 4096, s.coordinateFile);
      s.padX = *r.Int32();
      s.padY = *r.Int32();
      s.width = *r.Int32();
      s.height = *r.Int32();
    }
  }
  if (const auto b = ReadWholeFile(folder + "/conf_stat_coll_ast.dat", 1 << 16)) {
    ByteReader r(*b);
    if (r.Int32() == 0x1ffff && r.remaining() >= 4096) ReadTextField(r, 4096, s.logFile);
  }
}

void SaveStatCollectorPositions(const std::string& folder, const StatCollectorSettings& s) {
  ByteWriter w;
  w.Int32(0x20000);
  WriteTextField(w, s.coordinateFile, 4096);
  // The order must match the reads in LoadStatCollectorSettings.
  for (int v : {s.padX, s.padY, s.width, s.height}) w.Int32(v);
  (void)WriteWholeFile(folder + "/conf_stat_collector.dat",
                       std::span<const unsigned char>(w.bytes()), "");
}

void SaveStatCollectorLog(const std::string& folder, const StatCollectorSettings& s) {
  ByteWriter w;
  w.Int32(0x1ffff);
  WriteTextField(w, s.logFile, 4096);
  (void)WriteWholeFile(folder + "/conf_stat_coll_ast.dat",
                       std::span<const unsigned char>(w.bytes()), "");
}

std::vector<std::pair<int, int>> ParseStatCollectorPositions(std::string_view text) {
  std::vector<std::pair<int, int>> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    for (char c : text.substr(start, end - start))
      if (c != ' ' && c != '\t' && c != '\r') line += c;
    start = end + 1;
    const std::size_t last = line.rfind(',');
    if (last == std::string::npos) continue;
    // A comma at index 0 needs its own case: last - 1 would wrap round and rfind would find the
    // same comma again.
    const std::size_t before = last == 0 ? std::string::npos : line.rfind(',', last - 1);
    // For "1,2,3" the last comma is at 3 and the one before at 1, so the pair is 2 and 3. A
    // missing or unreadable number becomes 0.
    const std::size_t first = before == std::string::npos ? 0 : before + 1;
    out.emplace_back(std::atoi(line.substr(first, last - first).c_str()),
                     std::atoi(line.c_str() + last + 1));
  }
  return out;
}

std::optional<std::pair<int, int>> StatCollectorScreenPoint(const StatCollectorSettings& s, int x,
                                                            int y) {
  if (x < 0 || y < 0) return std::nullopt;
  const int X = s.padX + x, Y = s.padY + y;
  // Both limits are inclusive and apply after the pad is added: with pad 10 and width 1900, x =
  // 1890 is the last column accepted.
  if (X > s.width || Y > s.height) return std::nullopt;
  return std::make_pair(X, Y);
}

std::optional<AstrometricaMeasurement> ParseAstrometricaMeasurement(std::string_view line) {
  // A measurement line has exactly two leading spaces; a third one or a tab rejects it.
  if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || line[2] == ' ' || line[2] == '\t')
    return std::nullopt;
  const auto t = Tokens(line);
  if (t.size() != 14 && t.size() != 16) return std::nullopt;
  // With 16 fields one extra follows the RA and another the Dec, so the Dec fields shift by one
  // and all later ones by two. The magnitude is field 6 or 8, and the field after it is skipped.
  const std::size_t k = t.size() == 16 ? 1 : 0;
  double n[16];
  for (std::size_t i = 0; i < t.size(); ++i) n[i] = Number(t[i]);
  AstrometricaMeasurement m;
  const double h = n[0] >= 0 ? n[0] + n[1] / 60 + n[2] / 3600 : n[0] - n[1] / 60 - n[2] / 3600;
  // Adding 720 before the remainder lifts negative angles into range: -1 hour is -15 degrees and
  // becomes 345.
  m.ra = std::fmod(h / 24 * 360 + 720, 360);
  m.dec = std::fabs(n[3 + k]) + n[4 + k] / 60 + n[5 + k] / 3600;
  // The sign comes from the text because "-00" does not compare below zero: "-00 30 00" must give
  // -0.5.
  if (t[3 + k].starts_with('-')) m.dec = -m.dec;
  m.magnitude = n[6 + 2 * k];
  m.x = n[8 + 2 * k];
  m.y = n[9 + 2 * k];
  m.flux = n[10 + 2 * k];
  m.fwhm = n[11 + 2 * k];
  m.snr = n[12 + 2 * k];
  m.last = n[13 + 2 * k];
  return m;
}

std::vector<AstrometricaMeasurement> ReadAstrometricaLog(std::string_view text) {
  std::vector<AstrometricaMeasurement> out;
  bool next = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, std::min<std::size_t>(end - start, 4095));
    start = end + 1;
    if (next) {
      if (auto m = ParseAstrometricaMeasurement(line)) out.push_back(*m);
    }
    // Set after the line was tried as a measurement, so a marker line directly after another
    // marker still announces the line that follows it.
    next = line.find("added manually") != std::string_view::npos;
  }
  return out;
}

StarGrid BuildStarGrid(std::span<const CatalogStar> stars, const WCSSolution& wcs, int width,
                       int height) {
  StarGrid g{width, height, std::vector<int>(std::size_t(width) * std::size_t(height), -1)};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const PixelPosition p = wcs.SkyToPixel(stars[i].ra, stars[i].dec);
    // NaN would pass the range test below, as its comparisons are all false, and then be converted
    // to an index.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // The range is tested on doubles, before a huge value could overflow an integer. Truncation
    // goes toward zero, so -0.5 still lands in cell 0.
    const double fx = std::trunc(p.x), fy = std::trunc(p.y);
    if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
    int& cell = g.cells[std::size_t(fy) * width + std::size_t(fx)];
    // A smaller magnitude is brighter; on a tie the earlier star stays.
    if (cell < 0 || stars[std::size_t(cell)].magnitude > stars[i].magnitude) cell = int(i);
  }
  return g;
}

void CompareWithCatalog(std::vector<AstrometricaMeasurement>& entries,
                        std::span<const CatalogStar> stars, const StarGrid& grid,
                        const MeasureAt& measure) {
  for (AstrometricaMeasurement& e : entries) {
    const auto own = measure(e.x, e.y);
    if (!own) return;
    e.measured = true;
    e.own = *own;
    // The search centres on the own position, not the logged one, and covers 5 by 5 cells; those
    // beyond the image edge are skipped.
    const int cx = static_cast<int>(own->x), cy = static_cast<int>(own->y);
    int best = -1;
    for (int x = cx - 2; x <= cx + 2; ++x) {
      for (int y = cy - 2; y <= cy + 2; ++y) {
        if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) continue;
        const int cell = grid.cells[std::size_t(y) * grid.width + std::size_t(x)];
        if (cell >= 0 &&
            (best < 0 || stars[std::size_t(cell)].magnitude < stars[std::size_t(best)].magnitude))
          best = cell;
      }
    }
    if (best >= 0) e.star = stars[std::size_t(best)];
  }
}

bool WriteComparisonFiles(const std::string& folder,
                          std::span<const AstrometricaMeasurement> entries) {
  std::string stats, deltas;
  for (const AstrometricaMeasurement& e : entries) {
    stats += Printf("%f,%f,%f,%f,%f,%f,%f,%f,%f\r\n", e.ra, e.dec, e.magnitude, e.x, e.y, e.flux,
                    e.fwhm, e.snr, e.last);
    const OwnMeasurement& o = e.own;
    // A group is the logged line, then the own line and the star line where they exist, then a
    // blank line.
    if (e.measured)
      stats += Printf("%f,%f,%f,%f,%f,%f,%f,%f,%f,%f\r\n", o.ra, o.dec, o.magnitude, o.x, o.y,
                      o.flux, o.fwhm, o.extra[0], o.extra[1], o.extra[2]);
    if (e.star) stats += Printf("%f,%f,%f\r\n", e.star->ra, e.star->dec, e.star->magnitude);
    stats += "\r\n";
    if (!e.star) continue;
    // The header is added with the first row, so without any matched star the csv is written
    // empty.
    if (deltas.empty())
      deltas =
          "x,y,ra,de,ra,de,max_res,ra,de,ra,de,max_res,mag,delta_mag,delta_mag,snr,snr,"
          "err_snr,flux,flux,err_flux,fwhm,fwhm,err_fwhm,peak,skyavg,skystd,skyrms\r\n";
    const CatalogStar& s = *e.star;
    deltas += Printf("%f,%f,", e.x, e.y) + Deltas(s.ra, s.dec, e.ra, e.dec) +
              Deltas(s.ra, s.dec, o.ra, o.dec) +
              Printf("%f,%f,%f,", s.magnitude, std::fabs(s.magnitude - e.magnitude),
                     std::fabs(s.magnitude - o.magnitude)) +
              Triple(e.snr, o.snr) + Triple(e.flux, o.flux) + Triple(e.fwhm, o.fwhm) +
              Printf("%f,%f,%f,%f\r\n", o.peak, o.skyAverage, o.skyDeviation, o.skyRms);
  }
  // WriteWholeFile gives a true value on failure; the csv is not attempted if the first file
  // fails.
  if (WriteWholeFile(folder + "/test_zzz_zstats_ast.txt", stats, "x")) return false;
  return !WriteWholeFile(folder + "/test_zzz_zdeltas_ast.csv", deltas, "x");
}
