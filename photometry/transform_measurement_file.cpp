/*
 * Turns measurements into comma-separated lines and back, and picks a star's magnitude by band
 * number. Writer and parser depend on the same field order, so a change to one needs the same
 * change in the other. zeroPoint and markDelete are not written; a parsed measurement starts with
 * zeroPoint 0.
 */
#include "photometry/transform_measurement_file.h"

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "photometry/band_table.h"

namespace {

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    // The last field has no comma after it, so npos is cut to the line length and the next step
    // ends the loop.
    const std::size_t next = std::min(line.find(',', at), line.size());
    // Empty fields are dropped, so a missing value moves the later ones left and lowers the count.
    if (next > at) fields.emplace_back(line.substr(at, next - at));
    at = next + 1;
  }
  return fields;
}

}  // namespace

std::string MeasurementFileText(std::span<const TransformMeasurement> measurements) {
  std::string text;
  for (const TransformMeasurement& m : measurements)
    text += PrintfText("%f,%i,%s,%f,%f,%f,%f,%f,%f,%f,%f\r\n", m.time, m.imageIndex,
                       BandNameFromIndex(m.band).c_str(), m.ra, m.dec, m.trueMag, m.instMag,
                       m.errTrue, m.errInst, m.snr, m.peak);
  return text;
}

std::vector<TransformMeasurement> ParseMeasurementFile(std::string_view text) {
  std::vector<TransformMeasurement> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // A longer line is parsed from its first 4095 characters only, while at still moves past all
    // of it.
    std::string_view line = text.substr(at, std::min<std::size_t>(end - at, 4095));
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 10 && f.size() != 11) continue;
    TransformMeasurement m;
    m.time = ReadLeadingDouble(f[0]);
    m.imageIndex = ReadLeadingInt(f[1]);
    m.band = BandIndexFromName(f[2]);
    m.ra = ReadLeadingDouble(f[3]), m.dec = ReadLeadingDouble(f[4]);
    m.trueMag = ReadLeadingDouble(f[5]), m.instMag = ReadLeadingDouble(f[6]);
    m.errTrue = ReadLeadingDouble(f[7]), m.errInst = ReadLeadingDouble(f[8]);
    m.snr = ReadLeadingDouble(f[9]);
    m.peak = f.size() == 11 ? ReadLeadingDouble(f[10]) : 4000.0;
    m.zeroPoint = 0.0;
    out.push_back(m);
  }
  return out;
}

StandardMagnitude StandardMagnitudeOf(const StandardStar& s, int band) {
  const double mags[] = {s.magU, s.magB, s.magV, s.magR, s.magI};
  const double errs[] = {s.errU, s.errB, s.errV, s.errR, s.errI};
  StandardMagnitude m;
  // Other bands keep the defaults, -99 for both numbers and band 0, and index no array.
  if (band < 0 || band > 9) return m;
  m.band = band;  // a Sloan band stays itself, not the Johnson band beside it
  if (band <= 4) {
    m.mag = mags[band], m.err = errs[band];
  } else {
    // Bands 5 to 9 use Sloan slots 0 to 4.
    m.mag = s.magSloan[band - 5], m.err = s.errSloan[band - 5];
  }
  return m;
}
