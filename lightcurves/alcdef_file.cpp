/*
 * Writes photo sets as ALCDEF text and reads such text back into sets. On the way out, each set
 * with metadata becomes a keyword block, its DATA lines and an ENDDATA line. On the way in, text
 * is cut into lines, split at the equals sign and stored in the block most recently started; each
 * block then becomes a set. Import converts times to uncorrected mid-exposure and removes
 * magnitude reductions, using the block's metadata as read, and only then resets that metadata to
 * match. Unknown keywords and unusable values are passed over, so one bad line does not stop an
 * import.
 */
#include "lightcurves/alcdef_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::string_view kEol = "\r\n";

void Line(std::string& out, std::string_view keyword, std::string_view value) {
  out.append(keyword).append("=").append(value).append(kEol);
}

// For keywords that are left out altogether when they have no value.
void TextLine(std::string& out, std::string_view keyword, std::string_view value) {
  if (!value.empty()) Line(out, keyword, value);
}

const char* TrueFalse(std::uint8_t flag) {
  return flag ? "TRUE" : "FALSE";
}

// Any value other than 0 and 1 is written as POINT.
const char* ApplyText(std::int32_t value) {
  return value == 0 ? "NONE" : value == 1 ? "AVERAGE" : "POINT";
}

// Gaps are filled from the other identifiers. A designation alone, say "2024 AB1", gives
// OBJECTNUMBER=0 and the designation under both OBJECTNAME and MPCDESIG; number 433 with a name
// but no designation gives MPCDESIG=433.
void WriteObject(std::string& out, const AlcdefMetadata& m) {
  const std::string_view number = FieldText(m.objectNumber);
  const std::string_view name = FieldText(m.objectName);
  const std::string_view desig = FieldText(m.mpcDesig);
  Line(out, "OBJECTNUMBER", number.empty() ? std::string_view("0") : number);
  TextLine(out, "OBJECTNAME", !name.empty() ? name : !desig.empty() ? desig : number);
  TextLine(out, "MPCDESIG", !desig.empty() ? desig : number.empty() ? name : number);
}

void WriteSession(std::string& out, const AlcdefMetadata& m) {
  Line(out, "SESSIONDATE", PrintfText("%i-%02i-%02i", m.year, m.month, m.day));
  Line(out, "SESSIONTIME", PrintfText("%02i:%02i:%02i", m.hour, m.minute, m.second));
  TextLine(out, "CONTACTNAME", FieldText(m.contactName));
  TextLine(out, "CONTACTINFO", FieldText(m.contactInfo));
  // These two fields already hold complete lines with their keywords, joined by CR LF, so they go
  // out as they are with one final line end.
  for (std::string_view text : {FieldText(m.observers), FieldText(m.comment)})
    if (!text.empty()) out.append(text).append(kEol);
}

void WriteSite(std::string& out, const AlcdefMetadata& m) {
  TextLine(out, "FACILITY", FieldText(m.facility));
  TextLine(out, "MPCCODE", FieldText(m.mpcCode));
  TextLine(out, "TELESCOPE", FieldText(m.telescope));
  TextLine(out, "DETECTOR", FieldText(m.detector));
  Line(out, "OBSLONGITUDE", PrintfText("%+.6f", m.obsLongitude));
  Line(out, "OBSLATITUDE", PrintfText("%+.5f", m.obsLatitude));
  Line(out, "EXPOSURE", PrintfText("%i", m.exposure));
  Line(out, "EXPJD", m.expJd == 0 ? "START" : m.expJd == 1 ? "MID" : "END");
  TextLine(out, "OBJECTRA", FieldText(m.objectRa));
  TextLine(out, "OBJECTDEC", FieldText(m.objectDec));
  TextLine(out, "EPOCH", FieldText(m.epoch));
  if (m.phasePresent) Line(out, "PHASE", PrintfText("%+.2f", m.phase));
  if (m.pablPresent) {
    // The check is made on the rounded text because rounding can create the value: 359.97 prints
    // as "+360.0" and is written as "+0.0".
    const std::string pabl = PrintfText("%+.1f", m.pabl);
    Line(out, "PABL", pabl == "+360.0" ? "+0.0" : pabl);
  }
  if (m.pabbPresent) Line(out, "PABB", PrintfText("%+.1f", m.pabb));
}

