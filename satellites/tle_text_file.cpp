#include "satellites/tle_text_file.h"

#include "foundation/binary_io.h"
#include "foundation/number_text.h"

namespace {

constexpr std::size_t kMaxLineChars = 4095;
constexpr std::uint64_t kMaxTleFileBytes = 16 << 20;

std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// The characters [first, first + count) of the line, as far as it reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t count) {
  if (first >= line.size()) return {};
  return line.substr(first, count);
}

// The text up to its first NUL, CR or LF.
std::string_view UpToLineEnd(std::string_view text) {
  return text.substr(0, text.find_first_of(std::string_view("\0\r\n", 3)));
}

void ReadLine1(std::string_view line, TLERecord& record) {
  record.catalog = UpToLineEnd(Columns(line, 2, 5));
  record.designator = UpToLineEnd(Columns(line, 9, 8));
  record.epochYear = ReadLeadingInt(std::string(Columns(line, 18, 2)));
  record.epochDay = ReadLeadingDouble(std::string(Columns(line, 20, 12)));
}

bool ReadLine2(std::string_view line, TLERecord& record) {
  record.inclination = ReadLeadingDouble(std::string(Columns(line, 8, 8)));
  record.ascendingNode = ReadLeadingDouble(std::string(Columns(line, 17, 8)));
  record.eccentricity = ReadLeadingDouble("." + std::string(Columns(line, 26, 7)));
  record.meanMotion = ReadLeadingDouble(std::string(Columns(line, 52, 11)));
  return record.inclination != 0.0 || record.ascendingNode != 0.0 || record.eccentricity != 0.0 ||
         record.meanMotion != 0.0;
}

void ReadNameLine(std::string_view line, TLERecord& record) {
  if (line.size() >= 2 && line[0] == '0' && line[1] == ' ') line.remove_prefix(2);
  record.name = UpToLineEnd(line).substr(0, kTleNameChars);
}

// The next line as a bounded line reader gives it: up to and with its LF, at most 4095
// characters.
std::string_view NextLine(std::string_view& text) {
  std::size_t n = text.find('\n');
  n = n == std::string_view::npos ? text.size() : n + 1;
  if (n > kMaxLineChars) n = kMaxLineChars;
  const std::string_view line = text.substr(0, n);
  text.remove_prefix(n);
  return line;
}

}  // namespace

bool ClassifyTleTextLine(std::string_view line, TLERecord& record, int& kind) {
  kind = 0;
  if (line.empty()) return true;
  const char first = line[0];
  if (first == '\0' || first == '\t' || first == '\n' || first == '\r' || first == ' ') return true;
  const bool marked = line.size() >= 2 && line[1] == ' ';
  if (first == '1' && marked) {
    kind = 1;
    ReadLine1(line, record);
    return true;
  }
  if (first == '2' && marked) {
    kind = 2;
    return ReadLine2(line, record);
  }
  ReadNameLine(line, record);
  return true;
}

bool ReadTleTextFile(std::string_view path, TLERecord& record, bool clear) {
  if (clear) record = TLERecord{};
  const auto bytes = ReadWholeFile(path, kMaxTleFileBytes);
  if (!bytes) return false;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  bool line1 = false, line2 = false;
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    int kind = 0;
    // A line reader's text ends at a NUL.
    if (!ClassifyTleTextLine(UpToNul(line), record, kind)) return false;
    line1 = line1 || kind == 1;
    line2 = line2 || kind == 2;
  }
  return line1 && line2;
}
