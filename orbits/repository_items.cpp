#include "orbits/repository_items.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "reports/obs_line_readers.h"

namespace {

namespace fs = std::filesystem;

bool IsTxtName(std::string name) {
  if (name.size() < 4) return false;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.ends_with(".txt");
}

std::string DateText(int year, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%i-%02i-%02i", year, month, day);
  return text;
}

ObsLineList ReadObservations(std::string_view path) {
  ObsLineList list;
  if (IsMpc1992ObsFile(path)) {
    ReadMpc1992ObsFile(path, list);
  } else if (IsAdesPsvObsFile(path)) {
    ReadAdesPsvObsFile(path, list);
  }
  return list;
}

}  // namespace

RepositoryItem ReadRepositoryItem(std::string_view path) {
  RepositoryItem item;
  item.path = std::string(path);
  ObsLineList list = ReadObservations(path);
  item.count = static_cast<int>(list.size());
  if (list.empty()) return item;
  std::stable_sort(list.begin(), list.end(),
                   [](const ObsLine& a, const ObsLine& b) { return a.time < b.time; });
  const ObsLine& first = list.front();
  const ObsLine& last = list.back();
  item.firstTime = first.time;
  item.lastTime = last.time;
  item.firstYear = first.year, item.firstMonth = first.month, item.firstDay = first.day;
  item.lastYear = last.year, item.lastMonth = last.month, item.lastDay = last.day;
  item.arcDays = std::fabs(static_cast<double>(last.time - first.time)) / 86400.0;
  return item;
}

std::vector<RepositoryItem> FillRepositoryItems(std::string_view folder) {
  std::vector<RepositoryItem> items;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return items;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!IsTxtName(name) || it->is_directory(ec)) continue;
    items.push_back(ReadRepositoryItem(std::string(folder) + "/" + name));
    items.back().row = static_cast<int>(items.size());
  }
  return items;
}

RepositoryItemCells FormatRepositoryItem(const RepositoryItem& item) {
  RepositoryItemCells cells{
      std::to_string(item.row), item.path, std::to_string(item.count), "---", "---", "---"};
  if (item.arcDays != 0.0) {
    char arc[64];
    std::snprintf(arc, sizeof arc, "%f", item.arcDays);
    cells.arc = arc;
    cells.firstDate = DateText(item.firstYear, item.firstMonth, item.firstDay);
    cells.lastDate = DateText(item.lastYear, item.lastMonth, item.lastDay);
  }
  return cells;
}

int CompareRepositoryItems(const RepositoryItem& a, const RepositoryItem& b,
                           RepositoryItemColumn column) {
  auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
  switch (column) {
    case RepositoryItemColumn::kItem:
      return order(a.row, b.row);
    case RepositoryItemColumn::kFilename:
      return order(a.path, b.path);
    case RepositoryItemColumn::kCount:
      return order(a.count, b.count);
    case RepositoryItemColumn::kArc:
      return order(a.arcDays, b.arcDays);
    case RepositoryItemColumn::kFirst:
      return order(a.firstTime, b.firstTime);
    case RepositoryItemColumn::kLast:
      return order(a.lastTime, b.lastTime);
  }
  return 0;
}

void SortRepositoryItems(std::vector<RepositoryItem>& items, RepositoryItemColumn column,
                         bool ascending) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const RepositoryItem& a, const RepositoryItem& b) {
                     const int c = CompareRepositoryItems(a, b, column);
                     return ascending ? c < 0 : c > 0;
                   });
}