void WriteReduction(std::string& out, const AlcdefMetadata& m) {
  TextLine(out, "FILTER", FieldText(m.filter));
  TextLine(out, "MAGBAND", FieldText(m.magBand));
  Line(out, "CICORRECTION", TrueFalse(m.ciCorrection));
  TextLine(out, "CIBAND", FieldText(m.ciBand));
  Line(out, "DIFFERMAGS", TrueFalse(m.differMags));
  // Here and below, an amount is written only when the keyword before it says that it applies.
  if (m.differMags) Line(out, "DIFFZEROMAG", PrintfText("%f", m.diffZeroMag));
  Line(out, "STANDARD", m.standard == 0 ? "NONE" : m.standard == 1 ? "INTERNAL" : "TRANSFORMED");
  Line(out, "LTCAPP", ApplyText(m.ltcApp));
  Line(out, "LTCTYPE", m.ltcType ? "LIGHTTIME" : "NONE");
  if (m.ltcType) Line(out, "LTCDAYS", PrintfText("%f", m.ltcDays));
  Line(out, "REDUCEDMAGS", ApplyText(m.reducedMags));
  if (m.reducedMags != 0) Line(out, "UCORMAG", PrintfText("%f", m.ucorMag));
  // Fixed, whatever delimiter the metadata holds, because AlcdefFileText separates the DATA fields
  // with '|'.
  Line(out, "DELIMITER", "PIPE");
}

void WriteCompStar(std::string& out, int i, const CompStarEntry& star, std::string_view band) {
  // The star's name is built from the same formatted pieces as its coordinates, so the two agree
  // digit for digit.
  const RaDecFields f = FormatRaDecFields(star.ra, star.dec);
  const std::string name =
      f.hours + f.minutes + f.seconds + " " + f.degrees + f.arcminutes + f.arcseconds;
  if (!name.empty()) Line(out, PrintfText("COMPNAME%i", i), name);
  Line(out, PrintfText("COMPRA%i", i), f.hours + ":" + f.minutes + ":" + f.seconds);
  Line(out, PrintfText("COMPDEC%i", i), f.degrees + ":" + f.arcminutes + ":" + f.arcseconds);
  Line(out, "EQUINOX", "J2000.0");
  Line(out, PrintfText("COMPMAG%i", i), PrintfText("%+.3f", star.magnitude));
  if (!band.empty()) Line(out, PrintfText("COMPMAGBAND%i", i), band);
  // Magnitudes here are in thousandths, and a value of zero or less counts as absent. With b =
  // 12650 and v = 12000 the colour index is written as +0.650; if either is absent, both colour
  // lines are left out.
  const int b = star.bandMilli[kSlotB], v = star.bandMilli[kSlotV];
  if (b > 0 && v > 0) {
    Line(out, PrintfText("COMPCI%i", i), PrintfText("%+.3f", (b - v) / 1000.0));
    Line(out, PrintfText("COMPCIBAND%i", i), "BV");
  }
}

}  // namespace

// The stars come from the set's first entry alone. The result is empty when there is no entry,
// record, star list or metadata.
std::string AlcdefCompStarsText(const PhotoSet& set) {
  std::string out;
  if (set.entries.empty() || !set.entries.front()->obsRecord) return out;
  const auto& stars = set.entries.front()->obsRecord->compStars;
  if (!stars || !set.metadata) return out;
  int i = 1;
  for (const CompStarEntry& star : *stars) {
    // At most ten stars are written, numbered from 1.
    if (i > 10) break;
    WriteCompStar(out, i++, star, FieldText(set.metadata->magBand));
  }
  return out;
}

