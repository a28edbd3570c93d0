/*
 * Keeps the object list browser's data: it parses the CSV list into rows, filters them, formats
 * them for display and builds each object's server path. It also stores the filter settings, the
 * search history and the time of the last list download as small binary files in the data folder.
 * Loading falls back to defaults, an empty history or no time when a file cannot be used, so
 * callers need no separate error path. Each save writes the layout its load expects, so the two
 * must change together.
 */
#include "lightcurves/lightcurve_db.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

// Bytes after the version number. The ranges take 16 + 5 * 24 + 20 + 9 = 165, the search text 256,
// the whole-word flag 1 and the zero tail 258, together 680.
constexpr std::size_t kSettingsBytes = 680;
constexpr std::size_t kTextWidth = 99;
constexpr std::size_t kFieldWidth = 511;
constexpr std::size_t kSearchWidth = 255;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Case is folded byte by byte with tolower, so how letters outside ASCII compare depends on the C
// locale.
bool SameText(std::string_view a, std::string_view b) {
  return Lower(a) == Lower(b);
}

// Writes minimum, maximum, a one-byte flag and then the reserved zeros that place the next field.
// With 7 reserved bytes an integer range takes 16 bytes and a double range 24.
template <class T>
void Put(ByteWriter& out, const LcDbRange<T>& r, std::size_t reserved) {
  if constexpr (std::is_same_v<T, double>) {
    out.Double(r.min);
    out.Double(r.max);
  } else {
    out.Int32(r.min);
    out.Int32(r.max);
  }
  out.Byte(r.enabled ? 1 : 0);
  out.Zeros(reserved);
}

// Mirror of Put, and the reserved counts must match it. The reads are dereferenced unchecked, so
// the caller must first make sure that the whole record is there.
template <class T>
void Get(ByteReader& in, LcDbRange<T>& r, std::size_t reserved) {
  if constexpr (std::is_same_v<T, double>) {
    r.min = *in.Double();
    r.max = *in.Double();
  } else {
    r.min = *in.Int32();
    r.max = *in.Int32();
  }
  r.enabled = *in.Byte() != 0;
  in.Skip(reserved);
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes; each adds six bits. For example C3 A9
    // gives (3 << 6) | 0x29 = 0xE9.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    // Values above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, which splits into D83D
    // and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Nothing for an unpaired surrogate.
std::optional<std::string> ToUtf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xDC00 && cp < 0xE000) return std::nullopt;
    if (cp >= 0xD800 && cp < 0xDC00) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] >= 0xE000) return std::nullopt;
      // Joins the pair and steps over its low half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Fails when no data folder path can be formed, before anything is written.
bool WriteData(std::string_view file, const ByteWriter& out) {
  const std::string path = DataFolderFile(file);
  return !path.empty() && WriteFileAtomic(path, out.bytes());
}

std::string DateText(double jd) {
  const auto d = JulianDateToDateTime(jd);
  return d ? PrintfText("%i-%02i-%02i", d->year, d->month, d->day) : "---";
}

// Both ends are included. A range that is off passes everything, and one whose minimum exceeds its
// maximum passes nothing.
template <class T>
bool InRange(const LcDbRange<T>& r, T value) {
  return !r.enabled || (value >= r.min && value <= r.max);
}

// Leaves only letters, digits and - _ . ~ as they are and writes other bytes as % and two hex
// digits. A '/' would be encoded too, so this takes one path segment, not a whole path.
std::string PercentEncoded(std::string_view segment) {
  std::string out;
  for (const char c : segment) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~')
      out.push_back(c);
    else
      out += PrintfText("%%%02X", u);
  }
  return out;
}

// Bytes from 0x80 up are accepted, so names in UTF-8 get through.
bool SafeName(std::string_view text) {
  return std::ranges::none_of(text, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || c == '/' || c == '\\';
  });
}

}  // namespace

LightcurveDbSettings LoadLightcurveDbSettings() {
  LightcurveDbSettings s;
  const auto bytes = ReadWholeFile(DataFolderFile(kLcDbSettingsFile), 4096);
  if (!bytes) return s;
  ByteReader in(*bytes);
  // The size is checked once here because the reads below do not check for themselves. A missing
  // version number also compares unequal and gives the defaults.
  if (in.Int32() != kLcDbVersion || in.remaining() < kSettingsBytes) return s;
  Get(in, s.number, 7);
  // The order of this list is the order in the file and must stay the same as in the save.
  // Amplitude follows on its own because it has 3 reserved bytes instead of 7.
  for (auto* r : {&s.diameter, &s.h, &s.g, &s.albedo, &s.period}) Get(in, *r, 7);
  Get(in, s.amplitude, 3);
  Get(in, s.lightcurves, 0);
  ReadTextField(in, 256, s.searchText);
  s.wholeWord = *in.Byte() != 0;
  return s;
}

