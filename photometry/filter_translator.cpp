/*
 * Keeps the table that turns FITS filter values into band and filter ids, as the exact byte image
 * that goes to disk. Rows are decoded from the image on reading and encoded into it on writing, so
 * bytes without a meaning here survive a load and save as long as their row is not rewritten.
 * Editing works on FilterTable; FilterTranslator takes a snapshot of it, so ParseKeywordList must
 * run again after a change before Translate sees it.
 */
#include "photometry/filter_translator.h"

#include <algorithm>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// The rows follow the keyword text directly: row 1 starts at 2048 + 52 = 2100, and its band at
// 2144.
constexpr std::size_t kRowsAt = kFilterKeywordTextBytes;
constexpr std::size_t kRowBytes = 52;
constexpr std::size_t kUsedAt = 40;
constexpr std::size_t kBandAt = 44;
constexpr std::size_t kFilterAt = 48;
constexpr std::size_t kKeywordCharacters = 255;

// A field without a NUL loses its last byte, so a 40-byte value yields at most 39 characters, the
// same limit PutText keeps.
std::string TextAt(std::span<const unsigned char> field) {
  const auto end = std::find(field.begin(), field.end(), 0);
  return {field.begin(), end == field.end() ? end - 1 : end};
}

// The field is cleared first, so no rest of a longer old text stays behind, and the last byte is
// never written, so a NUL always ends the text.
void PutText(std::span<unsigned char> field, std::string_view text) {
  std::fill(field.begin(), field.end(), 0);
  std::copy_n(text.begin(), std::min(text.size(), field.size() - 1), field.begin());
}

// Low byte first on every platform: 65 00 00 00 in hex is 101. The shifts are done unsigned so
// that negative ids pass through unharmed.
std::int32_t Int32At(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | p[k];
  return static_cast<std::int32_t>(v);
}

void PutInt32(unsigned char* p, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k, v >>= 8) p[k] = static_cast<unsigned char>(v & 0xFF);
}

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kFilterTranslatorFile));
}

}  // namespace

void FilterTable::SetDefaults() {
  bytes_.fill(0);
  SetKeywordText("FILTER, FILTERS");
  const FilterTableRow defaults[] = {
      {"U", true, 109, 113}, {"B", true, 100, 101}, {"V", true, 101, 102},
      {"R", true, 102, 103}, {"I", true, 103, 104},
  };
  for (std::size_t i = 0; i < std::size(defaults); ++i) SetRow(i, defaults[i]);
}

std::string FilterTable::KeywordText() const {
  return TextAt(std::span(bytes_).first(kFilterKeywordTextBytes));
}

void FilterTable::SetKeywordText(std::string_view text) {
  PutText(std::span(bytes_).first(kFilterKeywordTextBytes), text);
}

// Only the value 1 counts as used; any other byte there makes the row free. The index is not
// checked and must be below kFilterTableRows.
FilterTableRow FilterTable::Row(std::size_t index) const {
  const unsigned char* row = bytes_.data() + kRowsAt + kRowBytes * index;
  return {TextAt({row, kFilterValueBytes}), row[kUsedAt] == 1, Int32At(row + kBandAt),
          Int32At(row + kFilterAt)};
}

// The whole row is zeroed first, its three reserved bytes included.
void FilterTable::SetRow(std::size_t index, const FilterTableRow& r) {
  unsigned char* row = bytes_.data() + kRowsAt + kRowBytes * index;
  std::fill_n(row, kRowBytes, 0);
  PutText({row, kFilterValueBytes}, r.value);
  row[kUsedAt] = r.used ? 1 : 0;
  PutInt32(row + kBandAt, r.magBand);
  PutInt32(row + kFilterAt, r.filter);
}

void FilterTable::ClearRow(std::size_t index) {
  SetRow(index, {});
}

// The used rows are copied out before anything is written, because the writes go over the same
// bytes.
void FilterTable::CompactRows() {
  std::vector<FilterTableRow> used;
  for (std::size_t i = 0; i < kFilterTableRows; ++i)
    if (Row(i).used) used.push_back(Row(i));
  for (std::size_t i = 0; i < kFilterTableRows; ++i)
    i < used.size() ? SetRow(i, used[i]) : ClearRow(i);
}