std::string AlcdefMetadataText(const PhotoSet& set) {
  std::string out;
  if (!set.metadata) return out;
  const AlcdefMetadata& m = *set.metadata;
  out.append("STARTMETADATA").append(kEol);
  Line(out, "REVISEDDATA", TrueFalse(m.revisedData));
  Line(out, "ALLOWSHARING", TrueFalse(m.allowSharing));
  Line(out, "SUBMITPDS", TrueFalse(m.submitPds));
  TextLine(out, "LASTUPDATE", FieldText(m.lastUpdate));
  TextLine(out, "LCBLOCKID", FieldText(m.lcBlockId));
  WriteObject(out, m);
  WriteSession(out, m);
  WriteSite(out, m);
  WriteReduction(out, m);
  // The star lines belong to the metadata block, so they must come before ENDMETADATA.
  out.append(AlcdefCompStarsText(set));
  out.append("ENDMETADATA").append(kEol);
  return out;
}

std::string AlcdefFileText(const PhotoSetList& sets) {
  std::string out;
  for (const auto& set : sets) {
    // A set without metadata is skipped together with its data; DATA lines with no block before
    // them would be dropped, or added to the previous block, on reading.
    if (!set->metadata) continue;
    out.append(AlcdefMetadataText(*set));
    // Offsets are folded into the written values: a measured 14.2 with an entry offset of 0.1 and
    // a set offset of -0.05 goes out as +14.250.
    for (const auto& e : set->entries)
      out.append(PrintfText("DATA=%f|%+.3f|%+.3f\r\n", e->jd + e->timeOffset,
                            e->magMeasured + e->magOffset + set->magOffset, e->magError));
    out.append("ENDDATA").append(kEol);
  }
  return out;
}

// Reading.

