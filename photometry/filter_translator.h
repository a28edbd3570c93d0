#pragma once
// The translation of FITS filter keywords and values into catalog band ids (100 to 111) and
// image filter ids (100 to 113). settings_filter_translator.dat (data folder): int32 version
// 0x1FFFF, then the 4680-byte table: the keyword list text (2048 bytes), 40 rows of 52 bytes
// (value text of 40 bytes, used byte, 3 reserved, int32 band, int32 filter), 552 reserved bytes.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kFilterTranslatorFile = "settings_filter_translator.dat";
inline constexpr std::int32_t kFilterTranslatorVersion = 0x1FFFF;
inline constexpr std::size_t kFilterTableBytes = 4680;
inline constexpr std::size_t kFilterTableRows = 40;
inline constexpr std::size_t kFilterKeywordTextBytes = 2048;
inline constexpr std::size_t kFilterValueBytes = 40;

struct FilterTableRow {
  std::string value;
  bool used = false;
  std::int32_t magBand = 0;
  std::int32_t filter = 0;
};

// The table as it is stored, byte for byte.
class FilterTable {
 public:
  FilterTable() { SetDefaults(); }
  // "FILTER, FILTERS" and the rows U, B, V, R, I.
  void SetDefaults();

  std::string KeywordText() const;
  // Cut to the field's 2047 characters.
  void SetKeywordText(std::string_view text);
  FilterTableRow Row(std::size_t index) const;
  // The value is cut to 39 characters.
  void SetRow(std::size_t index, const FilterTableRow& row);
  void ClearRow(std::size_t index);
  // The used rows moved to the front in their order, the rest cleared.
  void CompactRows();
  std::size_t UsedRowCount() const;

  std::span<const unsigned char, kFilterTableBytes> bytes() const { return bytes_; }
  void SetBytes(std::span<const unsigned char, kFilterTableBytes> bytes);

 private:
  std::array<unsigned char, kFilterTableBytes> bytes_{};
};

enum class AddFilterResult { kAdded, kEmptyValue, kTableFull };
// Into the first free row: band 100 + bandChoice, filter 100 + filterChoice.
AddFilterResult AddFilterEntry(FilterTable& table, std::string_view value, int bandChoice,
                               int filterChoice);
// Clears the used rows at the given positions among the used rows (the list's rows), then
// compacts.
void RemoveFilterEntries(FilterTable& table, std::span<const std::size_t> listRows);

// The defaults, then the file when it has version 0x1FFFF (true).
bool LoadFilterTable(FilterTable& table);
bool SaveFilterTable(const FilterTable& table);
std::vector<unsigned char> EncodeFilterTableFile(const FilterTable& table);
bool DecodeFilterTableFile(std::span<const unsigned char> bytes, FilterTable& table);

struct FilterTranslation {
  std::string value;
  std::int32_t magBand = -1;
  std::int32_t filter = -1;
};

// The lists the program reads: the keywords in typed order and the used rows in table order.
class FilterTranslator {
 public:
  void ParseKeywordList(const FilterTable& table);
  // The first translation equal to value, case-sensitive; -1 for both when none.
  FilterTranslation Translate(std::string_view value) const;

  const std::vector<std::string>& keywords() const { return keywords_; }
  const std::vector<FilterTranslation>& translations() const { return translations_; }

 private:
  std::vector<std::string> keywords_;
  std::vector<FilterTranslation> translations_;
};

// Blanks and tabs dropped anywhere, a comma ends a keyword, a line end ends the text; no empty
// keyword; each at most 255 characters.
std::vector<std::string> ParseFilterKeywords(std::string_view text);
