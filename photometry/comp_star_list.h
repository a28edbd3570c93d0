#pragma once
// The active comparison stars: entries in insertion order, check stars by flag 0x80, the AAVSO
// chart identifier, and the list files: the tagged file (<comp_star> blocks, optionally after an
// <aavso_chart_id> line) and the older COMPSTAR line file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/catalog_star.h"

using ComparisonEntry = CatalogStar;

inline constexpr std::uint16_t kCompStarCheck = 0x0080;
// A COMPSTAR file's stars: generic magnitude valid, photometry star, reference star.
inline constexpr std::uint16_t kCompStarLineFlags = 515;
inline constexpr double kDuplicateCompStarArcsec = 0.5;

struct CompStarFile {
  std::string chartId;
  std::vector<ComparisonEntry> entries;
  bool truncated = false;  // the text ended within a star
};

class CompStarList {
 public:
  enum class AddResult { kAdded, kDuplicate };
  // A star within 0.5" of one in the list is refused.
  AddResult Add(const ComparisonEntry& entry);
  void Clear();
  // Replaces the whole list and the chart identifier.
  void Replace(CompStarFile file);
  // Rows given by their index; indices outside the list are ignored.
  void Remove(std::span<const std::size_t> rows);
  void SetCheckStar(std::span<const std::size_t> rows, bool check);

  const std::vector<ComparisonEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  const std::string& chartId() const { return chartId_; }
  void SetChartId(std::string_view id) { chartId_ = id.substr(0, 255); }

 private:
  std::vector<ComparisonEntry> entries_;
  std::string chartId_;
};

// The tagged file's text, lines ending CR LF; empty for an empty list without a chart id.
std::string ExportCompStars(std::span<const ComparisonEntry> entries, std::string_view chartId);
// A text holding "</comp_star>" (any case) is read as a tagged file, any other as COMPSTAR
// lines. Blocks with a missing element and incomplete COMPSTAR stars are skipped.
CompStarFile ParseCompStarFile(std::string_view text);
enum class CompStarImport { kImported, kUnreadable, kNoStars, kTruncated };
inline constexpr char kCompStarFileEndedText[] =
    "The file ends within a comparison star; the list is left as it was.";
// The list is replaced only by a whole file that holds a star or a chart identifier.
CompStarImport ImportCompStarFile(CompStarList& list, const std::string& path);
// False when the file cannot be written.
bool ExportCompStarFile(const CompStarList& list, const std::string& path);

// One tagged block's inside; nothing when a mandatory element is missing.
std::optional<ComparisonEntry> ParseCompStarEntry(std::string_view block);