namespace {

bool Same(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because this form of std::equal reads as many characters
  // from b as a has. The casts matter because toupper is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The index of value among choices, compared without case.
std::optional<std::int32_t> Choice(std::string_view value,
                                   std::initializer_list<std::string_view> choices) {
  // Callers store this index directly, so the order of their choices has to match the stored
  // codes.
  std::int32_t i = 0;
  for (std::string_view c : choices) {
    if (Same(value, c)) return i;
    ++i;
  }
  return std::nullopt;
}

// A number at the start of a field (blanks and one sign allowed); nothing when there is none.
std::optional<double> LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // from_chars rejects a leading plus sign, which the writer puts before magnitudes, so the sign
  // is taken off by hand.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text after the number is ignored, so "14.25 mag" reads as 14.25. A number out of double's
  // range counts as none.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return negative ? -value : value;
}

// Adds one "KEYWORD=value" line to a fixed-size field, after a CR LF if it already has text.
// Nothing changes once the text has reached stopAt or when the keyword itself does not fit.
void AppendKeywordLine(char* field, std::size_t width, std::string_view keyword,
                       std::string_view value, std::size_t stopAt) {
  std::string text(field, std::find(field, field + width, '\0'));
  if (text.size() >= stopAt) return;
  if (!text.empty()) text += "\r\n";
  text.append(keyword).append("=");
  // Also keeps the subtraction below from wrapping round, as the sizes are unsigned.
  if (text.size() >= width) return;
  // The value is cut to leave one terminating zero: with a width of 12 and "COMMENT=" in place, 12
  // - 1 - 8 = 3 characters fit.
  text.append(value.substr(0, width - 1 - text.size()));
  std::fill(field, field + width, '\0');
  std::copy(text.begin(), text.end(), field);
}

template <std::size_t N>
bool SetText(char (&field)[N], std::string_view value) {
  if (value.size() >= N) return false;
  SetFieldText(field, value);
  return true;
}

// Run after a change of date and after a change of time, so the Julian date is complete whichever
// of the two keywords comes last.
void UpdateSessionJd(AlcdefMetadata& m) {
  m.sessionJd = DateToJulianDate(m.year, m.month, m.day, m.hour, m.minute, m.second);
}

int PartInt(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when it starts beyond the end, so a part that is missing reads as 0.
  return from < text.size() ? ReadLeadingInt(text.substr(from, count)) : 0;
}

void ApplySessionDate(AlcdefMetadata& m, std::string_view v) {
  if (v.size() >= 20) return;
  // Parts are taken by position, as in "2024-03-15": year at 0, month at 5, day at 8. The
  // separators are not looked at.
  const int year = PartInt(v, 0, 4), month = PartInt(v, 5, 2), day = PartInt(v, 8, 2);
  // A refused date leaves the old year, month and day together, never a mixture.
  if (year < 1000 || year > 9000 || month < 1 || month > 20 || day < 1 || day > 50) return;
  m.year = year;
  m.month = month;
  m.day = day;
  UpdateSessionJd(m);
}

// Positions follow "21:30:00"; a value of "21:30" gives 0 seconds.
void ApplySessionTime(AlcdefMetadata& m, std::string_view v) {
  if (v.size() >= 20) return;
  m.hour = PartInt(v, 0, 2);
  m.minute = PartInt(v, 3, 2);
  m.second = PartInt(v, 6, 2);
  UpdateSessionJd(m);
}

void ApplyData(AlcdefBlock& block, std::string_view value) {
  if (value.size() > 1023) return;
  // The delimiter in force is the one read so far, so a DELIMITER line takes effect only for the
  // DATA lines after it. Anything but semicolon or tab means a pipe.
  const std::int32_t d = block.metadata.delimiter;
  const char delimiter = d == kAlcdefDelimiterSemicolon ? ';'
                         : d == kAlcdefDelimiterTab     ? '\t'
                                                        : '|';
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Allowing start to equal the size makes an empty last field count as a field. Fields after the
  // third are ignored.
  while (start <= value.size() && fields.size() < 3) {
    const std::size_t end = std::min(value.find(delimiter, start), value.size());
    fields.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  if (fields.size() < 3) return;
  AlcdefDataRecord record;
  // In the order of the fields on the line: time, magnitude, error.
  double* out[] = {&record.jd, &record.magnitude, &record.error};
  for (std::size_t i = 0; i < 3; ++i) {
    if (fields[i].size() >= 256) return;
    const std::optional<double> number = LeadingNumber(fields[i]);
    // from_chars accepts "nan" and "inf", so they are turned away here. One bad field drops the
    // whole line, since the record is stored only after all three are read.
    if (!number || !std::isfinite(*number)) return;
    *out[i] = *number;
  }
  block.data.push_back(record);
}

// The result says that the keyword was recognised, not that the value was used: an overlong or
// unknown value leaves the flag alone and still returns true. The other Apply helpers that return
// a bool for a value do the same.
bool ApplyFlag(std::uint8_t& flag, std::string_view value, std::size_t bound) {
  if (value.size() >= bound) return true;
  if (const auto c = Choice(value, {"FALSE", "TRUE"})) flag = static_cast<std::uint8_t>(*c);
  return true;
}

// Stores the position of the matching choice, so "mid" among START, MID, END stores 1.
bool ApplyEnum(std::int32_t& field, std::string_view value,
               std::initializer_list<std::string_view> choices) {
  if (value.size() >= 20) return true;
  if (const auto c = Choice(value, choices)) field = *c;
  return true;
}

bool ApplyNumber(double& field, std::string_view value, std::size_t bound) {
  if (value.size() < bound) field = ReadLeadingDouble(value);
  return true;
}

// Returns false only when the keyword is not in the table, which sends the caller on to
// ApplyOtherKeyword. The table is built on each call because it points into m.
bool ApplyTextKeyword(AlcdefMetadata& m, std::string_view k, std::string_view v) {
  struct TextKey {
    std::string_view keyword;
    char* field;
    std::size_t width;
  };
  const TextKey keys[] = {
      {"LASTUPDATE", m.lastUpdate, sizeof m.lastUpdate},
      {"LCBLOCKID", m.lcBlockId, sizeof m.lcBlockId},
      {"OBJECTNUMBER", m.objectNumber, sizeof m.objectNumber},
      {"OBJECTNAME", m.objectName, sizeof m.objectName},
      {"MPCDESIG", m.mpcDesig, sizeof m.mpcDesig},
      {"CONTACTNAME", m.contactName, sizeof m.contactName},
      {"CONTACTINFO", m.contactInfo, sizeof m.contactInfo},
      {"FACILITY", m.facility, sizeof m.facility},
      {"MPCCODE", m.mpcCode, sizeof m.mpcCode},
      {"TELESCOPE", m.telescope, sizeof m.telescope},
      {"DETECTOR", m.detector, sizeof m.detector},
      {"OBJECTRA", m.objectRa, sizeof m.objectRa},
      {"OBJECTDEC", m.objectDec, sizeof m.objectDec},
      {"EPOCH", m.epoch, sizeof m.epoch},
      {"FILTER", m.filter, sizeof m.filter},
      {"MAGBAND", m.magBand, sizeof m.magBand},
      {"CIBAND", m.ciBand, sizeof m.ciBand},
  };
  for (const TextKey& key : keys) {
    if (!Same(k, key.keyword)) continue;
    // Strictly less, so that a zero always remains at the end. A longer value is ignored whole
    // rather than cut.
    if (v.size() < key.width) {
      std::fill(key.field, key.field + key.width, '\0');
      std::copy(v.begin(), v.end(), key.field);
    }
    return true;
  }
  return false;
}

// Longitudes and latitudes outside the globe leave the field as it was.
bool ApplyAngle(double& field, std::string_view value, double limit) {
  if (value.size() >= 30) return true;
  const double angle = ReadLeadingDouble(value);
  // The limit itself is accepted; NaN and infinity are not.
  if (std::isfinite(angle) && std::fabs(angle) <= limit) field = angle;
  return true;
}

// Sets the flag along with the value, because the writer puts out these lines only when the flag
// is set.
bool ApplyPresent(double& field, std::uint8_t& present, std::string_view value) {
  if (value.size() >= 20) return true;
  field = ReadLeadingDouble(value);
  present = 1;
  return true;
}

bool ApplyOtherKeyword(AlcdefMetadata& m, std::string_view k, std::string_view v) {
  if (Same(k, "REVISEDDATA")) return ApplyFlag(m.revisedData, v, SIZE_MAX);
  if (Same(k, "ALLOWSHARING")) return ApplyFlag(m.allowSharing, v, SIZE_MAX);
  if (Same(k, "SUBMITPDS")) return ApplyFlag(m.submitPds, v, SIZE_MAX);
  if (Same(k, "CICORRECTION")) return ApplyFlag(m.ciCorrection, v, 10);
  if (Same(k, "DIFFERMAGS")) return ApplyFlag(m.differMags, v, 20);
  if (Same(k, "OBSERVERS")) {
    // Repeated OBSERVERS lines gather in one field with their keywords, the form in which
    // WriteSession later copies them out.
    if (v.size() < 256) AppendKeywordLine(m.observers, sizeof m.observers, "OBSERVERS", v, 1024);
    return true;
  }
  if (Same(k, "COMMENT")) {
    if (v.size() < 256) AppendKeywordLine(m.comment, sizeof m.comment, "COMMENT", v, 2048);
    return true;
  }
  if (Same(k, "SESSIONDATE")) return ApplySessionDate(m, v), true;
  if (Same(k, "SESSIONTIME")) return ApplySessionTime(m, v), true;
  if (Same(k, "OBSLONGITUDE")) return ApplyAngle(m.obsLongitude, v, 180.0);
  if (Same(k, "OBSLATITUDE")) return ApplyAngle(m.obsLatitude, v, 90.0);
  if (Same(k, "EXPOSURE")) {
    if (v.size() < 20) m.exposure = ReadLeadingInt(v);
    return true;
  }
  // The lists here and below follow the codes the writer tests: 0 is START, 1 is MID and 2 is END.
  // Reordering one would change the meaning of stored values.
  if (Same(k, "EXPJD")) return ApplyEnum(m.expJd, v, {"START", "MID", "END"});
  if (Same(k, "PHASE")) return ApplyPresent(m.phase, m.phasePresent, v);
  if (Same(k, "PABL")) return ApplyPresent(m.pabl, m.pablPresent, v);
  if (Same(k, "PABB")) return ApplyPresent(m.pabb, m.pabbPresent, v);
  if (Same(k, "DIFFZEROMAG")) return ApplyNumber(m.diffZeroMag, v, 20);
  if (Same(k, "STANDARD")) return ApplyEnum(m.standard, v, {"NONE", "INTERNAL", "TRANSFORMED"});
  if (Same(k, "LTCAPP")) return ApplyEnum(m.ltcApp, v, {"NONE", "AVERAGE", "POINT"});
  if (Same(k, "REDUCEDMAGS")) return ApplyEnum(m.reducedMags, v, {"NONE", "AVERAGE", "POINT"});
  if (Same(k, "LTCTYPE")) return ApplyEnum(m.ltcType, v, {"NONE", "LIGHTTIME"});
  if (Same(k, "LTCDAYS")) return ApplyNumber(m.ltcDays, v, 30);
  if (Same(k, "UCORMAG")) return ApplyNumber(m.ucorMag, v, 30);
  if (Same(k, "DELIMITER")) return ApplyEnum(m.delimiter, v, {"PIPE", "SEMIC", "TAB"});
  // Keywords listed in neither function end here and are ignored by the caller. That includes the
  // COMP lines and EQUINOX, so comparison stars written on export are not read back.
  return false;
}

}  // namespace

// The caller keeps current between calls: it names the block that receives the following lines,
// and is null until the first STARTMETADATA.
void ApplyAlcdefTokens(std::span<const std::string_view> tokens, AlcdefBlockList& blocks,
                       AlcdefBlock*& current) {
  if (tokens.empty()) return;
  const std::string_view keyword = tokens[0];
  if (tokens.size() == 1) {
    // The only keyword without a value that has an effect. ENDMETADATA and ENDDATA are passed
    // over, so a block stays open until the next one starts.
    if (Same(keyword, "STARTMETADATA")) {
      blocks.push_back(std::make_unique<AlcdefBlock>());
      // The list owns each block through a pointer, so current stays valid as the list grows.
      current = blocks.back().get();
    }
    return;
  }
  if (!current) return;
  if (Same(keyword, "DATA")) return ApplyData(*current, tokens[1]);
  if (!ApplyTextKeyword(current->metadata, keyword, tokens[1]))
    ApplyOtherKeyword(current->metadata, keyword, tokens[1]);
}

void ParseAlcdefLine(std::string_view line, AlcdefBlockList& blocks, AlcdefBlock*& current) {
  // The length of 3 is needed for the zero byte to be part of the search set; without it the
  // literal would end before that byte.
  line = line.substr(0, line.find_first_of(std::string_view("\r\n\0", 3)));
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return;
  line.remove_prefix(start);
  // Splits at the first equals sign only, so a value may contain more of them. Blanks around the
  // sign are kept.
  const std::size_t equals = line.find('=');
  std::string_view tokens[2] = {line.substr(0, equals), {}};
  std::size_t count = 1;
  if (equals != std::string_view::npos) {
    tokens[1] = line.substr(equals + 1);
    count = 2;
  }
  ApplyAlcdefTokens(std::span<const std::string_view>(tokens, count), blocks, current);
}

AlcdefBlockList ReadAlcdefText(std::string_view text) {
  constexpr std::size_t kPiece = 4094;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first keyword, and a STARTMETADATA there
  // would not be recognised.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  AlcdefBlockList blocks;
  AlcdefBlock* current = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t lineEnd = newline == std::string_view::npos ? text.size() : newline + 1;
    // A longer line is handled in pieces, each parsed as a line of its own: 5000 bytes become 4094
    // and 906. The end is always past the start, so the loop moves on.
    const std::size_t end = std::min(lineEnd, at + kPiece);
    ParseAlcdefLine(text.substr(at, end - at), blocks, current);
    at = end;
  }
  return blocks;
}

