#include "reports/track_id.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/designation_ades2.dat";
constexpr std::size_t kMinTrailingDigits = 3;
constexpr std::size_t kMaxTrailingDigits = 100;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

bool IsProvisionalDesignation(std::string_view text) {
  if (text.size() > 5 && AllDigits(text.substr(0, 4)) && text[4] == ' ') return true;
  return text.size() >= 8 && text[1] == '/' && AllDigits(text.substr(2, 4)) && text[6] == ' ';
}

TrailingNumber SplitTrailingNumber(std::string_view text) {
  if (text.size() < kMinTrailingDigits) return {};
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[text.size() - 1 - count])) ++count;
  if (count < kMinTrailingDigits || count > kMaxTrailingDigits) return {};
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text.substr(text.size() - count)) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return {static_cast<int>(count), value};
}

void NextTrackId(std::string& text) {
  if (text.empty()) {
    text = "ABC0001";
    return;
  }
  const int digits = SplitTrailingNumber(text).digits;
  // Counting on the digits themselves keeps every width exact; a carry out of the first digit
  // leaves them all at zero.
  for (auto it = text.rbegin(); it != text.rbegin() + digits; ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
}

std::string LoadLastTrackId() {
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), kTrackIdFileBytes);
  if (!bytes) return {};
  const auto end = std::find(bytes->begin(), bytes->end(), 0);
  std::string text(bytes->begin(), end);
  if (text.size() >= kTrackIdFileBytes) text.resize(kTrackIdFileBytes - 1);
  return text;
}

bool SaveLastTrackId(std::string_view trkSub) {
  ByteWriter writer;
  WriteTextField(writer, trkSub, kTrackIdFileBytes);
  return WriteFileAtomic(DataFolderFile(kFileName), writer.bytes());
}
