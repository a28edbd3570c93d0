/*
 * Loads a star catalog from a VizieR reply: it runs the query, reads the stored file line by line
 * and adds the stars that fall on the frame. Each line goes through SplitRow and then one of the
 * two row parsers, whose VizierRow result steers the loop in LoadFromVizier. Ignored lines pass
 * silently, refused ones are counted and logged once, and a broken one fails the whole load. The
 * catalog is cleared at the start and again on a broken reply, so a failed load leaves no stars.
 */
#include "astrometry/vizier_rows.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <string>

#include "astrometry/catalog_star_on_frame.h"
#include "astrometry/vizier_query.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"

namespace {

constexpr int kUcac4Columns = 11;
constexpr int kGaiaColumns = 6;
constexpr std::size_t kMaxColumnChars = 255;
constexpr double kMasPerDegree = 3600000.0;

struct RowColumns {
  // Columns the line does not have stay 0; count tells them from columns that really hold 0.
  std::array<double, kUcac4Columns> value{};
  int count = 0;
  bool refused = false;  // a column after the first is not a number
};

// A column without blanks as a number: 0 for an empty one, none for text that is not a finite
// number end to end.
std::optional<double> ToNumber(std::string_view text) {
  // An empty column is normal in a catalog, for instance a missing band, and must not get the row
  // refused.
  if (text.empty()) return 0.0;
  // from_chars takes a minus but no plus, so the plus of a declination is removed here. A second
  // sign is refused, or "+-5" would read as -5.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12.5x". from_chars also accepts "inf" and "nan",
  // which the finite test keeps out of the coordinates.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The numbers of at most maxColumns tab-separated columns, blanks dropped; nothing for a line
// with more columns or a column longer than a column text may be. A first column that is not a
// number reads as 0: header lines carry text there.
std::optional<RowColumns> SplitRow(std::string_view line, int maxColumns) {
  line = line.substr(0, line.find_first_of("\r\n"));
  RowColumns row;
  for (;;) {
    const std::size_t tab = line.find('\t');
    const std::string_view column = line.substr(0, tab);
    // Tested before the column is stored, which keeps the index inside the array as long as
    // maxColumns is at most kUcac4Columns.
    if (row.count == maxColumns || column.size() > kMaxColumnChars) return std::nullopt;
    std::string text;
    for (char c : column)
      if (c != ' ') text += c;
    const std::optional<double> number = ToNumber(text);
    // Only noted here, so that the caller can first decide whether the line is a star row at all:
    // header lines are full of text.
    if (!number && row.count > 0) row.refused = true;
    row.value[static_cast<std::size_t>(row.count++)] = number.value_or(0.0);
    // The last column has no tab after it. An empty line therefore gives one column of value 0,
    // which is not a star row.
    if (tab == std::string_view::npos) return row;
    line.remove_prefix(tab + 1);
  }
}

// The first column is the distance from the centre; other lines carry text there.
bool IsStarRow(const RowColumns& row) {
  // Text and empty first columns read as 0, so the lower bound is what drops headers, comments and
  // blank lines.
  return row.value[0] >= 0.001 && row.value[0] <= 2000.0;
}

void Inform(const StarCatalog& catalog, std::string_view text) {
  if (catalog.status) catalog.status->ShowInfo(text);
}

enum class LineRead { kLine, kTooLong, kEnd };

// The next line without its line feed; kTooLong, with the rest of the line passed over, when it
// is longer than maxBytes.
LineRead NextLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  using Traits = std::istream::traits_type;
  line.clear();
  std::streambuf& buffer = *in.rdbuf();
  bool any = false, tooLong = false;
  for (int c = buffer.sbumpc(); c != Traits::eof(); c = buffer.sbumpc()) {
    any = true;
    if (c == '\n') break;
    // The line stops growing at maxBytes, however long the input is. A line of exactly maxBytes is
    // still kept, and a carriage return counts as one of its characters.
    if (line.size() < maxBytes)
      line += static_cast<char>(c);
    else
      tooLong = true;
  }
  // An empty line counts as a line, and so does a last one without a line feed. The end is
  // reported only when not one character was left.
  if (!any) return LineRead::kEnd;
  return tooLong ? LineRead::kTooLong : LineRead::kLine;
}

}  // namespace