// Takes hours from the first two characters and minutes, with any decimals, from the fourth on,
// and returns degrees. "12 30.0" is 12.5 hours, or 187.5 degrees. Text shorter than five
// characters gives 0.
double ParseObjectRaText(std::string_view text) {
  if (text.size() < 5) return 0.0;
  const int h = ReadLeadingInt(text.substr(0, 2));
  const double m = ReadLeadingDouble(text.substr(3));
  const double value = h >= 0 ? h + m / 60 : h - m / 60;
  // Adding two full turns before the remainder brings negative angles down to -720 into the range
  // from 0 up to 360.
  return std::fmod(value / 24 * 360 + 720, 360.0);
}

// Accepts whole degrees of one or two digits with an optional sign, or sign, two-digit degrees and
// minutes at fixed positions: "-5" gives -5 and "-05 30.0" gives -5.5. Other text shorter than six
// characters gives 0.
double ParseObjectDecText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  const std::string_view bare = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  const bool sign = !bare.empty() && (bare[0] == '+' || bare[0] == '-');
  const std::string_view digits = bare.substr(sign ? 1 : 0);
  if (!digits.empty() && digits.size() <= 2 &&
      digits.find_first_not_of("0123456789") == std::string_view::npos)
    return ReadLeadingInt(digits) * (bare[0] == '-' ? -1.0 : 1.0);
  if (text.size() < 6) return 0.0;
  const double d = std::abs(ReadLeadingInt(text.substr(1, 2)));
  const double dec = d + ReadLeadingDouble(text.substr(4)) / 60;
  // The sign is read from the text because zero degrees cannot carry it: "-00 30" has to give
  // -0.5.
  return text[0] == '-' ? -dec : dec;
}

