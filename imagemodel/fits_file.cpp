#include "imagemodel/fits_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/binary_io.h"
#include "foundation/regular_file.h"
#include "foundation/time_conversions.h"
#include "platform/unique_fd.h"

// A file read front to back; knows its size so that no length is trusted beyond it.
class FitsFile::Source {
 public:
  bool Open(std::string_view path) {
    std::optional<RegularFile> file = OpenRegularFile(path);
    if (!file) return false;
    fd_ = std::move(file->fd);
    size_ = static_cast<std::int64_t>(file->size);
    return true;
  }

  std::int64_t remaining() const { return size_ - position_; }

  // Reads until out is full or the file ends; the count read.
  std::size_t Read(std::span<unsigned char> out) {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = ::read(fd_.get(), out.data() + done, out.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
  }

  void Skip(std::int64_t count) {
    position_ += std::min(count, remaining());
    ::lseek(fd_.get(), position_, SEEK_SET);
  }

 private:
  UniqueFd fd_;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

namespace {

constexpr std::int64_t kBlock = static_cast<std::int64_t>(kFitsBlockSize);
constexpr std::int64_t kMaxDataSize = std::int64_t{1} << 62;

constexpr std::string_view kNoSimpleCard = "is not a FITS file (no SIMPLE card)";
constexpr std::string_view kNoEndCard = "ends inside its header (no END card)";

// A file shorter than one block: a FITS file cut short or another kind of file (a small JPEG).
std::string_view ShortFirstBlockFailure(const FitsFile::Block& block, std::size_t got) {
  if (got == 0) return "is empty";
  constexpr std::string_view kSimple = "SIMPLE  ";
  const bool simple = got >= kSimple.size() &&
                      std::equal(kSimple.begin(), kSimple.end(), block.begin(),
                                 [](char a, unsigned char b) { return a == std::toupper(b); });
  return simple ? kNoEndCard : kNoSimpleCard;
}

bool FirstKeywordIs(const FitsFile& unit, std::string_view keyword) {
  return !unit.cards().empty() && FitsKeywordMatches(unit.cards().front(), PadFitsKeyword(keyword));
}

// "XTENSION=" in the block before its first NUL.
bool StartsExtension(const FitsFile::Block& block) {
  const auto end = std::find(block.begin(), block.end(), '\0');
  const std::string_view text(reinterpret_cast<const char*>(block.data()), end - block.begin());
  return text.find("XTENSION=") != std::string_view::npos;
}

bool AnyAxisKeyword(std::span<const FitsCard> cards) {
  return std::any_of(cards.begin(), cards.end(), [](const FitsCard& card) {
    return FitsKeywordMatches(card, "NAXIS   ") || FitsKeywordMatches(card, "NAXIS1  ") ||
           FitsKeywordMatches(card, "NAXIS2  ");
  });
}

constexpr int kMaxAxes = 999;

// The first card of each keyword the data size depends on, found in one pass over the cards.
struct SizeCards {
  std::optional<std::string_view> bitpix, naxis, pcount, gcount;
  std::vector<std::optional<std::string_view>> axes =
      std::vector<std::optional<std::string_view>>(kMaxAxes + 1);
};

// n of a keyword "NAXISn" (1 to 999, no leading zero); 0 for any other keyword.
int AxisNumber(std::string_view name) {
  if (!name.starts_with("NAXIS") || name.size() == 5 || name[5] == '0') return 0;
  int number = 0;
  for (char c : name.substr(5)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

SizeCards FindSizeCards(std::span<const FitsCard> cards) {
  SizeCards found;
  const auto note = [](std::optional<std::string_view>& slot, const FitsCard& card) {
    if (!slot) slot = card.value;
  };
  for (const FitsCard& card : cards) {
    if (card.keyword.size() != kFitsKeywordSize) continue;
    std::string name = card.keyword.substr(0, card.keyword.find_last_not_of(' ') + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "BITPIX")
      note(found.bitpix, card);
    else if (name == "NAXIS")
      note(found.naxis, card);
    else if (name == "PCOUNT")
      note(found.pcount, card);
    else if (name == "GCOUNT")
      note(found.gcount, card);
    else if (const int axis = AxisNumber(name); axis > 0)
      note(found.axes[axis], card);
  }
  return found;
}

std::int32_t IntValue(std::string_view valueColumns) {
  const long long parsed = std::strtoll(CleanNumericValue(valueColumns).c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(parsed, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
}

std::int32_t IntOr(const std::optional<std::string_view>& value, std::int32_t fallback) {
  return value ? IntValue(*value) : fallback;
}

bool MultiplyChecked(std::int64_t& total, std::int64_t factor) {
  if (factor < 0) return false;
  if (factor != 0 && total > kMaxDataSize / factor) return false;
  total *= factor;
  return true;
}

int Digits(std::string_view text, std::size_t from, std::size_t count) {
  if (from >= text.size()) return 0;
  return std::atoi(std::string(text.substr(from, count)).c_str());
}

bool IsDigitAt(std::string_view text, std::size_t index) {
  return index < text.size() && std::isdigit(static_cast<unsigned char>(text[index]));
}

// A run of digits at pos; its length (0 when none).
std::size_t DigitRun(std::string_view text, std::size_t pos) {
  std::size_t n = 0;
  while (IsDigitAt(text, pos + n)) ++n;
  return n;
}

int TwoDigitYear(int year) {
  return year < 70 ? 2000 + year : 1900 + year;
}

// DD/MM/YY, D/M/YY and the like (also with four-digit years), or YYYY/MM/DD.
bool ParseSlashDate(std::string_view raw, FitsDateParts& parts) {
  const std::size_t a = DigitRun(raw, 0);
  if (a == 0 || a >= raw.size() || raw[a] != '/') return false;
  const std::size_t b = DigitRun(raw, a + 1);
  const std::size_t second = a + 1 + b;
  if (b == 0 || second >= raw.size() || raw[second] != '/') return false;
  const std::size_t c = DigitRun(raw, second + 1);
  if (a == 4) {
    if (b != 2 || c < 2) return false;
    parts.year = Digits(raw, 0, 4);
    parts.month = Digits(raw, 5, 2);
    parts.day = Digits(raw, 8, 2);
    return true;
  }
  if (a > 2 || b > 2 || c < 2) return false;
  parts.day = Digits(raw, 0, a);
  parts.month = Digits(raw, a + 1, b);
  const bool fourDigits = IsDigitAt(raw, second + 3);
  parts.year = fourDigits ? Digits(raw, second + 1, 4) : TwoDigitYear(Digits(raw, second + 1, 2));
  return true;
}

void ParseTimeText(std::string_view time, FitsDateParts& parts) {
  parts.hour = Digits(time, 0, 2);
  parts.minute = Digits(time, 3, 2);
  parts.second = Digits(time, 6, 2);
  std::size_t pos = 8;
  while (pos < time.size() && time[pos] == '.') ++pos;
  double scale = 0.1;
  for (; IsDigitAt(time, pos) && scale > 1e-12; ++pos, scale /= 10)
    parts.fraction += (time[pos] - '0') * scale;
}

}  // namespace

void FitsFile::Clear() {
  cards_.clear();
  headerBlocks_.clear();
  extensions_.clear();
  data_.clear();
  data_.shrink_to_fit();
  dataSize_ = 0;
  headerSize_ = 0;
  extendSeen_ = false;
  complete_ = true;
  failure_.clear();
}

bool FitsFile::ParseHeaderBlock(std::span<const unsigned char, kFitsBlockSize> block) {
  for (std::size_t k = 0; k < kFitsBlockSize / kFitsCardSize; ++k) {
    const char* card = reinterpret_cast<const char*>(block.data()) + k * kFitsCardSize;
    const std::size_t length = ::strnlen(card, kFitsCardSize);
    const std::string_view text(card, length);
    const std::string_view keyword = text.substr(0, kFitsKeywordSize);
    if (PadFitsKeyword(keyword) == "END     ") return false;
    FitsCard parsed{std::string(keyword),
                    std::string(length > kFitsKeywordSize ? text.substr(kFitsKeywordSize) : "")};
    if (parsed.keyword == "EXTEND  ") extendSeen_ = true;
    cards_.push_back(std::move(parsed));
  }
  return true;
}

bool FitsFile::HasAxisKeyword() const {
  return AnyAxisKeyword(cards_);
}

std::optional<std::int64_t> FitsFile::UnpaddedDataSize() const {
  const SizeCards found = FindSizeCards(cards_);
  const std::int32_t naxis = IntOr(found.naxis, 0);
  if (naxis < 1) return 0;
  if (naxis > kMaxAxes) return std::nullopt;
  const std::int32_t bitpix = IntOr(found.bitpix, 0);
  const std::int32_t pcount = IntOr(found.pcount, 0);
  const std::int32_t gcount = IntOr(found.gcount, 1);
  std::int64_t samples = 1;
  for (int axis = 1; axis <= naxis; ++axis)
    if (!MultiplyChecked(samples, IntOr(found.axes[axis], 0))) return std::nullopt;
  if (pcount < 0) return std::nullopt;
  std::int64_t bytes = samples + pcount;
  if (!MultiplyChecked(bytes, gcount) || !MultiplyChecked(bytes, std::abs(bitpix / 8)))
    return std::nullopt;
  return bytes;
}

bool FitsFile::ReadDataUnit(Source& source, bool readData) {
  const std::optional<std::int64_t> bytes = UnpaddedDataSize();
  if (!bytes) return false;
  const std::int64_t padded = (*bytes + kBlock - 1) / kBlock * kBlock;
  // A last unit may lack its padding; its data bytes must all be there.
  const bool whole = *bytes <= source.remaining();
  if (!readData) {
    complete_ = complete_ && whole;
    source.Skip(padded);
    return true;
  }
  if (!whole) return false;
  data_.assign(static_cast<std::size_t>(padded), 0);
  if (source.Read(std::span(data_.data(), static_cast<std::size_t>(*bytes))) !=
      static_cast<std::size_t>(*bytes)) {
    data_.clear();
    return false;
  }
  source.Read(std::span(data_).subspan(static_cast<std::size_t>(*bytes)));
  dataSize_ = padded;
  return true;
}

bool FitsFile::Fail(std::string_view why) {
  failure_ = why;
  return false;
}

bool FitsFile::Read(std::string_view path, bool readData) {
  Clear();
  Source source;
  if (!source.Open(path)) return Fail("cannot be opened as a regular file");
  Block block;
  bool more = true;
  while (more) {
    const std::size_t got = source.Read(block);
    if (got != kFitsBlockSize)
      return Fail(headerBlocks_.empty() ? ShortFirstBlockFailure(block, got) : kNoEndCard);
    headerBlocks_.push_back(block);
    headerSize_ += kBlock;
    more = ParseHeaderBlock(block);
    if (!FirstKeywordIs(*this, "SIMPLE")) return Fail(kNoSimpleCard);
  }
  if (!UnpaddedDataSize()) return Fail("declares an impossible data size");
  if (!ReadDataUnit(source, readData)) return Fail("ends inside its data");
  if (source.Read(block) != kFitsBlockSize || !(StartsExtension(block) || extendSeen_)) return true;
  for (bool another = true; another;) {
    FitsFile child;
    child.primary_ = false;
    if (!child.ReadExtension(source, block, another, readData)) {
      complete_ = false;
      break;
    }
    complete_ = complete_ && child.complete_;
    extensions_.push_back(std::move(child));
  }
  return true;
}

bool FitsFile::ReadExtension(Source& source, Block& block, bool& another, bool readData) {
  another = false;
  headerBlocks_.push_back(block);
  headerSize_ = kBlock;
  bool more = ParseHeaderBlock(block);
  if (!FirstKeywordIs(*this, "XTENSION")) return false;
  // Only the cards of each new block are looked at, so long headers read in linear time.
  bool axisSeen = false;
  std::size_t checked = 0;
  while (more) {
    axisSeen = axisSeen || AnyAxisKeyword(std::span(cards_).subspan(checked));
    checked = cards_.size();
    if (!axisSeen || source.Read(block) != kFitsBlockSize) return false;
    headerBlocks_.push_back(block);
    headerSize_ += kBlock;
    more = ParseHeaderBlock(block);
  }
  if (!ReadDataUnit(source, readData)) return false;
  another = source.Read(block) == kFitsBlockSize && StartsExtension(block);
  return true;
}

std::optional<std::string_view> FitsFile::Lookup(std::string_view keyword) const {
  const std::string padded = PadFitsKeyword(keyword);
  for (const FitsCard& card : cards_)
    if (FitsKeywordMatches(card, padded)) return std::string_view(card.value);
  return std::nullopt;
}

bool FitsFile::GetInt(std::string_view keyword, std::int32_t& out) const {
  const auto value = Lookup(keyword);
  if (!value) return false;
  out = IntValue(*value);
  return true;
}

bool FitsFile::GetDouble(std::string_view keyword, double& out) const {
  out = 0.0;
  const auto value = Lookup(keyword);
  if (!value) return false;
  out = std::strtod(CleanNumericValue(*value).c_str(), nullptr);
  return true;
}

bool FitsFile::GetCard(std::string_view keyword, FitsCard& out) const {
  const std::string padded = PadFitsKeyword(keyword);
  for (const FitsCard& card : cards_) {
    if (!FitsKeywordMatches(card, padded)) continue;
    out = card;
    return true;
  }
  return false;
}

std::optional<std::string_view> FitsFile::FindDateText() const {
  for (std::string_view keyword : {"GPS_SUTC", "DATE-OBS", "DATE_OBS", "DATE"})
    if (auto value = Lookup(keyword)) return value;
  return std::nullopt;
}

FitsDateParts FitsFile::ParseDateTime(std::string_view dateValue) const {
  FitsDateParts parts;
  const std::string cleaned = CleanNumericValue(dateValue);
  const bool quoted = dateValue.size() > 2 && dateValue[2] == '\'';
  if (!quoted || !ParseSlashDate(dateValue.substr(3), parts)) {
    parts.year = Digits(cleaned, 0, 4);
    parts.month = Digits(cleaned, 5, 2);
    parts.day = Digits(cleaned, 8, 2);
  }
  std::string time;
  if (IsDigitAt(cleaned, 10)) {
    time = cleaned.substr(10);
  } else if (IsDigitAt(cleaned, 11)) {
    time = cleaned.substr(11);
  } else {
    for (std::string_view keyword : {"TIME-OBS", "TIME_OBS", "TIME", "UT"}) {
      if (const auto value = Lookup(keyword)) {
        time = CleanNumericValue(*value);
        break;
      }
    }
  }
  if (!time.empty()) ParseTimeText(time, parts);
  return parts;
}

bool FitsFile::GetObsDateParts(FitsDateParts& out) const {
  out = FitsDateParts{1970, 1, 1, 0, 0, 0, 0.0};
  const auto date = FindDateText();
  if (!date) return false;
  out = ParseDateTime(*date);
  return true;
}

bool FitsFile::GetObsTime(double& out) const {
  FitsDateParts parts;
  if (!GetObsDateParts(parts)) return false;
  out = static_cast<double>(MakeTime64Utc(parts.year, parts.month, parts.day, parts.hour,
                                          parts.minute, parts.second)) +
        parts.fraction;
  return true;
}

bool FitsFile::GetFilterName(std::span<const std::string> keywords, std::string& keyword,
                             std::string& value) const {
  value = "---";
  for (const std::string& name : keywords) {
    if (const auto text = Lookup(name)) {
      keyword = name;
      value = ParseFitsValue(*text);
      return true;
    }
  }
  return false;
}

FitsCard* FitsFile::Insert(FitsCard card, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= cards_.size()) {
    cards_.push_back(std::move(card));
    return &cards_.back();
  }
  return &*cards_.insert(cards_.begin() + position, std::move(card));
}

FitsCard* FitsFile::SetCard(const FitsValue& value, std::string_view keyword,
                            std::string_view comment, bool insertWhenMissing, int position) {
  const std::string padded = PadFitsKeyword(keyword);
  for (FitsCard& card : cards_) {
    if (!FitsKeywordMatches(card, padded)) continue;
    card.value = FormatFitsValue(value, comment);
    return &card;
  }
  return insertWhenMissing ? InsertCard(value, keyword, comment, position) : nullptr;
}

FitsCard* FitsFile::InsertCard(const FitsValue& value, std::string_view keyword,
                               std::string_view comment, int position) {
  return Insert({PadFitsKeyword(keyword), FormatFitsValue(value, comment)}, position);
}

FitsCard* FitsFile::InsertRawCard(std::string_view keyword, std::string_view text, bool raw,
                                  int position) {
  std::string value = raw ? std::string(text) : "= " + std::string(text.substr(0, 70));
  value.resize(kFitsValueSize, ' ');
  return Insert({PadFitsKeyword(keyword), std::move(value)}, position);
}

void FitsFile::AppendCardCopy(const FitsCard& card) {
  cards_.push_back(card);
}

void FitsFile::RemoveCard(std::string_view keyword) {
  const std::string padded = PadFitsKeyword(keyword);
  const auto found = std::find_if(cards_.begin(), cards_.end(), [&](const FitsCard& card) {
    return FitsKeywordMatches(card, padded);
  });
  if (found != cards_.end()) cards_.erase(found);
}

void FitsFile::WriteHeader(std::vector<unsigned char>& out) const {
  for (const FitsCard& card : cards_) {
    std::string text = card.keyword.substr(0, kFitsKeywordSize);
    text.resize(kFitsKeywordSize, ' ');
    text += card.value.substr(0, kFitsValueSize);
    text.resize(kFitsCardSize, ' ');
    out.insert(out.end(), text.begin(), text.end());
  }
  const std::string_view end = "END";
  out.insert(out.end(), end.begin(), end.end());
  out.resize((out.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, ' ');
}

bool FitsFile::SaveHeaders(std::string_view path) const {
  FitsFile file;
  if (!file.Read(path, true) || !file.complete()) return false;
  if (extensions_.size() < file.extensions().size()) return false;
  std::vector<unsigned char> bytes;
  WriteHeader(bytes);
  bytes.insert(bytes.end(), file.data().begin(), file.data().end());
  for (std::size_t i = 0; i < file.extensions().size(); ++i) {
    extensions_[i].WriteHeader(bytes);
    const auto data = file.extensions()[i].data();
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  return WriteFileAtomic(path, bytes);
}