std::size_t FilterTable::UsedRowCount() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kFilterTableRows; ++i) count += Row(i).used ? 1 : 0;
  return count;
}

void FilterTable::SetBytes(std::span<const unsigned char, kFilterTableBytes> bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

AddFilterResult AddFilterEntry(FilterTable& table, std::string_view value, int bandChoice,
                               int filterChoice) {
  if (value.empty()) return AddFilterResult::kEmptyValue;
  // A free row in the middle is filled before those after it, so the new entry need not be the
  // last one. Duplicate values are accepted.
  for (std::size_t i = 0; i < kFilterTableRows; ++i) {
    if (table.Row(i).used) continue;
    // The choices count from zero: band choice 3 and filter choice 5 are stored as 103 and 105.
    table.SetRow(i, {std::string(value), true, 100 + bandChoice, 100 + filterChoice});
    return AddFilterResult::kAdded;
  }
  return AddFilterResult::kTableFull;
}

void RemoveFilterEntries(FilterTable& table, std::span<const std::size_t> listRows) {
  // The list positions are resolved before any row is cleared, so several removals do not shift
  // one another. With U, B, V, R, I, the positions 1 and 3 remove B and R. Positions past the end
  // are ignored.
  std::vector<std::size_t> usedRows;
  for (std::size_t i = 0; i < kFilterTableRows; ++i)
    if (table.Row(i).used) usedRows.push_back(i);
  for (std::size_t listRow : listRows)
    if (listRow < usedRows.size()) table.ClearRow(usedRows[listRow]);
  table.CompactRows();
}

std::vector<unsigned char> EncodeFilterTableFile(const FilterTable& table) {
  ByteWriter w;
  w.Int32(kFilterTranslatorVersion);
  w.Bytes(table.bytes());
  return w.Take();
}

// The table is written only after both checks pass, so a refused file leaves it as it was.
bool DecodeFilterTableFile(std::span<const unsigned char> bytes, FilterTable& table) {
  ByteReader r(bytes);
  const auto version = r.Int32();
  if (version != kFilterTranslatorVersion || r.remaining() < kFilterTableBytes) return false;
  table.SetBytes(bytes.subspan(4).first<kFilterTableBytes>());
  return true;
}

bool LoadFilterTable(FilterTable& table) {
  // The defaults come first because a missing or refused file returns false and the caller still
  // needs a usable table.
  table.SetDefaults();
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kFilterTableBytes);
  return bytes && DecodeFilterTableFile(*bytes, table);
}

bool SaveFilterTable(const FilterTable& table) {
  return WriteFileAtomic(SettingsPath(), EncodeFilterTableFile(table));
}

std::vector<std::string> ParseFilterKeywords(std::string_view text) {
  std::vector<std::string> keywords;
  std::string current;
  const auto finish = [&] {
    if (!current.empty()) keywords.push_back(current);
    current.clear();
  };
  for (char c : text) {
    // Only the first line counts, but the keyword in progress is still kept by the last finish().
    if (c == '\r' || c == '\n') break;
    if (c == ' ' || c == '\t') continue;
    if (c == ',') {
      finish();
      continue;
    }
    // Characters past the limit are dropped without starting a new keyword; the next comma does
    // that.
    if (current.size() < kKeywordCharacters) current += c;
  }
  finish();
  return keywords;
}

void FilterTranslator::ParseKeywordList(const FilterTable& table) {
  keywords_ = ParseFilterKeywords(table.KeywordText());
  translations_.clear();
  for (std::size_t i = 0; i < kFilterTableRows; ++i) {
    const FilterTableRow row = table.Row(i);
    if (row.used) translations_.push_back({row.value, row.magBand, row.filter});
  }
}

// The comparison is exact, without trimming or case folding. Row values hold at most 39
// characters, so a longer header value never matches, even if its beginning does.
FilterTranslation FilterTranslator::Translate(std::string_view value) const {
  for (const FilterTranslation& t : translations_)
    if (t.value == value) return t;
  return {std::string(value), -1, -1};
}