// Needs set.metadata to be present and still as read from the file, since its settings say what
// the record's time and magnitude include. Run after NormaliseImportedMetadata, it would convert
// nothing.
void AddAlcdefDataPoint(PhotoSet& set, const AlcdefDataRecord& record, double ra, double dec) {
  const AlcdefMetadata& m = *set.metadata;
  PhotoEntry e = CreateEmptyPhotoEntry(FieldText(m.magBand));
  // Half the exposure in days: 120 seconds gives 60 / 86400, about 0.00069. It is added to a start
  // time and taken from an end time to reach the middle.
  const double half = m.exposure * 0.5 / 86400.0;
  double t = record.jd + (m.expJd == kAlcdefExpJdStart ? half
                          : m.expJd == kAlcdefExpJdEnd ? -half
                                                       : 0.0);
  if (m.ltcApp == kAlcdefAverage || m.ltcApp == kAlcdefPoint) {
    // The corrected time is kept before the light-time is taken off, so the entry holds both.
    e.jdLtc = t;
    e.hasJdLtc = 1;
    t -= m.ltcDays;
  }
  e.jd = t;
  double mag = record.magnitude;
  // The zero point goes in before the reduced magnitude is recorded. With a difference of 1.2, a
  // zero point of 13.0 and a ucorMag of -2.0, the reduced value is 14.2 and the measured one 16.2.
  if (m.differMags && m.diffZeroMag > -90) mag += m.diffZeroMag;
  if (m.reducedMags == kAlcdefAverage || m.reducedMags == kAlcdefPoint) {
    e.magReduced = mag;
    e.hasReducedMag = 1;
    mag -= m.ucorMag;
  }
  e.magMeasured = mag;
  e.magError = record.error;
  // Must follow the final e.jd, and the date text further down is made from the midTime set here.
  JulianDateToTime64(e.jd, e.midTime);
  e.ra = ra;
  e.dec = dec;
  SetFieldText(e.raText, FieldText(m.objectRa));
  SetFieldText(e.decText, FieldText(m.objectDec));
  e.phase = m.phase;
  e.pabl = m.pabl;
  e.pabb = m.pabb;
  e.hasPhase = m.phasePresent;
  e.hasPabl = m.pablPresent;
  e.hasPabb = m.pabbPresent;
  SetFieldText(e.dateText, PhotoDateText(e.midTime));
  set.Add(std::move(e));
}

