/*
 * Parses and writes comparison star files and holds the list of active stars. ParseCompStarFile
 * picks the tagged or the line parser, and both return a CompStarFile whose `truncated` is set
 * when the text stops inside a star. ImportCompStarFile looks at that result before it calls
 * Replace, so a refused file leaves the list untouched. ExportCompStars writes the elements in the
 * order ParseCompStarEntry asks for them; the two must change together, because the reader only
 * moves forward.
 */
#include "photometry/comp_star_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/positional_astronomy.h"

namespace {

// Indexed by band slot, so the order must match the kSlot constants that index bandMilli. It is
// also the order of the band elements in the file.
constexpr const char* kBandTags[kBandSlots] = {"mag_U",  "mag_B",  "mag_V",  "mag_R",
                                               "mag_I",  "mag_SG", "mag_SR", "mag_SI",
                                               "mag_SZ", "mag_GG", "mag_RP", "mag_BP"};
constexpr std::size_t kElementCharacters = 39;
constexpr std::size_t kBlockCharacters = 8191;

// Keeps the length, so an offset found in the lowered copy is valid in the original text. The cast
// to unsigned char is needed because tolower is undefined for most negative values, which a plain
// char can hold.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Case-insensitive search from `from`; npos when absent.
std::size_t FindTag(std::string_view lowered, std::string_view tag, std::size_t from) {
  return lowered.find(Lower(tag), from);
}

// Clears the whole field first so that equal texts give equal bytes, and copies at most bytes - 1
// characters so that a terminator remains.
void PutField(char* field, std::size_t bytes, std::string_view text) {
  std::memset(field, 0, bytes);
  std::memcpy(field, text.data(), std::min(text.size(), bytes - 1));
}

// Reads the element after `at`, moving `at` past its closing tag.
class ElementReader {
 public:
  explicit ElementReader(std::string_view block) : block_(block), lowered_(Lower(block)) {}

  // Searches only forward from at_, so elements must be asked for in file order. A missing one
  // leaves at_ where it was, which lets reading go on after an absent optional element.
  std::optional<std::string> Next(std::string_view name, bool optional = false) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t start = FindTag(lowered_, open, at_);
    const std::size_t end =
        start == std::string::npos ? start : FindTag(lowered_, close, start + open.size());
    // A missing opening tag hands its npos on to `end`, so this one test covers both tags.
    if (end == std::string::npos) {
      if (!optional) failed_ = true;
      return std::nullopt;
    }
    at_ = end + close.size();
    const std::size_t first = start + open.size();
    return std::string(block_.substr(first, std::min(end - first, kElementCharacters)));
  }
  double Number(std::string_view name) {
    const auto text = Next(name);
    return text ? std::strtod(text->c_str(), nullptr) : 0.0;
  }
  // Parsed as a long first, so 65000 survives as an unsigned 16-bit number. An absent element
  // gives 0.
  std::uint16_t Integer(std::string_view name, bool optional = false) {
    const auto text = Next(name, optional);
    return text ? static_cast<std::uint16_t>(std::strtol(text->c_str(), nullptr, 10)) : 0;
  }
  bool failed() const { return failed_; }

 private:
  std::string_view block_;
  std::string lowered_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

CompStarFile ParseTagged(std::string_view text) {
  CompStarFile file;
  const std::string lowered = Lower(text);
  std::size_t at = 0;
  const std::size_t chart = lowered.find("<aavso_chart_id>");
  if (chart != std::string::npos) {
    const std::size_t first = chart + std::strlen("<aavso_chart_id>");
    const std::size_t end = lowered.find("</aavso_chart_id>", first);
    if (end != std::string::npos) {
      file.chartId = std::string(text.substr(first, std::min<std::size_t>(end - first, 255)));
      at = end + std::strlen("</aavso_chart_id>");
    } else {
      at = first;
    }
  }
  for (;;) {
    const std::size_t open = lowered.find("<comp_star>", at);
    if (open == std::string::npos) break;
    const std::size_t first = open + std::strlen("<comp_star>");
    const std::size_t close = lowered.find("</comp_star>", first);
    if (close == std::string::npos) {
      // The stars read before the cut stay in the result; refusing them is left to the caller.
      file.truncated = true;
      break;
    }
    at = close + std::strlen("</comp_star>");
    const auto entry =
        ParseCompStarEntry(text.substr(first, std::min(close - first, kBlockCharacters)));
    if (entry) file.entries.push_back(*entry);
  }
  return file;
}

// Waits for one prefix at a time: COMPSTAR_001_RA, then the other four fields of star 001, then
// COMPSTAR_002_RA. Lines without the awaited prefix are passed over, so the numbering has to start
// at 001 and have no gaps.
CompStarFile ParseLines(std::string_view text) {
  constexpr const char* kFields[] = {"RA", "DE", "MAG", "BMINUSV", "VMINUSR"};
  CompStarFile file;
  int star = 1;
  int field = 0;
  double values[5] = {};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(at, std::min<std::size_t>(end - at, 1022)));
    at = end + 1;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "COMPSTAR_%03i_%s: ", star, kFields[field]);
    if (line.find(prefix) == std::string::npos) continue;
    const std::size_t length = std::strlen(prefix);
    values[field] = line.size() > length ? std::strtod(line.c_str() + length, nullptr) : 0.0;
    if (++field < 5) continue;
    ComparisonEntry entry;
    entry.ra = values[0];
    entry.dec = values[1];
    entry.magnitude = values[2];
    entry.flags = kCompStarLineFlags;
    file.entries.push_back(entry);
    ++star;
    field = 0;
  }
  // A non-zero field means that the last star got some of its five fields but not all.
  file.truncated = field != 0;
  return file;
}

}  // namespace

