/*
 * Writes photometry sets as text in the AAVSO extended format and stores the export settings as a
 * fixed binary layout. AavsoExtendedText writes the header, settles filter and chart once per set
 * and calls AavsoExtendedRecord for each entry. That record derives a zero point from the entry's
 * flux and uses it to move between instrumental and calibrated magnitudes for target, comparison
 * and check stars. AavsoExportRefusal is not called on this path, so a caller has to ask it
 * beforehand.
 */
#include "lightcurves/aavso_export.h"

#include <cmath>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/horizon_coordinates.h"
#include "foundation/precession.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/sun_position.h"

namespace {

constexpr std::int32_t kVersion = 0x20003, kOldVersion = 0x20001;
constexpr std::uint16_t kCheckStarFlag = 0x80;
constexpr double kDegree = 0.017453292519943295;

// A field that would reach past the end reads as empty. strnlen stops at the first zero byte or at
// the field size, so a completely filled field needs no terminator.
std::string Text(std::span<const unsigned char> b, std::size_t offset, std::size_t size) {
  if (offset + size > b.size()) return {};
  const char* start = reinterpret_cast<const char*>(b.data() + offset);
  return std::string(start, strnlen(start, size));
}
template <class T>
T Value(std::span<const unsigned char> b, std::size_t offset) {
  T v{};
  // memcpy because an offset in the file need not be aligned for T. Out of range leaves zero,
  // which is how a file under 4 bytes gets version 0 and so matches no known layout.
  if (offset + sizeof v <= b.size()) std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

std::string Fixed(double v) {
  return PrintfText("%.3f", v);
}

// A field text without the delimiter or line breaks: a comma becomes a semicolon and each run of
// line breaks one blank.
std::string DelimiterFree(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c == ',' ? ';' : c;
      continue;
    }
    // One blank stands for the whole run; the loop below steps over the rest of it. For example,
    // a,b followed by two line breaks and c becomes a;b c.
    out += ' ';
    while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
  }
  return out;
}

std::string MetadataText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

// Sums the catalog magnitudes of one kind of star for a mean. The name, ra and dec are overwritten
// by each star, so they describe the last one added.
struct StarTotals {
  double sum = 0.0;
  int count = 0;
  std::string name = "na", ra, dec;
};

std::string PositionName(const CompStarEntry& star) {
  const RaDecFields f = FormatRaDecFields(star.ra, star.dec);
  // Cuts the fraction off without rounding: 59.97 gives 59, so the seconds can't become 60.
  const auto whole = [](const std::string& t) { return t.substr(0, t.find('.')); };
  return f.hours + f.minutes + whole(f.seconds) + f.degrees + f.arcminutes + whole(f.arcseconds);
}

}  // namespace

// The order and padding here are the file format, and ReadAavsoExportSettings reads by fixed
// offsets. After the 4-byte version, three texts of 256 and one of 2048 end at 2816, the flag and
// its 7 zeros at 2824, and the four doubles at 2856. A change of any size needs a new version and
// its own branch in the reader.
std::vector<unsigned char> AavsoExportSettingsFileBytes(const AavsoExportSettings& s) {
  ByteWriter w;
  w.Int32(kVersion);
  WriteTextField(w, s.obsCode, 256);
  WriteTextField(w, s.starId, 256);
  WriteTextField(w, s.chartId, 256);
  WriteTextField(w, s.customNotes, 2048);
  w.Byte(s.includeAirmass), w.Zeros(7);
  w.Double(s.longitude), w.Double(s.latitude), w.Double(s.ra), w.Double(s.dec);
  w.Byte(s.north), w.Byte(s.east);
  WriteTextField(w, s.filter.substr(0, 255), 550);
  w.Int32(s.dateKind), w.Int32(s.filterMode), w.Zeros(8);
  w.Byte(s.chartOverride), w.Byte(s.addNotes), w.Byte(s.encodeNotes), w.Byte(s.encodeFields);
  w.Zeros(4);
  return w.Take();
}