void ApplyMetadataToSet(PhotoSet& set, const AlcdefMetadata& source, bool siteFieldsOnly,
                        const ConfirmPositionChange& confirm) {
  if (!set.metadata) return;
  AlcdefMetadata& m = *set.metadata;
  // Copies just the contact, site, observer, comment and sharing fields; the set's own object,
  // session and reduction data stay.
  if (siteFieldsOnly) {
    std::copy(std::begin(source.contactName), std::end(source.contactName), m.contactName);
    std::copy(std::begin(source.contactInfo), std::end(source.contactInfo), m.contactInfo);
    std::copy(std::begin(source.mpcCode), std::end(source.mpcCode), m.mpcCode);
    std::copy(std::begin(source.facility), std::end(source.facility), m.facility);
    std::copy(std::begin(source.observers), std::end(source.observers), m.observers);
    std::copy(std::begin(source.comment), std::end(source.comment), m.comment);
    m.obsLatitude = source.obsLatitude;
    m.obsLongitude = source.obsLongitude;
    m.revisedData = source.revisedData;
    m.submitPds = source.submitPds;
    m.allowSharing = source.allowSharing;
    return;
  }
  // Both comparisons have to be made before m is overwritten, as they need the old position.
  const bool changed = FieldText(m.objectRa) != FieldText(source.objectRa) ||
                       FieldText(m.objectDec) != FieldText(source.objectDec);
  const bool wasEmpty = FieldText(m.objectRa).empty() && FieldText(m.objectDec).empty();
  m = source;
  // Entries get the new position without a question when there was none before; otherwise confirm
  // must agree, and a null confirm counts as a no. The metadata has been replaced in either case.
  if (!changed || (!wasEmpty && !(confirm && confirm()))) return;
  const double ra = ParseObjectRaText(FieldText(m.objectRa));
  const double dec = ParseObjectDecText(FieldText(m.objectDec));
  for (auto& e : set.entries) {
    e->ra = ra;
    e->dec = dec;
    SetFieldText(e->raText, FieldText(m.objectRa));
    SetFieldText(e->decText, FieldText(m.objectDec));
  }
}

