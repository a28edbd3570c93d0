/*
 * Searches orbit records by number or name, prepares the texts of a chosen record and writes the
 * choice to the data folder. The searches return pointers into the caller's records, which must
 * stay in place while the results are used. Record numbers go through ParseObjectNumber, so
 * "(433)" is found as 433. StoreCometName derives the designation before it writes, so an object
 * that is not a comet leaves an earlier file untouched.
 */
#include "photometry/object_choice.h"

#include <cctype>
#include <ctime>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "orbits/orbit_record_cache.h"

namespace {

constexpr std::size_t kMostDigits = 31;
constexpr std::size_t kCometNameBytes = 50;
constexpr std::int32_t kChosenObjectVersion = 0x1ffff;

// NUL bytes are removed at the end only, mixed with blanks in any order.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (blank(text.back()) || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Accepts one to eight digits and then exactly "P", as in "29P". Text of digits alone gives npos,
// which the upper limit rejects before substr could throw.
bool IsNumberedPeriodic(std::string_view number) {
  const std::size_t digits = number.find_first_not_of("0123456789");
  return digits >= 1 && digits <= 8 && number.substr(digits) == "P";
}

}  // namespace

int ParseObjectNumber(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // Skipped between digits as well, so "4 3" reads as 43; a tab ends the number.
    if (c == ' ' || c == '(' || c == ')') continue;
    if (!std::isdigit(static_cast<unsigned char>(c)) || digits.size() >= kMostDigits) break;
    digits += c;
  }
  if (digits.empty()) return 0;
  // 31 digits are more than an int can hold; stoi then throws and the result is 0, as for text
  // without digits.
  try {
    return std::stoi(digits);
  } catch (...) {
    return 0;
  }
}

std::vector<const OrbitRecord*> FindObjectsByNumber(std::span<const OrbitRecord> records,
                                                    int number) {
  // A number of 0 matches the records whose number text is empty or does not parse.
  std::vector<const OrbitRecord*> found;
  for (const OrbitRecord& r : records)
    if (ParseObjectNumber(r.numberText) == number) found.push_back(&r);
  return found;
}

std::vector<const OrbitRecord*> FindObjectsByName(std::span<const OrbitRecord> records,
                                                  std::string_view name) {
  std::vector<const OrbitRecord*> found;
  // The wanted text is not trimmed, so its outer blanks must match too. An empty one is found in
  // every name and gives the first 200 records.
  const std::string wanted = Lower(name);
  for (const OrbitRecord& r : records) {
    if (found.size() >= kMostNameMatches) break;
    if (Lower(Trim(r.name)).find(wanted) != std::string::npos) found.push_back(&r);
  }
  return found;
}

std::string CleanChoiceText(std::string_view text) {
  text = Trim(text);
  // One parenthesis at each end at most, and blanks inside stay: "( 12 )" becomes " 12 ".
  if (!text.empty() && text.front() == '(') text.remove_prefix(1);
  if (!text.empty() && text.back() == ')') text.remove_suffix(1);
  return std::string(text);
}

std::optional<CometDesignation> DeriveCometDesignation(const OrbitRecord& record) {
  // The number text decides first; the name is examined only when this fails.
  if (IsNumberedPeriodic(Trim(record.numberText)))
    return CometDesignation{std::string(Trim(record.numberText)), std::string(Trim(record.name))};
  const std::string_view text = std::string_view(record.name).substr(0, kCometNameBytes);
  // The name is tested untrimmed, so the letter and slash must be its first two bytes.
  const bool comet = text.size() >= 2 &&
                     std::string_view("ACDP").find(text[0]) != std::string::npos &&
                     text[0] != '\0' && text[1] == '/';
  if (!comet) return std::nullopt;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return CometDesignation{std::string(Trim(text)), {}};
  // In "C/2020 F3 (NEOWISE)" open is 10 and rest is "NEOWISE)", which loses its last character;
  // Trim removes the blank before the parenthesis from the designation.
  std::string_view rest = text.substr(open + 1);
  if (!rest.empty()) rest.remove_suffix(1);
  return CometDesignation{std::string(Trim(text.substr(0, open))), std::string(Trim(rest))};
}

bool StoreCometName(const OrbitRecord& record) {
  const std::optional<CometDesignation> comet = DeriveCometDesignation(record);
  if (!comet) return false;
  const std::string text = PrintfText("%i\r\n", static_cast<int>(std::time(nullptr))) +
                           comet->designation + "\r\n" + comet->name + "\r\n";
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  return WriteFileAtomic(DataFolderFile("/stored_comet_name.txt"), bytes);
}

bool WriteChosenObject(const OrbitRecord& record) {
  ByteWriter w;
  w.Int32(kChosenObjectVersion);
  w.Bytes(EncodeOrbitRecord(record));
  return WriteFileAtomic(DataFolderFile("/settings_chosen_object.dat"), w.Take());
}
