/*
 * Turns the lines of an observation file into records, counts and chart requests.
 * ParseObservationLine sends '#' lines to the header parser and splits the others into 15 fields;
 * the targets in ObservationPass may be null, which switches off that output. Reference magnitudes
 * from a '#' line name no chart or star, so they wait in the header values until an accepted
 * record supplies both. The delimiter must be set in the pass before a data line can be accepted.
 */
#include "lightcurves/transform_observation.h"

#include <fstream>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "lightcurves/tag_text.h"
#include "photometry/band_table.h"

namespace {

constexpr std::size_t kFieldMax = 1023;

// Adjacent delimiters yield no empty field, so "a,,b" gives two fields and a line with a blank
// column falls short of the 15 that ParseObservationLine requires.
std::vector<std::string> SplitFields(std::string_view line, char delimiter) {
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at <= line.size()) {
    std::size_t next = line.find(delimiter, at);
    if (next == std::string_view::npos) next = line.size();
    if (next > at) fields.push_back(Cut(line.substr(at, next - at), kFieldMax));
    at = next + 1;
  }
  // Restores an empty last column, the notes, when 14 fields precede the final delimiter. With 15
  // fields already there, a closing delimiter adds nothing.
  if (!line.empty() && line.back() == delimiter && fields.size() == 14) fields.emplace_back();
  return fields;
}

// Needs 15 fields in f. The reset first clears what an earlier line left in r, including the
// transformed magnitude and its flag.
void FillRecord(const std::vector<std::string>& f, std::int32_t band, std::string_view line,
                TransformObservation& r) {
  r = TransformObservation{};
  r.line = std::string(line);
  r.starName = f[0];
  r.date = ReadLeadingDouble(f[1]);
  r.magnitude = ReadLeadingDouble(f[2]);
  r.magnitudeError = ReadLeadingDouble(f[3]);
  r.band = band;
  r.measurementType = f[6];
  r.comparisonName = f[7];
  // A comparison magnitude of "na" is taken from CMAGINS in the notes, or is 0.0 when that is
  // absent.
  r.comparisonInstMag = EqualsNoCase(f[8], "na") ? GetNotesValue(f[14], "CMAGINS").value_or(0.0)
                                                 : ReadLeadingDouble(f[8]);
  r.checkName = f[9];
  r.checkMagnitude = ReadLeadingDouble(f[10]);
  r.airmass = ReadLeadingDouble(f[11]);
  r.group = f[12];
  // Cut to the same 63 characters as the identifiers put in chartIds, so both name the same chart.
  r.chart = Cut(f[13], 63);
  r.notes = f[14];
}

// Called with a non-null pass.header and a filled record. Clearing a flag makes its reference
// apply to one record only, until another '#' line sets it again; without a chart map the flags
// stay set.
void ApplyPendingReferences(ObservationPass& pass, const TransformObservation& r) {
  ObservationHeaderValues& h = *pass.header;
  if (!pass.charts) return;
  if (h.compRefPending) {
    h.compRefPending = false;
    SetHeaderReferenceMagnitude(r.chart, r.comparisonName, r.band, h.compRefMag, h.compRefErr,
                                *pass.charts);
  }
  if (h.checkRefPending) {
    h.checkRefPending = false;
    SetHeaderReferenceMagnitude(r.chart, r.checkName, r.band, h.checkRefMag, h.checkRefErr,
                                *pass.charts);
  }
}

// Breaks a '#' line at blanks, commas and equals signs, so "#vicolor 0.9" and "#vicolor=0.9" give
// the same two tokens. Runs of separators give no empty token.
std::vector<std::string> HeaderTokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : line) {
    if (c == '\r' || c == '\n') break;
    if (c == '#') continue;
    if (c == ' ' || c == ',' || c == '=') {
      if (!token.empty()) tokens.push_back(token), token.clear();
      continue;
    }
    if (token.size() < 4095) token.push_back(c);
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

double Token(const std::vector<std::string>& t, std::size_t k) {
  return k < t.size() ? ReadLeadingDouble(t[k]) : 0.0;
}

}  // namespace

bool ParseObservationLine(std::string_view line, ObservationPass& pass) {
  if (!line.empty() && line[0] == '#') {
    if (pass.header) ParseObservationHeaderLine(line, *pass.header);
    return false;
  }
  if (pass.delimiter.empty()) return false;
  const std::vector<std::string> f = SplitFields(line, pass.delimiter[0]);
  if (f.size() != 15) return false;
  // Tested before the filter, so a line already transformed is counted even if its band is
  // unknown.
  if (EqualsNoCase(f[5], "yes")) {
    if (pass.counts) ++pass.counts->transformed;
    return false;
  }
  const std::int32_t band = BandIndexFromName(f[4]);
  if (band < 0) {
    if (pass.log) pass.log(PrintfText("Unsupported filter: [%s]", f[4].c_str()));
    return false;
  }
  // The record must be filled first, because the pending references take their chart, star names
  // and band from it.
  if (pass.record) {
    FillRecord(f, band, line, *pass.record);
    if (pass.header) ApplyPendingReferences(pass, *pass.record);
  }
  const auto cmagins = GetNotesValue(f[14], "CMAGINS");
  // A line with its own CMAGINS value does not ask for its chart.
  if (!cmagins && pass.chartIds) pass.chartIds->insert(Cut(f[13], 63));
  if (pass.counts) ++pass.counts->toTransform;
  return true;
}