namespace {

// What the entries now hold: mid-exposure times without light-time correction, magnitudes
// with the zero point added and without the reduction.
void NormaliseImportedMetadata(AlcdefMetadata& m) {
  m.expJd = kAlcdefExpJdMid;
  m.ltcApp = kAlcdefNone;
  m.ltcType = kAlcdefNone;
  m.ltcDays = 0;
  // The same condition as in AddAlcdefDataPoint, so the flag is cleared exactly when the zero
  // point was added. With -90 or less the set stays marked as differential.
  if (m.differMags && m.diffZeroMag > -90) {
    m.differMags = 0;
    m.diffZeroMag = 0;
  }
  m.reducedMags = kAlcdefNone;
  m.ucorMag = 0;
}

}  // namespace

PhotoSetList SetsFromAlcdefBlocks(const AlcdefBlockList& blocks) {
  PhotoSetList sets;
  for (const auto& block : blocks) {
    auto set = std::make_unique<PhotoSet>(0);
    ApplyMetadataToSet(*set, block->metadata, false, nullptr);
    const double ra = ParseObjectRaText(FieldText(set->metadata->objectRa));
    const double dec = ParseObjectDecText(FieldText(set->metadata->objectDec));
    // Has to come before NormaliseImportedMetadata, which wipes the settings these conversions
    // depend on.
    for (const AlcdefDataRecord& record : block->data) AddAlcdefDataPoint(*set, record, ra, dec);
    // Fills in a code only when the block gave none.
    if (FieldText(set->metadata->mpcCode).empty()) SetFieldText(set->metadata->mpcCode, "247");
    NormaliseImportedMetadata(*set->metadata);
    sets.push_back(std::move(set));
  }
  return sets;
}

std::string ImportAlcdefFile(PhotometrySession& session, std::string_view path, bool append) {
  constexpr std::uint64_t kMaxAlcdefBytes = std::uint64_t{1} << 30;
  const auto bytes = ReadWholeFile(path, kMaxAlcdefBytes);
  if (!bytes) return std::string(kAlcdefOpenFailedText);
  const AlcdefBlockList blocks =
      ReadAlcdefText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (blocks.empty()) return std::string(kAlcdefNoBlocksText);
  // The old sets are dropped only after the file has been read and holds at least one block, so a
  // failed import leaves the session as it was.
  if (!append) {
    session.sets.clear();
    // Clearing the sets destroys what current may point to, so it is reset with them.
    session.current = nullptr;
  }
  for (auto& set : SetsFromAlcdefBlocks(blocks)) session.sets.push_back(std::move(set));
  session.MakeFirstCurrent();
  return {};
}

std::string AlcdefExportPath(std::string_view chosen) {
  std::string path(chosen);
  // The ending is compared without case, so "a.TXT" stays as it is, while "a.dat" becomes
  // "a.dat.txt".
  if (path.size() < 4 || !Same(std::string_view(path).substr(path.size() - 4), ".txt"))
    path += ".txt";
  return path;
}

std::optional<std::string> WriteAlcdefFile(const PhotoSetList& sets, std::string_view path) {
  return WriteWholeFileGivingReason(path, AlcdefFileText(sets));
}