AavsoExportSettings ReadAavsoExportSettings(std::span<const unsigned char> file) {
  AavsoExportSettings s;
  const auto version = Value<std::int32_t>(file, 0);
  const auto b = file.size() >= 4 ? file.subspan(4) : file;
  if (version == kVersion && b.size() >= kAavsoExportSettingsBytes) {
    s.obsCode = Text(b, 0, 256), s.starId = Text(b, 256, 256), s.chartId = Text(b, 512, 256);
    s.customNotes = Text(b, 768, 2048);
    s.includeAirmass = b[2816] != 0;
    s.longitude = Value<double>(b, 2824), s.latitude = Value<double>(b, 2832);
    s.ra = Value<double>(b, 2840), s.dec = Value<double>(b, 2848);
    s.north = b[2856] != 0, s.east = b[2857] != 0;
    s.filter = Text(b, 2858, 550);
    s.dateKind = Value<std::int32_t>(b, 3408), s.filterMode = Value<std::int32_t>(b, 3412);
    s.chartOverride = b[3424] != 0, s.addNotes = b[3425] != 0;
    s.encodeNotes = b[3426] != 0, s.encodeFields = b[3427] != 0;
  } else if (version == kOldVersion && b.size() >= 1384) {
    s.obsCode = Text(b, 0, 256), s.starId = Text(b, 256, 256), s.chartId = Text(b, 512, 256);
    s.includeAirmass = b[768] != 0;
    s.longitude = Value<double>(b, 776), s.latitude = Value<double>(b, 784);
    s.ra = Value<double>(b, 792), s.dec = Value<double>(b, 800);
    s.north = b[808] != 0, s.east = b[809] != 0;
    s.filter = Text(b, 810, 550);
    s.dateKind = Value<std::int32_t>(b, 1360), s.filterMode = Value<std::int32_t>(b, 1364);
    s.chartOverride = b[1376] != 0;
  }
  return s;
}

// Gives the first problem found, or an empty optional when the settings can be used. Chart and
// filter are checked only if they override those of the sets.
std::optional<std::string> AavsoExportRefusal(const AavsoExportSettings& s) {
  if (s.obsCode.empty()) return "Please specify the AAVSO observer code";
  if (s.starId.empty()) return "Please specify the AAVSO star identifier";
  if (s.chartOverride && s.chartId.empty()) return "Please specify the chart identifier";
  if (s.chartOverride && s.chartId.size() > 20)
    return "Chart identifier must not exceed 20 characters";
  if (s.filterMode == 1 && s.filter.empty())
    return "Please specify a filter when using override mode";
  return std::nullopt;
}

std::string AavsoSetFilter(const PhotoSet& set, const AavsoExportSettings& s) {
  if (s.filterMode == 1) return s.filter.substr(0, 31);
  if (!set.metadata) return {};
  const std::string filter = MetadataText(set.metadata->filter, sizeof set.metadata->filter);
  // Data marked C are reported by the band their magnitudes refer to: CV when the band name starts
  // with V, otherwise CR.
  if (filter == "C") return set.metadata->magBand[0] == 'V' ? "CV" : "CR";
  return filter;
}

std::string AavsoSetChart(const PhotoSet& set, const AavsoExportSettings& s) {
  const std::string chart = s.chartOverride ? s.chartId : set.chartId;
  return chart.empty() ? "na" : chart.substr(0, 55);
}

AavsoStarFields FormatAavsoStarFields(const CompStarEntry& star, double z,
                                      const AavsoExportSettings& s) {
  AavsoStarFields f;
  const double flux = star.measured[1];
  // Keeps zero and negative fluxes away from the logarithm; such a star gets the default fields.
  if (flux < 1.0) return f;
  // A flux of 10000 gives -10, so z = 22 yields 12.000, while z = 0 yields the instrumental
  // -10.000.
  const std::string magnitude = Fixed(-2.5 * std::log10(flux) + z);
  const std::string ident = MetadataText(star.id, sizeof star.id);
  const std::string label = MetadataText(star.id2, sizeof star.id2);
  f.magnitude = magnitude;
  if (!ident.empty()) {
    f.name = ident;
    return f;
  }
  if (!label.empty()) {
    f.name = label;
    return f;
  }
  // With neither identifier, the star can only be named by its position. If encodeFields is off,
  // the name stays at its default and the magnitude is withheld; the flag still lets the record
  // put the star into the notes.
  f.nonAavso = true;
  if (!s.encodeFields) {
    f.magnitude = "na";
    return f;
  }
  f.name = PositionName(star);
  return f;
}

