#include "orbits/element_file_entries.h"

#include <fstream>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "orbits/element_blocks.h"
#include "orbits/mpcorb_line.h"

namespace {

constexpr std::size_t kLineMax = 1023;
constexpr const char* kWriteError = "Unable to open file for writing";

bool IsBlockLine(std::string_view line) {
  return line.find("reg: num") != std::string_view::npos ||
         line.find("cmt: num") != std::string_view::npos;
}

std::optional<ElementEntry> ParseEntry(const std::string& line, int kind, ElementLoadMode mode) {
  std::vector<OrbitRecord> records;
  bool comet = false;
  if (mode == ElementLoadMode::kMain) {
    ParseMpcorbLine(line, records, kind);
  } else if (!ParseMinorPlanetBlock(line, records, kind)) {
    comet = ParseCometBlock(line, records);
  }
  if (records.empty()) return std::nullopt;
  ElementEntry entry{records.front(), line, "", comet};
  entry.epochText = PrintfText("%i-%02i-%02i", entry.record.epochYear, entry.record.epochMonth,
                               entry.record.epochDay);
  return entry;
}

std::string Fixed(double value, const char* format, bool dashes) {
  return dashes ? "---" : PrintfText(format, value);
}

}  // namespace

std::string ElementFileTitle(int kind) {
  switch (kind) {
    case kElementsMpcorb:
      return "Orbital Elements [MPCORB.DAT]";
    case kElementsCustom:
      return "Orbital Elements [CUSTOM]";
    case kElementsNeocp:
      return "Orbital Elements [NEOCP]";
    case kElementsRecent:
      return "Orbital Elements [RECENTLY CONFIRMED]";
    default:
      return "Orbital Elements";
  }
}

std::string ElementCompanionFile(std::string_view dataFolder, int kind) {
  const char* name = kind == kElementsCustom   ? "/COMET.CUSTOM"
                     : kind == kElementsNeocp  ? "/COMET.NEOCP"
                     : kind == kElementsRecent ? "/COMET.RECENT"
                                               : nullptr;
  return name ? std::string(dataFolder) + name : std::string();
}

bool LoadElementEntries(std::string_view path, int kind, ElementLoadMode mode,
                        std::vector<ElementEntry>& entries) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kLineMax) line.resize(kLineMax);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (IsBlockLine(line) != (mode == ElementLoadMode::kCompanion)) continue;
    if (auto entry = ParseEntry(line, kind, mode)) entries.push_back(std::move(*entry));
  }
  return true;
}

std::optional<std::string> SaveElementEntries(std::span<const ElementEntry> entries,
                                              std::string_view path, std::string_view cometPath) {
  if (path.empty()) return "No file path available";
  std::string mainText, cometText;
  for (const ElementEntry& entry : entries) {
    std::string& target = entry.comet || IsBlockLine(entry.line) ? cometText : mainText;
    target += entry.line + "\r\n";
  }
  if (WriteWholeFile(path, mainText, kWriteError)) return kWriteError;
  if (!cometPath.empty() && WriteWholeFile(cometPath, cometText, kWriteError)) return kWriteError;
  return std::nullopt;
}

std::string ElementCopyPath(std::string_view chosen) {
  return GetExtension(chosen).empty() ? std::string(chosen) + ".txt" : std::string(chosen);
}

std::vector<std::string> ElementEntryCells(const ElementEntry& entry, int item) {
  const OrbitRecord& r = entry.record;
  const bool dash = entry.comet;
  return {std::to_string(item),
          r.numberText,
          r.name,
          Fixed(r.absoluteMagnitude, "%.2f", dash),
          Fixed(r.slope, "%.2f", dash),
          entry.epochText,
          Fixed(r.meanAnomaly, "%f", dash),
          PrintfText("%f", r.argumentOfPerihelion),
          PrintfText("%f", r.ascendingNode),
          PrintfText("%f", r.inclination),
          PrintfText("%f", r.eccentricity),
          Fixed(r.meanMotion, "%f", dash),
          Fixed(r.semiMajorAxis, "%f", dash)};
}
