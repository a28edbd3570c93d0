#include "solve_service/xy_list.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>

#include "imagemodel/fits_card.h"

namespace solve_service {
namespace {

constexpr std::size_t kMaxHeaderBlocks = 16;
constexpr std::size_t kRowBytes = 16;

struct Header {
  std::map<std::string, std::string, std::less<>> values;  // keyword -> columns 9 to 80
  std::string firstKeyword;
  std::size_t dataStart = 0;  // offset of the unit's data from the file's start
};

std::size_t PaddedToBlock(std::size_t bytes) {
  return (bytes + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize;
}

// The header unit starting at offset; nothing when no END comes within kMaxHeaderBlocks.
std::optional<Header> ReadHeader(std::span<const unsigned char> bytes, std::size_t offset) {
  Header header;
  const std::size_t limit = std::min(bytes.size(), offset + kMaxHeaderBlocks * kFitsBlockSize);
  for (std::size_t at = offset; at + kFitsCardSize <= limit; at += kFitsCardSize) {
    const std::string_view card(reinterpret_cast<const char*>(bytes.data() + at), kFitsCardSize);
    const std::string keyword(TrimBlanks(card.substr(0, kFitsKeywordSize)));
    if (at == offset) header.firstKeyword = keyword;
    if (keyword == "END") {
      header.dataStart = PaddedToBlock(at + kFitsCardSize - offset) + offset;
      return header;
    }
    if (card.substr(kFitsKeywordSize, 1) == "=") {
      header.values.try_emplace(keyword, std::string(card.substr(kFitsKeywordSize)));
    }
  }
  return {};
}

std::optional<long long> Integer(const Header& header, std::string_view keyword) {
  const auto found = header.values.find(keyword);
  if (found == header.values.end()) return {};
  const std::string text = CleanNumericValue(found->second);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::string Text(const Header& header, std::string_view keyword) {
  const auto found = header.values.find(keyword);
  return found == header.values.end() ? std::string() : ParseFitsValue(found->second);
}

bool IntegerIs(const Header& header, std::string_view keyword, long long wanted) {
  const auto value = Integer(header, keyword);
  return value && *value == wanted;
}

float BigEndianFloat(const unsigned char* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | at[i];
  return std::bit_cast<float>(bits);
}

std::string CheckPrimary(const Header& primary) {
  if (primary.firstKeyword != "SIMPLE" || Text(primary, "SIMPLE") != "T") {
    return "not a FITS file";
  }
  if (!IntegerIs(primary, "NAXIS", 0)) return "the primary unit holds data";
  return {};
}

std::string CheckTableHeader(const Header& table) {
  if (table.firstKeyword != "XTENSION" || Text(table, "XTENSION") != "BINTABLE") {
    return "the first extension is not a binary table";
  }
  if (!IntegerIs(table, "BITPIX", 8) || !IntegerIs(table, "NAXIS", 2) ||
      !IntegerIs(table, "NAXIS1", kRowBytes) || !IntegerIs(table, "PCOUNT", 0) ||
      !IntegerIs(table, "GCOUNT", 1) || !IntegerIs(table, "TFIELDS", 4)) {
    return "the table is not four 4-byte columns";
  }
  static constexpr const char* kColumns[] = {"X", "Y", "FLUX", "BACKGROUND"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string form = Text(table, "TFORM" + n);
    if (Text(table, "TTYPE" + n) != kColumns[i] || (form != "E" && form != "1E")) {
      return "the table's columns are not X, Y, FLUX and BACKGROUND";
    }
  }
  return {};
}

}  // namespace

std::optional<XyList> ParseXyList(std::span<const unsigned char> bytes, std::string& error) {
  const auto primary = ReadHeader(bytes, 0);
  if (!primary) {
    error = "no FITS header";
    return {};
  }
  if (error = CheckPrimary(*primary); !error.empty()) return {};
  const auto table = ReadHeader(bytes, primary->dataStart);
  if (!table) {
    error = "no table extension";
    return {};
  }
  if (error = CheckTableHeader(*table); !error.empty()) return {};
  const auto rows = Integer(*table, "NAXIS2");
  const auto width = Integer(*table, "IMAGEW");
  const auto height = Integer(*table, "IMAGEH");
  if (!rows || *rows < 0 || *rows > static_cast<long long>(kMaxXyRows) ||
      table->dataStart + static_cast<std::size_t>(*rows) * kRowBytes > bytes.size()) {
    error = "the row count does not fit the file";
    return {};
  }
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxImageSide ||
      *height > kMaxImageSide) {
    error = "no image size";
    return {};
  }
  XyList list;
  list.imageWidth = static_cast<int>(*width);
  list.imageHeight = static_cast<int>(*height);
  list.stars.reserve(static_cast<std::size_t>(*rows));
  for (std::size_t row = 0; row < static_cast<std::size_t>(*rows); ++row) {
    const unsigned char* at = bytes.data() + table->dataStart + row * kRowBytes;
    const XyStar star{BigEndianFloat(at), BigEndianFloat(at + 4), BigEndianFloat(at + 8),
                      BigEndianFloat(at + 12)};
    if (!std::isfinite(star.x) || !std::isfinite(star.y) || !std::isfinite(star.flux) ||
        !std::isfinite(star.background)) {
      error = "a row holds a value that is not a number";
      return {};
    }
    list.stars.push_back(star);
  }
  return list;
}

}  // namespace solve_service