bool SaveLightcurveDbSettings(const LightcurveDbSettings& s) {
  ByteWriter out;
  out.Int32(kLcDbVersion);
  Put(out, s.number, 7);
  for (const auto* r : {&s.diameter, &s.h, &s.g, &s.albedo, &s.period}) Put(out, *r, 7);
  Put(out, s.amplitude, 3);
  Put(out, s.lightcurves, 0);
  WriteTextField(out, s.searchText, 256);
  out.Byte(s.wholeWord ? 1 : 0);
  // Fills the record up to kSettingsBytes; without this tail the load would reject the file as too
  // short.
  out.Zeros(258);
  return WriteData(kLcDbSettingsFile, out);
}

// All or nothing: one bad entry, count or length discards the whole history instead of returning
// part of it. The file holds the version, the count, and for each text its length in UTF-16 units
// followed by the units, low byte first.
std::vector<std::string> LoadLightcurveDbHistory() {
  const auto bytes = ReadWholeFile(DataFolderFile(kLcDbHistoryFile), 1 << 20);
  if (!bytes) return {};
  ByteReader in(*bytes);
  if (in.Int32() != kLcDbVersion) return {};
  const auto count = in.Int32();
  if (!count || *count < 0 || *count > static_cast<std::int32_t>(kLcDbHistorySize)) return {};
  std::vector<std::string> history;
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto length = in.Int32();
    // Checked before the string is allocated, so a damaged length cannot ask for a huge block. It
    // also guarantees the two bytes per unit that the loop below dereferences.
    if (!length || *length < 0 || static_cast<std::size_t>(*length) * 2 > in.remaining()) return {};
    std::u16string units(static_cast<std::size_t>(*length), u'\0');
    for (char16_t& u : units) {
      const unsigned low = *in.Byte();
      const unsigned high = *in.Byte();
      u = static_cast<char16_t>(low | (high << 8));
    }
    auto text = ToUtf8(units);
    if (!text || text->find('\0') != std::string::npos) return {};
    history.push_back(std::move(*text));
  }
  // Bytes left over after the last entry mean that the count and the contents disagree.
  return in.remaining() == 0 ? history : std::vector<std::string>{};
}

// Writes however many entries it is given, while the load refuses more than kLcDbHistorySize.
// Lists should therefore be built with AddToLightcurveDbHistory, which keeps that limit.
bool SaveLightcurveDbHistory(const std::vector<std::string>& history) {
  ByteWriter out;
  out.Int32(kLcDbVersion);
  out.Int32(static_cast<std::int32_t>(history.size()));
  for (const std::string& text : history) {
    const std::u16string units = ToUtf16(text);
    out.Int32(static_cast<std::int32_t>(units.size()));
    for (const char16_t u : units) {
      out.Byte(static_cast<std::uint8_t>(u & 0xFF));
      out.Byte(static_cast<std::uint8_t>(u >> 8));
    }
  }
  return WriteData(kLcDbHistoryFile, out);
}

void AddToLightcurveDbHistory(std::vector<std::string>& history, std::string_view text) {
  // Runs before the insertion, so a repeated search moves up in its new spelling and does not use
  // a second place. The text must not be a view into the history itself, because entries are moved
  // and destroyed here before it is copied.
  std::erase_if(history, [&](const std::string& h) { return SameText(h, text); });
  history.insert(history.begin(), std::string(text));
  if (history.size() > kLcDbHistorySize) history.resize(kLcDbHistorySize);
}

std::optional<LightcurveDbRow> ParseLightcurveDbLine(std::string_view line) {
  // Drops the line ending, including the carriage return left when the text was split at '\n'
  // only.
  line = line.substr(0, line.find_first_of("\r\n"));
  std::vector<std::string> f;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // For the last field the comma position is npos, so min takes the end of the line instead.
    // Quotes have no special meaning: a comma inside them still separates fields.
    f.emplace_back(line.substr(start, std::min(comma, line.size()) - start).substr(0, kFieldWidth));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // An empty line yields one empty field and is rejected here as well.
  if (f.size() != 16) return std::nullopt;
  // Text that does not start with a number reads as 0, so a malformed value does not reject the
  // row.
  const auto number = [](const std::string& t) { return std::atof(t.c_str()); };
  const auto text = [](const std::string& t) { return t.substr(0, kTextWidth); };
  LightcurveDbRow r;
  r.number = std::atoi(f[0].c_str());
  r.name = text(f[1]);
  r.designation = text(f[2]);
  r.third = text(f[3]);
  // Follows the column order: the nine targets take fields 4 to 12, so albedo, at index 5, comes
  // from field 9.
  double* values[] = {&r.diameter, &r.h,      &r.g,       &r.value7,   &r.value8,
                      &r.albedo,   &r.period, &r.value11, &r.amplitude};
  for (std::size_t i = 0; i < std::size(values); ++i) *values[i] = number(f[4 + i]);
  r.lightcurves = std::atoi(f[13].c_str());
  r.firstJd = number(f[14]);
  r.lastJd = number(f[15]);
  return r;
}

