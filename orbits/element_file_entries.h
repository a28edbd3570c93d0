#pragma once
// The records of one element file with its comet companion, as the orbital elements window
// shows, deletes and writes them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"

struct ElementEntry {
  OrbitRecord record;
  std::string line;       // as read, line end removed
  std::string epochText;  // "%i-%02i-%02i"
  bool comet = false;     // read from a "cmt" key=[value] line
};

enum class ElementLoadMode { kMain, kCompanion };

// "Orbital Elements [...]" of kinds 100, 300, 400 and 500, else "Orbital Elements".
std::string ElementFileTitle(int kind);
// The comet companion of kinds 300, 400 and 500 in dataFolder; empty for any other kind.
std::string ElementCompanionFile(std::string_view dataFolder, int kind);

// Appends the entries of a file: key=[value] lines ("reg: num", "cmt: num") only in companion
// mode, every other line only in main mode. False when the file cannot be opened.
bool LoadElementEntries(std::string_view path, int kind, ElementLoadMode mode,
                        std::vector<ElementEntry>& entries);

// Writes entries, each line with CR LF: comet entries to cometPath (none when it is empty),
// key=[value] minor-planet entries there too, all others to path. "Unable to open file for
// writing" when a file cannot be written; each file is replaced whole or left as it was.
std::optional<std::string> SaveElementEntries(std::span<const ElementEntry> entries,
                                              std::string_view path, std::string_view cometPath);

// A chosen copy name, ".txt" added when it has no extension.
std::string ElementCopyPath(std::string_view chosen);

// The 13 cells of a row numbered item (from 1).
std::vector<std::string> ElementEntryCells(const ElementEntry& entry, int item);
