#pragma once
// The four ICQ key lists (telescope, method, camera, chip): text files of "key<TAB>description"
// lines, shipped in 000_misc beside the program and downloaded into the data folder, where a
// download is staged first and put in place once all four are valid.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IcqKeyEntry {
  std::string key;
  std::string description;
};
using IcqKeyList = std::vector<IcqKeyEntry>;

inline constexpr int kIcqListCount = 4;
inline constexpr int kIcqTelescopeList = 0, kIcqMethodList = 1, kIcqCameraList = 2,
                     kIcqChipList = 3;
inline constexpr std::size_t kIcqKeyChars = 255, kIcqDescriptionChars = 2047;

// "icq_telescope.txt" and so on; empty outside 0-3.
std::string_view IcqShippedListName(int index);
// The service's list name of the download query ("inst_type", "method", "camera", "chip").
std::string_view IcqServiceListName(int index);
// "<data>/download_icq_<list>.txt", or "..._staged.txt"; nothing outside 0-3.
std::optional<std::string> GetIcqListPath(int index, bool staged);

// The entries with both a key and a description, in file order; keys and descriptions longer
// than their limits are cut.
IcqKeyList ParseIcqKeyList(std::string_view text);
// Lines with exactly one tab, text before it and text after it.
int CountValidIcqLines(std::string_view text);
inline bool IsValidIcqListCount(int count) {
  return count > 4;
}

// Counts the valid lines of the downloaded (or staged) file; true when there are more than 4.
// A file that cannot be read shows "Could not open [...] for reading." when showMessages.
bool ValidateIcqListFile(int index, bool staged, bool showMessages, int& count);
// Moves the staged file over the downloaded one.
bool PromoteStagedIcqList(int index);

struct LoadedIcqKeyList {
  IcqKeyList entries;
  std::string path;  // the file read
  bool opened = false;
};
// The downloaded list when it is valid, else the shipped one in shippedFolder (empty: 000_misc
// beside the program).
LoadedIcqKeyList LoadIcqKeyListFile(int index, const std::string& shippedFolder = {});
// The first entry whose key is currentKey, else 0.
int IcqKeySelection(const IcqKeyList& list, std::string_view currentKey);
