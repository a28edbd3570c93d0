#pragma once
// One FITS header and data unit: its cards, its raw header blocks, optionally its data unit
// (big-endian as stored, with padding) and, for the primary unit, the extension units.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/fits_card.h"

struct FitsDateParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  double fraction = 0.0;
};

class FitsFile {
 public:
  using Block = std::array<unsigned char, kFitsBlockSize>;

  void Clear();

  // False when the file cannot be opened, does not begin with SIMPLE, ends before the END
  // card, declares an impossible data size, or (with readData) ends inside a data unit that
  // was to be read. An extension that fails is dropped and marks the file incomplete.
  bool Read(std::string_view path, bool readData);
  // Why the last Read returned false, in words that follow the file's name.
  const std::string& failure() const { return failure_; }
  // False when the block holds the END card.
  bool ParseHeaderBlock(std::span<const unsigned char, kFitsBlockSize> block);
  bool HasAxisKeyword() const;
  // The data bytes of this unit before padding: |BITPIX|/8 x GCOUNT x (PCOUNT + NAXIS1 x ...
  // x NAXISn); nothing for a negative axis or count, NAXIS above 999 or a size beyond 2^62.
  std::optional<std::int64_t> UnpaddedDataSize() const;

  // Value columns of the first card whose keyword matches, case-insensitively on 8 columns;
  // valid until the cards are next edited.
  std::optional<std::string_view> Lookup(std::string_view keyword) const;
  bool GetInt(std::string_view keyword, std::int32_t& out) const;
  bool GetDouble(std::string_view keyword, double& out) const;
  bool GetCard(std::string_view keyword, FitsCard& out) const;
  std::optional<std::string_view> FindDateText() const;
  // Seconds since 1970 UTC with the fraction kept; false (out untouched) without a date.
  bool GetObsTime(double& out) const;
  bool GetObsDateParts(FitsDateParts& out) const;
  FitsDateParts ParseDateTime(std::string_view dateValue) const;
  // The first present keyword of keywords; value "---" when none is.
  bool GetFilterName(std::span<const std::string> keywords, std::string& keyword,
                     std::string& value) const;

  // position: index into the cards, -1 appends. The card returned lives until the next edit.
  FitsCard* SetCard(const FitsValue& value, std::string_view keyword, std::string_view comment,
                    bool insertWhenMissing, int position);
  FitsCard* InsertCard(const FitsValue& value, std::string_view keyword, std::string_view comment,
                       int position);
  FitsCard* InsertRawCard(std::string_view keyword, std::string_view text, bool raw, int position);
  void AppendCardCopy(const FitsCard& card);
  void RemoveCard(std::string_view keyword);

  // Appends the cards, END and blanks up to the next multiple of 2880 bytes of out.
  void WriteHeader(std::vector<unsigned char>& out) const;
  // Rewrites path with these headers and the file's own data units, through a temporary file.
  // Writes nothing when the file cannot be read whole, any of its units failed or was short,
  // or this object has fewer extensions than the file.
  bool SaveHeaders(std::string_view path) const;

  std::int64_t dataSize() const { return dataSize_; }
  std::span<const unsigned char> data() const { return data_; }
  const std::vector<FitsFile>& extensions() const { return extensions_; }
  std::vector<FitsFile>& extensions() { return extensions_; }
  bool extendSeen() const { return extendSeen_; }
  bool primary() const { return primary_; }
  const std::vector<Block>& headerBlocks() const { return headerBlocks_; }
  std::int64_t headerSize() const { return headerSize_; }
  const std::vector<FitsCard>& cards() const { return cards_; }
  // Every unit of the last read was whole: no extension dropped, no data unit short.
  bool complete() const { return complete_; }

 private:
  class Source;
  // block: the block that starts the extension in, the block after it out.
  bool ReadExtension(Source& source, Block& block, bool& another, bool readData);
  bool ReadDataUnit(Source& source, bool readData);
  FitsCard* Insert(FitsCard card, int position);
  bool Fail(std::string_view why);

  std::int64_t dataSize_ = 0;
  std::vector<unsigned char> data_;
  std::vector<FitsFile> extensions_;
  bool extendSeen_ = false;
  bool primary_ = true;
  std::vector<Block> headerBlocks_;
  std::int64_t headerSize_ = 0;
  std::vector<FitsCard> cards_;
  bool complete_ = true;
  std::string failure_;
};