std::vector<LightcurveDbRow> ReadLightcurveDbCsv(std::string_view text) {
  std::vector<LightcurveDbRow> rows;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    if (auto row = ParseLightcurveDbLine(text.substr(pos, end - pos))) rows.push_back(*row);
    // Steps past the newline. After a last line without one, this lands beyond the end and stops
    // the loop.
    pos = end + 1;
  }
  return rows;
}

// A row must pass each enabled range and then the search. The search matches the name, the
// designation or the decimal number, either in full or as a part: "433" finds 1433 only when
// whole-word is off.
bool LightcurveDbRowPasses(const LightcurveDbRow& r, const LightcurveDbSettings& s) {
  if (!InRange(s.number, r.number) || !InRange(s.diameter, r.diameter) || !InRange(s.h, r.h) ||
      !InRange(s.g, r.g) || !InRange(s.albedo, r.albedo) || !InRange(s.period, r.period) ||
      !InRange(s.amplitude, r.amplitude) || !InRange(s.lightcurves, r.lightcurves))
    return false;
  if (s.searchText.empty()) return true;
  const std::string number = PrintfText("%i", r.number);
  if (s.wholeWord)
    return SameText(r.name, s.searchText) || SameText(r.designation, s.searchText) ||
           number == s.searchText;
  const std::string wanted = Lower(s.searchText);
  return Lower(r.name).find(wanted) != std::string::npos ||
         Lower(r.designation).find(wanted) != std::string::npos ||
         number.find(wanted) != std::string::npos;
}

std::vector<LightcurveDbRow> FilterLightcurveDbRows(const std::vector<LightcurveDbRow>& rows,
                                                    const LightcurveDbSettings& settings) {
  std::vector<LightcurveDbRow> kept;
  for (const LightcurveDbRow& r : rows)
    if (LightcurveDbRowPasses(r, settings)) {
      kept.push_back(r);
      // Set on the copy after it is added, so the first kept row becomes 1 and the input rows stay
      // unchanged.
      kept.back().rowNumber = static_cast<std::int32_t>(kept.size());
    }
  return kept;
}

// The order is the column order of the list. The fields third, value7, value8 and value11 are
// parsed but not shown.
std::vector<std::string> LightcurveDbRowTexts(const LightcurveDbRow& r) {
  const bool numbered = r.number != kLcDbUnnumbered;
  // Both dates must be positive; otherwise the two dates and the span between them are all shown
  // as dashes.
  const bool dated = r.firstJd > 0 && r.lastJd > 0;
  return {PrintfText("%i", r.rowNumber),
          numbered ? PrintfText("%i", r.number) : "---",
          numbered ? r.name : "---",
          r.designation,
          PrintfText("%.3f", r.diameter),
          PrintfText("%.3f", r.h),
          PrintfText("%.3f", r.g),
          PrintfText("%.4f", r.albedo),
          PrintfText("%f", r.period),
          PrintfText("%.3f", r.amplitude),
          PrintfText("%i", r.lightcurves),
          dated ? DateText(r.firstJd) : "---",
          dated ? DateText(r.lastJd) : "---",
          dated ? PrintfText("%.2f", r.lastJd - r.firstJd) : "---"};
}

// A numbered object uses number and name, with the designation standing in for an empty name; an
// unnumbered one uses the designation alone. Number 433 named Eros gives "ALCDEF_433 Eros.txt",
// whose space is then encoded as %20.
std::optional<std::string> LightcurveDbObjectPath(const LightcurveDbRow& r) {
  if (!SafeName(r.name) || !SafeName(r.designation)) return std::nullopt;
  std::string file;
  if (r.number == kLcDbUnnumbered)
    file = "ALCDEF_" + r.designation + ".txt";
  else
    file = PrintfText("ALCDEF_%i ", r.number) + (r.name.empty() ? r.designation : r.name) + ".txt";
  return "/alcdef_files/" + PercentEncoded(file);
}

bool UseCachedLightcurveList(bool listExists, std::optional<std::int64_t> lastDownloaded,
                             std::int64_t now) {
  // A download time in the future, as after the clock was set back, gives a negative age and does
  // not count as current.
  return listExists && lastDownloaded && now - *lastDownloaded >= 0 &&
         now - *lastDownloaded <= 86400;
}

bool LightcurveListThrottled(std::int64_t lastAttempt, std::int64_t now) {
  // A last attempt of 0 stands for none made yet.
  return lastAttempt != 0 && now - lastAttempt < 10;
}

std::optional<std::int64_t> LoadLastListDownload() {
  const auto bytes = ReadWholeFile(DataFolderFile(kLcDbLastDownloadFile), 64);
  if (!bytes) return std::nullopt;
  ByteReader in(*bytes);
  return in.Int64();
}

bool SaveLastListDownload(std::int64_t seconds) {
  ByteWriter out;
  out.Int64(seconds);
  return WriteData(kLcDbLastDownloadFile, out);
}