double AavsoHeliocentricJd(double jd, double ra, double dec) {
  // Julian days start at noon, so adding half a day makes the whole part change at midnight. The
  // integer steps below turn it into a Gregorian date: 2451545.0 gives e = 9811839, g = 306 and h
  // = 1532, hence day 1, month 1, year 2000 and hour 12. The divisions must stay integer
  // divisions.
  const long long j = static_cast<long long>(jd + 0.5);
  const long long e = 4 * (j + ((4 * j + 274277) / 146097 * 3) / 4) + 5455;
  const long long g = (e % 1461) / 4, h = 5 * g + 2;
  const int day = static_cast<int>((h % 153) / 5 + 1);
  const int month = static_cast<int>(((h / 153 + 2) % 12) + 1);
  const int year = static_cast<int>(e / 1461 - 4716 + (14 - month) / 12);
  const int hour = static_cast<int>((jd + 0.5 - static_cast<double>(j)) * 24.0);
  const auto sun = ComputeSunPosition(year, month, day, hour);
  // Without a Sun position the date goes back uncorrected.
  if (!sun) return jd;
  // The Sun is of the date: so is the star's place.
  const SkyPoint star = PrecessJ2000ToDate({ra, dec}, jd);
  // The bracket is the cosine of the angle between star and Sun. At a distance of 1, a star in the
  // Sun's direction gives jd - 0.00578 and one opposite gives jd + 0.00578.
  return jd - sun->distance *
                  (std::cos((star.ra - sun->ra) * kDegree) * std::cos(sun->dec * kDegree) *
                       std::cos(star.dec * kDegree) +
                   std::sin(sun->dec * kDegree) * std::sin(star.dec * kDegree)) /
                  173.1446326847;
}

