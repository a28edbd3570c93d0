#include "orbits/obs_linker_cmd_line.h"

#include <algorithm>

#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "orbits/known_object_match.h"

namespace {

constexpr int kDefaultLinksShown = 2;

std::string Trimmed(std::string name) {
  TrimNameAtParen(name);
  return name;
}

}  // namespace

std::vector<RankedLink> DefaultShownLinks(std::vector<RankedLink> rows) {
  std::erase_if(rows, [](const RankedLink& r) { return r.rank > kDefaultLinksShown; });
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RankedLink& x, const RankedLink& y) { return x.max < y.max; });
  return rows;
}

std::string FormatLinkResultsCsv(std::span<const RankedLink> shown) {
  std::string text;
  int item = 0;
  for (const RankedLink& r : shown)
    text += PrintfText("%i,\"%s\",\"%s\",%f,%f\r\n", ++item, Trimmed(r.nameA).c_str(),
                       Trimmed(r.nameB).c_str(), r.median, r.max);
  return text;
}

std::string LinkTallyText(std::size_t total, std::size_t computed, std::size_t failed) {
  std::string text = PrintfText("%zu of %zu pairs computed, %zu failed", computed, total, failed);
  if (const std::size_t left = total - computed - failed; left > 0)
    text += PrintfText(", %zu not evaluated", left);
  return text;
}

std::optional<std::string> WriteLinkResultsCsv(std::string_view path,
                                               std::span<const RankedLink> shown) {
  const std::string failure = std::string(kLinkerCsvFailure) + ReasonSuffix(path);
  return WriteWholeFile(path, FormatLinkResultsCsv(shown), failure);
}