void ParseObservationHeaderLine(std::string_view line, ObservationHeaderValues& h) {
  const std::vector<std::string> t = HeaderTokens(line);
  if (t.size() < 2) return;
  const std::string& key = t[0];
  if (EqualsNoCase(key, "BVCOLOR")) h.bvColor = Token(t, 1), h.bvError = Token(t, 2);
  if (EqualsNoCase(key, "BVCOLOR")) h.bvPresent = true;
  if (EqualsNoCase(key, "VICOLOR")) h.viColor = Token(t, 1), h.viError = Token(t, 2);
  if (EqualsNoCase(key, "VICOLOR")) h.viPresent = true;
  if (EqualsNoCase(key, "VRCOLOR")) h.vrColor = Token(t, 1), h.vrError = Token(t, 2);
  if (EqualsNoCase(key, "VRCOLOR")) h.vrPresent = true;
  if (EqualsNoCase(key, "CREFMAG")) {
    h.compRefMag = Token(t, 1), h.compRefErr = Token(t, 2), h.compRefPending = true;
    // The key is token 0, so a third number means that the line also carries the check star:
    // "#CREFMAG=12.40,0.02,13.10,0.03" sets the comparison to 12.40 and 0.02, the check to 13.10
    // and 0.03.
    if (t.size() > 3) h.checkRefMag = Token(t, 3), h.checkRefErr = Token(t, 4);
    if (t.size() > 3) h.checkRefPending = true;
  }
  if (EqualsNoCase(key, "KREFMAG"))
    h.checkRefMag = Token(t, 1), h.checkRefErr = Token(t, 2), h.checkRefPending = true;
}

void SetHeaderReferenceMagnitude(const std::string& chartId, const std::string& starName,
                                 std::int32_t band, double magnitude, double error,
                                 ChartMap& charts) {
  // The band indexes the magnitude arrays below, so it has to be within the slots.
  if (band < 0 || static_cast<std::size_t>(band) >= kChartSlots) return;
  ChartRecord& chart = ChartOf(charts, chartId);
  const std::string label = Cut(starName, 33);
  auto found = chart.byLabel.find(label);
  if (found == chart.byLabel.end()) {
    auto star = std::make_unique<ChartStar>();
    star->label = label;
    // The map holds a plain pointer and labelOnly owns the star. The pointer is taken before the
    // move, which empties the unique_ptr but leaves the star at its address.
    found = chart.byLabel.emplace(label, star.get()).first;
    chart.labelOnly.push_back(std::move(star));
  }
  found->second->mag[band] = magnitude;
  found->second->err[band] = error;
}

std::optional<double> GetNotesValue(std::string_view notes, std::string_view key) {
  const std::size_t at = FindNoCase(notes, key);
  if (at == std::string_view::npos) return std::nullopt;
  // Steps over the key and one separator. In "|CMAGINS=-7.1|VMAG=3" the key is at 1 and has 7
  // characters, so the value runs from 9 to the '|' at 13.
  const std::size_t start = at + key.size() + 1;
  if (start > notes.size()) return std::nullopt;
  const std::size_t end = notes.find('|', start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view value = notes.substr(start, end - start);
  if (value.empty() || value.size() > kFieldMax) return std::nullopt;
  return ReadLeadingDouble(value);
}

std::optional<std::string> DelimiterOfLine(std::string_view line) {
  constexpr std::string_view kKey = "#DELIM=";
  const std::size_t at = FindNoCase(line, kKey);
  // A line that ends right after the '=' sets no delimiter.
  if (at == std::string_view::npos || at + kKey.size() >= line.size()) return std::nullopt;
  const std::string_view rest = line.substr(at + kKey.size());
  if (EqualsNoCase(rest, "tab")) return std::string("\t");
  if (EqualsNoCase(rest, "comma")) return std::string(",");
  return Cut(rest, 63);
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // getline drops the "\n"; a piece is at most 4095 characters.
    for (std::size_t at = 0; at < line.size() || at == 0; at += 4095) {
      // A line of 5000 characters becomes pieces of 4095 and 905. An empty line still passes
      // through the loop once, so it is kept as an empty entry.
      std::string piece = line.substr(at, 4095);
      const bool last = at + 4095 >= line.size();
      // Tested on the last piece only, since a '\r' at an earlier cut is part of the text.
      if (last && !piece.empty() && piece.back() == '\r') piece.pop_back();
      lines.push_back(std::move(piece));
      if (line.empty()) break;
    }
  }
  return lines;
}