VizierRow ParseVizierUcac4Row(StarCatalog& catalog, std::string_view line, double min, double max,
                              const WCSSolution& solution, int width, int height) {
  const std::optional<RowColumns> row = SplitRow(line, kUcac4Columns);
  // The order of these tests matters: a short header line has to be ignored before the column
  // count is checked, or it would fail the load as a broken row.
  if (!row || !IsStarRow(*row)) return VizierRow::kIgnored;
  if (row->count < kUcac4Columns) return VizierRow::kBroken;
  if (row->refused) return VizierRow::kRefused;
  const auto& c = row->value;
  const double fmag = c[3];
  // The limits apply to f.mag, whichever band the settings choose for the star.
  if (fmag < min || fmag > max) return VizierRow::kIgnored;
  double ra = c[1];
  const double dec = c[2];
  if (!CatalogStarOnFrame(solution, ra, dec, width, height)) return VizierRow::kIgnored;
  BandMagnitudes bands;
  bands.value[kSlotB] = c[4];
  bands.value[kSlotV] = c[5];
  bands.value[kSlotg] = c[6];
  bands.value[kSlotr] = c[7];
  bands.value[kSloti] = c[8];
  catalog.AddStarForBand(ra, dec, min, max, fmag, bands, catalog.settings.bandIndex, kCatalogUcac4)
      .flags |= kStarFromCatalog;
  return VizierRow::kAdded;
}

VizierRow ParseVizierGaiaRow(StarCatalog& catalog, std::string_view line, double years, double min,
                             double max, const WCSSolution& solution, int width, int height) {
  const std::optional<RowColumns> row = SplitRow(line, kGaiaColumns);
  if (!row || !IsStarRow(*row)) return VizierRow::kIgnored;
  if (row->count < kGaiaColumns) return VizierRow::kBroken;
  if (row->refused) return VizierRow::kRefused;
  const auto& c = row->value;
  const double g = c[3];
  if (g < min || g > max) return VizierRow::kIgnored;
  double ra = c[1] + c[4] * years / kMasPerDegree;
  // Moves the star from the catalog epoch before testing it against the frame. A proper motion of
  // 360 mas a year over 10 years shifts the declination by 0.001 degrees.
  const double dec = c[2] + c[5] * years / kMasPerDegree;
  if (!CatalogStarOnFrame(solution, ra, dec, width, height)) return VizierRow::kIgnored;
  BandMagnitudes bands;
  bands.value[kSlotG] = g;
  catalog.AddStarForBand(ra, dec, min, max, g, bands, 0, kCatalogGaiaDr2).flags |= kStarFromCatalog;
  return VizierRow::kAdded;
}

bool LoadFromVizier(StarCatalog& catalog, const CatalogQuery& query, const VizierLimits& limits) {
  catalog.Clear();
  const int index = catalog.settings.catalogIndex;
  if (index != kCatalogUcac4 && index != kCatalogGaiaDr2) return false;
  const ImgFrame* frame = query.frame;
  if (!frame) {
    Inform(catalog, "Unable to read Vizier data");
    return false;
  }
  // Degrees to whole arcminutes, fraction dropped: 0.5 gives 30.
  const auto radius = static_cast<int>(query.fieldSize * 60.0);
  // The query has already reported its own failure, so nothing more is shown here.
  if (!QueryVizier(catalog, GetVizierServerAddress(catalog.settings.vizierServer), query.ra,
                   query.dec, radius, limits.replyBytes))
    return false;
  std::ifstream reply(VizierResultsPath(), std::ios::binary);
  std::string line;
  // A results file that cannot be opened is handled like a broken one: the loop is skipped and the
  // message below is shown.
  bool broken = !reply;
  int skipped = 0;
  for (LineRead read = LineRead::kLine; !broken && read != LineRead::kEnd;) {
    read = NextLine(reply, line, limits.lineBytes);
    // Covers the end as well as an overlong line. The end adds nothing to the count, and the loop
    // condition then stops the reading.
    if (read != LineRead::kLine) {
      skipped += read == LineRead::kTooLong ? 1 : 0;
      continue;
    }
    const WCSSolution& solution = frame->plateSolution();
    const VizierRow row =
        index == kCatalogUcac4
            ? ParseVizierUcac4Row(catalog, line, query.minMagnitude, query.maxMagnitude, solution,
                                  frame->width(), frame->height())
            : ParseVizierGaiaRow(catalog, line, query.yearsSinceEpoch, query.minMagnitude,
                                 query.maxMagnitude, solution, frame->width(), frame->height());
    // One broken row ends the loop at once, since the rest of the reply can no longer be relied
    // on.
    broken = row == VizierRow::kBroken;
    skipped += row == VizierRow::kRefused ? 1 : 0;
  }
  if (broken || reply.bad()) {
    // Removes the stars added before the bad row, so that a partial catalog is never used.
    catalog.Clear();
    Inform(catalog, "Unable to read Vizier data");
    return false;
  }
  if (skipped > 0 && catalog.status)
    SendProgressLog(*catalog.status,
                    PrintfText("Vizier data: %i row(s) skipped (a value that is not a number, or a "
                               "line longer than %zu characters)",
                               skipped, limits.lineBytes));
  // Done once, after the last star is in, because the lists are made from the stars.
  catalog.RebuildLists();
  return true;
}
