/*
 * Locates, checks and parses the four tab-separated key lists, each addressed by an index from 0
 * to 3. Reading goes from a path to the whole text to ForEachLine, which feeds both the strict
 * line count and the more lenient parser. LoadIcqKeyListFile prefers the downloaded file if its
 * count passes and otherwise reads the shipped one. A staged file should be checked with
 * ValidateIcqListFile before PromoteStagedIcqList, which moves it without looking inside.
 */
#include "comets/icq_key_list.h"

#include <array>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/message_box.h"

namespace {

// A longer line is split and each piece is judged as a line of its own: 5000 characters and a line
// feed come out as pieces of 4094 and 907.
constexpr std::size_t kChunkChars = 4094;
constexpr std::uint64_t kMostFileBytes = std::uint64_t{64} << 20;
// The order here and in the other name tables must follow the kIcq...List constants, since the
// index is used directly as the position.
constexpr std::array<std::string_view, kIcqListCount> kStems = {"telescope", "method", "camera",
                                                                "chip"};
constexpr std::array<std::string_view, kIcqListCount> kServiceNames = {"inst_type", "method",
                                                                       "camera", "chip"};

bool InRange(int index) {
  return index >= 0 && index < kIcqListCount;
}

// Calls take with each piece the file is read in: up to and with its line feed, at most
// kChunkChars characters, the text cut at its first CR or LF.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), kChunkChars);
    const std::size_t feed = text.substr(0, size).find('\n');
    // The line feed is counted in, so the next round starts after it; without it an empty line
    // would never be consumed.
    if (feed != std::string_view::npos) size = feed + 1;
    std::string_view line = text.substr(0, size);
    text.remove_prefix(size);
    line = line.substr(0, line.find_first_of("\r\n"));
    take(line);
  }
}

std::optional<std::string> ReadText(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostFileBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string_view IcqShippedListName(int index) {
  constexpr std::array<std::string_view, kIcqListCount> names = {
      "icq_telescope.txt", "icq_method.txt", "icq_camera.txt", "icq_chip.txt"};
  return InRange(index) ? names[std::size_t(index)] : std::string_view{};
}

std::string_view IcqServiceListName(int index) {
  return InRange(index) ? kServiceNames[std::size_t(index)] : std::string_view{};
}

std::optional<std::string> GetIcqListPath(int index, bool staged) {
  if (!InRange(index)) return std::nullopt;
  const std::string stem = "/download_icq_" + std::string(kStems[std::size_t(index)]);
  return DataFolder() + stem + (staged ? "_staged.txt" : ".txt");
}

IcqKeyList ParseIcqKeyList(std::string_view text) {
  IcqKeyList list;
  ForEachLine(text, [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return;
    std::string_view description = line.substr(tab + 1);
    // A third column is dropped: "k<TAB>d<TAB>x" gives key k and description d, while
    // CountValidIcqLines does not count that line.
    description = description.substr(0, description.find('\t'));
    if (tab == 0 || description.empty()) return;
    list.push_back({std::string(line.substr(0, std::min(tab, kIcqKeyChars))),
                    std::string(description.substr(0, kIcqDescriptionChars))});
  });
  return list;
}

int CountValidIcqLines(std::string_view text) {
  int count = 0;
  ForEachLine(text, [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos && tab > 0 && tab + 1 < line.size() &&
        line.find('\t', tab + 1) == std::string_view::npos)
      ++count;
  });
  return count;
}

bool ValidateIcqListFile(int index, bool staged, bool showMessages, int& count) {
  count = 0;
  const auto path = GetIcqListPath(index, staged);
  const auto text = path ? ReadText(*path) : std::nullopt;
  if (!text) {
    // An index out of range has no path to name, so it fails without a message.
    if (showMessages && path)
      platform::MessageBox({}, "Could not open [" + *path + "] for reading.", "Error");
    return false;
  }
  count = CountValidIcqLines(*text);
  return IsValidIcqListCount(count);
}

bool PromoteStagedIcqList(int index) {
  const auto staged = GetIcqListPath(index, true);
  const auto target = GetIcqListPath(index, false);
  return staged && target && MoveFileReplace(*staged, *target);
}

LoadedIcqKeyList LoadIcqKeyListFile(int index, const std::string& shippedFolder) {
  LoadedIcqKeyList loaded;
  int count = 0;
  // Messages are off because a missing or too short download is an ordinary case here that leads
  // to the shipped list.
  if (ValidateIcqListFile(index, false, false, count)) {
    loaded.path = *GetIcqListPath(index, false);
  } else {
    const std::string folder = shippedFolder.empty() ? GetExeFolder() + "/000_misc" : shippedFolder;
    loaded.path = folder + "/" + std::string(IcqShippedListName(index));
  }
  const auto text = ReadText(loaded.path);
  // The path stays filled in on failure, so the caller can tell which file did not open.
  if (!text) return loaded;
  loaded.opened = true;
  loaded.entries = ParseIcqKeyList(*text);
  return loaded;
}

int IcqKeySelection(const IcqKeyList& list, std::string_view currentKey) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].key == currentKey) return static_cast<int>(k);
  // Also the result for an empty list, where 0 is not a valid position.
  return 0;
}
