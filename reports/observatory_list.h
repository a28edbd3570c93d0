#pragma once
// The user's observatories in list_observatories.txt (data folder), in the user's order, with
// the active one and the next unique id; older fixed-record lists are migrated on loading.

#include <string>
#include <string_view>
#include <vector>

#include "reports/observatory.h"

inline constexpr int kObservatoryListVersion = 131071;  // 0x1ffff
inline constexpr int kFirstObservatoryId = 1000;

class ObservatoryList {
 public:
  std::vector<Observatory> entries;
  int activeId = -1;
  int nextId = kFirstObservatoryId;

  // Empties the list; the active and next ids stay.
  void Clear();
  // Reads the list of the data folder (or migrates a fixed-record list); nothing is written.
  bool Load();
  // Rewrites the file whole; nothing, without a message, when it cannot be written.
  void Save() const;

  Observatory* FindById(int uniqueId);
  const Observatory* FindById(int uniqueId) const;
  const Observatory* Active() const { return FindById(activeId); }
};

std::string ObservatoryListPath();
// The text of the file without the byte-order mark, lines ending in CR CR LF as written.
std::string FormatObservatoryListText(const ObservatoryList& list);
// Fills list from the text of the file (byte-order mark removed); false for another version.
bool ParseObservatoryListText(std::u16string_view text, ObservatoryList& list);