std::optional<ComparisonEntry> ParseCompStarEntry(std::string_view block) {
  ElementReader r(block);
  ComparisonEntry e;
  e.pixelX = e.pixelY = 0;
  const auto ident = r.Next("ident");
  const auto label = r.Next("label");
  if (ident) PutField(e.id, sizeof e.id, *ident);
  if (label) PutField(e.id2, sizeof e.id2, *label);
  e.ra = r.Number("ra");
  e.dec = r.Number("dec");
  e.instrumentalMagnitude = r.Number("inst_mag");
  e.magnitude = r.Number("default_mag");
  e.measured[1] = r.Number("flux");
  for (int slot = 0; slot < kBandSlots; ++slot)
    e.bandMilli[slot] = r.Integer(kBandTags[slot], slot == kSlotRP || slot == kSlotBP);
  // Export writes kind as unsigned, so -1 travels as 65535 and this cast turns it back into -1.
  e.kind = static_cast<std::int16_t>(r.Integer("idx_catalog"));
  e.flags = r.Integer("flags");
  if (r.failed()) return std::nullopt;
  return e;
}

std::string ExportCompStars(std::span<const ComparisonEntry> entries, std::string_view chartId) {
  std::string out;
  char line[128];
  const auto text = [&](const char* tag, std::string_view value) {
    out += "<" + std::string(tag) + ">" + std::string(value) + "</" + tag + ">\r\n";
  };
  // Six decimals keep a coordinate in degrees to 0.000001 * 3600 = 0.0036", far finer than the
  // 0.5" duplicate limit.
  const auto number = [&](const char* tag, double value) {
    std::snprintf(line, sizeof line, "<%s>%f</%s>\r\n", tag, value, tag);
    out += line;
  };
  const auto integer = [&](const char* tag, std::uint16_t value) {
    std::snprintf(line, sizeof line, "<%s>%i</%s>\r\n", tag, static_cast<int>(value), tag);
    out += line;
  };
  if (!chartId.empty()) text("aavso_chart_id", chartId);
  for (const ComparisonEntry& e : entries) {
    out += "<comp_star>\r\n";
    // strnlen stops at the field's size, so an id without a terminator is not read beyond its end.
    text("ident", std::string_view(e.id, strnlen(e.id, sizeof e.id)));
    text("label", std::string_view(e.id2, strnlen(e.id2, sizeof e.id2)));
    number("ra", e.ra);
    number("dec", e.dec);
    number("inst_mag", e.instrumentalMagnitude);
    number("default_mag", e.magnitude);
    number("flux", e.measured[1]);
    for (int slot = 0; slot < kBandSlots; ++slot) integer(kBandTags[slot], e.bandMilli[slot]);
    integer("idx_catalog", static_cast<std::uint16_t>(e.kind));
    integer("flags", e.flags);
    out += "</comp_star>\r\n\r\n";
  }
  return out;
}

CompStarFile ParseCompStarFile(std::string_view text) {
  const std::string lowered = Lower(text);
  if (lowered.find("</comp_star>") != std::string::npos) return ParseTagged(text);
  CompStarFile file = ParseLines(text);
  // A tagged file cut within its first block.
  if (lowered.find("<comp_star>") != std::string::npos) file.truncated = true;
  return file;
}

CompStarList::AddResult CompStarList::Add(const ComparisonEntry& entry) {
  for (const ComparisonEntry& e : entries_)
    if (AngularSeparationArcsec(e.ra, e.dec, entry.ra, entry.dec) <= kDuplicateCompStarArcsec)
      return AddResult::kDuplicate;
  entries_.push_back(entry);
  return AddResult::kAdded;
}

void CompStarList::Clear() {
  entries_.clear();
}

// Takes the file's entries as they are, without Add's duplicate test.
void CompStarList::Replace(CompStarFile file) {
  entries_ = std::move(file.entries);
  SetChartId(file.chartId);
}

// Marks first and erases afterwards, so all indices refer to the list as it was, in any order and
// with repeats. Rows 0, 2 and 3 of five leave the old rows 1 and 4.
void CompStarList::Remove(std::span<const std::size_t> rows) {
  std::vector<bool> gone(entries_.size(), false);
  for (std::size_t row : rows)
    if (row < gone.size()) gone[row] = true;
  std::size_t k = 0;
  // k is captured by reference because the algorithm may copy its predicate, and every copy must
  // go on with the same count.
  std::erase_if(entries_, [&](const ComparisonEntry&) { return gone[k++]; });
}

void CompStarList::SetCheckStar(std::span<const std::size_t> rows, bool check) {
  for (std::size_t row : rows) {
    if (row >= entries_.size()) continue;
    std::uint16_t& flags = entries_[row].flags;
    // Touches only bit 0x80: flags of 515 become 643 when marked and 515 again when unmarked.
    flags = check ? flags | kCompStarCheck : flags & ~kCompStarCheck;
  }
}

CompStarImport ImportCompStarFile(CompStarList& list, const std::string& path) {
  constexpr std::uint64_t kLargestListFile = 64ull << 20;
  const auto bytes = ReadWholeFile(path, kLargestListFile);
  if (!bytes) return CompStarImport::kUnreadable;
  CompStarFile file =
      ParseCompStarFile({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  if (file.truncated) return CompStarImport::kTruncated;
  // A chart identifier alone is enough to go on, and Replace then leaves the list without stars.
  if (file.entries.empty() && file.chartId.empty()) return CompStarImport::kNoStars;
  list.Replace(std::move(file));
  return CompStarImport::kImported;
}

bool ExportCompStarFile(const CompStarList& list, const std::string& path) {
  const std::string text = ExportCompStars(list.entries(), list.chartId());
  return WriteFileAtomic(path, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}