std::string AavsoExtendedRecord(const PhotoSet& set, const PhotoEntry& entry,
                                const AavsoExportSettings& s, std::string_view filter,
                                std::string_view chart) {
  const double m = entry.magMeasured + entry.magOffset + set.magOffset;
  const ObsRecord* obs = entry.obsRecord ? &*entry.obsRecord : nullptr;
  // The zero point is what makes m - z the instrumental magnitude of the target: m = 12 with a
  // flux of 10000 gives z = 22 and m - z = -10. Without a usable flux it is 0, and both magnitudes
  // come out equal.
  const double z = obs && obs->flux > 0 ? m + 2.5 * std::log10(obs->flux) : 0.0;
  std::string cname = "na", cmag = "na", kname = "na", kmag = "na", amass = "na", notes = "na";
  bool nonAavso = false;
  const std::vector<CompStarEntry>* stars =
      obs && obs->compStars && !obs->compStars->empty() ? &*obs->compStars : nullptr;
  if (stars) {
    // Comparison stars are those without the check flag, and their number decides the form of the
    // record. It must be known before the check star is formatted.
    int comparisons = 0;
    for (const CompStarEntry& c : *stars) comparisons += (c.flags & kCheckStarFlag) ? 0 : 1;
    for (const CompStarEntry& c : *stars) {
      if (!(c.flags & kCheckStarFlag)) continue;
      // The first flagged star fills the check columns. Against an ensemble its magnitude is
      // calibrated with z; otherwise it stays instrumental, like that of the single comparison
      // star.
      const AavsoStarFields k = FormatAavsoStarFields(c, comparisons > 1 ? z : 0.0, s);
      kname = k.name, kmag = k.magnitude, nonAavso = nonAavso || k.nonAavso;
      break;
    }
    if (comparisons > 1) cname = "ENSEMBLE";
    for (const CompStarEntry& c : *stars) {
      // Does nothing unless there is exactly one comparison star; an ensemble leaves CMAG at na.
      if (comparisons != 1 || (c.flags & kCheckStarFlag)) continue;
      const AavsoStarFields f = FormatAavsoStarFields(c, 0.0, s);
      cname = f.name, cmag = f.magnitude, nonAavso = nonAavso || f.nonAavso;
    }
  }
  if (s.includeAirmass) {
    // The hemisphere is held in the flags, so south and west turn the sign: 33.5 with north off
    // becomes -33.5.
    const double lat = s.north ? s.latitude : -s.latitude;
    const double lon = s.east ? s.longitude : -s.longitude;
    const SkyPoint star = PrecessJ2000ToDate({s.ra, s.dec}, entry.jd);
    const auto air =
        AirmassFromAltitude(ComputeAltAzFromJD(entry.jd, lat, lon, star.ra, star.dec).altitude);
    // The column stays na when no airmass can be given or it is practically zero.
    if (air && *air > 1e-6) amass = Fixed(*air);
  }
  double date = entry.jd;
  if (s.dateKind != 0) date = AavsoHeliocentricJd(date, s.ra, s.dec);
  // The offset is added after the heliocentric correction, which is therefore computed for the
  // unshifted time.
  date += entry.timeOffset;
  if (stars) {
    StarTotals c, k;
    for (const CompStarEntry& star : *stars) {
      StarTotals& t = (star.flags & kCheckStarFlag) ? k : c;
      t.sum += star.magnitude, ++t.count;
      t.name = FormatAavsoStarFields(star, 0.0, s).name;
      t.ra = PrintfText("%.5f", star.ra), t.dec = PrintfText("%.5f", star.dec);
    }
    // The reference magnitude is the mean over the check stars, with -9999 standing for none.
    // Comparison magnitudes 11.0 and 12.0 would likewise give CREFMAG 11.500 and, with z = 22,
    // CMAGINS -10.500.
    const double krefmag = k.count ? k.sum / k.count : -9999.0;
    const double kmagins = k.count ? krefmag - z : -9999.0;
    const double crefmag = c.count ? c.sum / c.count : 0.0;
    const std::string ci = Fixed(crefmag - z), cr = Fixed(crefmag), ki = Fixed(kmagins),
                      kr = Fixed(krefmag), vi = Fixed(m - z), vm = Fixed(m);
    // Catches the -9999 marks and leaves the check star values out of the notes, so that they
    // never appear as magnitudes.
    const bool noCheck = krefmag < -99 || kmagins < -99;
    if (c.count > 1) {
      notes = noCheck ? "|CMAGINS=" + ci + "|CREFMAG=" + cr + "|VMAGINS=" + vi + "|VMAG=" + vm
                      : "|CMAGINS=" + ci + "|CREFMAG=" + cr + "|KMAGINS=" + ki + "|KREFMAG=" + kr +
                            "|VMAGINS=" + vi + "|VMAG=" + vm;
    } else if (nonAavso && s.encodeNotes) {
      // At most one comparison star gets here, so c.name, c.ra and c.dec belong to that star and
      // not to the last of several.
      const std::string head = "|CNAME=" + c.name + "|CDEC=" + c.dec + "|CRA=" + c.ra +
                               "|CMAGINS=" + ci + "|CREFMAG=" + cr;
      const std::string check = "|KNAME=" + k.name + "|KDEC=" + k.dec + "|KRA=" + k.ra +
                                "|KMAGINS=" + ki + "|KREFMAG=" + kr;
      notes = head + (noCheck ? "" : check) + "|VMAGINS=" + vi + "|VMAG=" + vm;
    }
  }
  // Custom notes replace the na placeholder, or follow the generated fields after a bar.
  if (s.addNotes) notes = notes == "na" ? s.customNotes : notes + "|" + s.customNotes;
  // The 15 columns must keep the order of the #NAME line in AavsoExtendedText. Free text passes
  // through DelimiterFree, since a single comma in a star name would shift the columns behind it;
  // the numbers are formatted here and need no such step.
  return PrintfText("%s,%f,%.3f,%.3f,%s,%s,%s,%s,%s,%s,%s,%s,na,%s,%s\r\n",
                    DelimiterFree(s.starId).c_str(), date, m, entry.magError,
                    DelimiterFree(filter).c_str(), "NO", "STD", DelimiterFree(cname).c_str(),
                    cmag.c_str(), DelimiterFree(kname).c_str(), kmag.c_str(), amass.c_str(),
                    DelimiterFree(chart).c_str(), DelimiterFree(notes).c_str());
}

std::string AavsoExtendedText(std::span<const PhotoSet* const> sets, const AavsoExportSettings& s,
                              std::string_view version) {
  std::string text = "#TYPE=EXTENDED\r\n#OBSCODE=" + DelimiterFree(s.obsCode) +
                     "\r\n#SOFTWARE=Varnu " + std::string(version) + "\r\n#DELIM=,\r\n";
  if (s.dateKind == 0) text += "#DATE=JD\r\n";
  if (s.dateKind == 1) text += "#DATE=HJD\r\n";
  text +=
      "#OBSTYPE=CCD\r\n#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,"
      "GROUP,CHART,NOTES\r\n";
  for (const PhotoSet* set : sets) {
    // Null sets and sets without metadata add no lines, so the result can be the header alone.
    if (!set || !set->metadata) continue;
    const std::string filter = AavsoSetFilter(*set, s), chart = AavsoSetChart(*set, s);
    for (const auto& entry : set->entries)
      text += AavsoExtendedRecord(*set, *entry, s, filter, chart);
  }
  return text;
}
