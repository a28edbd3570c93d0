#pragma once
// The observation files of one object repository, as the repository view lists them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RepositoryItem {
  std::string path;  // folder '/' file name
  int count = 0;     // observations read
  double arcDays = 0.0;
  std::int64_t firstTime = 0, lastTime = 0;  // seconds since 1970, UTC
  int firstYear = 0, firstMonth = 0, firstDay = 0;
  int lastYear = 0, lastMonth = 0, lastDay = 0;
  int row = 0;  // from 1, in reading order
};

// The cells of one row: item, filename, count, arc and the two dates ("---" for a zero arc).
struct RepositoryItemCells {
  std::string item, filename, count, arc, firstDate, lastDate;
};

enum class RepositoryItemColumn { kItem, kFilename, kCount, kArc, kFirst, kLast };

// An 80-column or ADES PSV observation file; any other file gives no observations.
RepositoryItem ReadRepositoryItem(std::string_view path);
// Every non-folder entry named "*.txt" (any case) of folder, in the order the folder lists them.
std::vector<RepositoryItem> FillRepositoryItems(std::string_view folder);
RepositoryItemCells FormatRepositoryItem(const RepositoryItem& item);
// Negative, zero or positive as a lies before, with or after b in the column's order; paths
// compare byte by byte.
int CompareRepositoryItems(const RepositoryItem& a, const RepositoryItem& b,
                           RepositoryItemColumn column);
void SortRepositoryItems(std::vector<RepositoryItem>& items, RepositoryItemColumn column,
                         bool ascending);
