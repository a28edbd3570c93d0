#include "review/auto_run_input.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/image_file_extensions.h"

namespace fs = std::filesystem;

std::string FilterInputPath(std::string_view path) {
  std::string filtered;
  for (char c : path)
    if (c != '"') filtered += c;
  while (!filtered.empty() && (filtered.back() == '/' || filtered.back() == '\\'))
    filtered.pop_back();
  return filtered;
}

bool IsRunOutputName(std::string_view inputName, std::string_view entryName) {
  const std::size_t k = inputName.size(), n = entryName.size();
  if (k == 0 || n <= k || n < 3 || !entryName.starts_with(inputName) || entryName[k] != '_')
    return false;
  for (std::size_t i = k; i < n; ++i)
    if (entryName[i] != '_' && entryName[i - 1] != '_') return false;
  return true;
}

namespace {

// A link or a file goes as itself; a folder with its contents, unless it is protected.
bool RemoveEntry(const fs::path& path, std::span<const std::string> protectedFolders) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec) return false;
  if (fs::is_directory(status)) return DeleteFolderContents(path.string(), true, protectedFolders);
  return fs::remove(path, ec) && !ec;
}

}  // namespace

RunOutputRemoval RemoveRunOutputs(std::string_view inputFolder,
                                  std::span<const std::string> protectedFolders) {
  RunOutputRemoval result;
  const fs::path input(inputFolder);
  const std::string inputName = input.filename().string();
  const fs::path parent = input.has_parent_path() ? input.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> matching;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(inputName + "_")) continue;
    result.candidates.push_back(name);
    if (IsRunOutputName(inputName, name)) matching.push_back(it->path());
  }
  std::sort(matching.begin(), matching.end());
  for (const fs::path& path : matching) {
    (RemoveEntry(path, protectedFolders) ? result.removed : result.refused)
        .push_back(path.string());
  }
  return result;
}

std::optional<std::vector<std::string>> ListFolderImages(std::string_view folder) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code statusError;
    // A link to a file counts as the file; folders, devices and pipes do not.
    if (!it->is_regular_file(statusError)) continue;
    const std::string name = it->path().filename().string();
    if (IsImageFileName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(std::string(folder) + "/" + name);
  return paths;
}

ImageSelection ImageSelectionOf(int selection) {
  constexpr int kFirstCounts[] = {11, 15, 20, 25, 30};
  if (selection == 0) return {ImageSelection::Kind::kAll, 0};
  if (selection >= 1 && selection <= 9) return {ImageSelection::Kind::kEveryNth, selection + 1};
  if (selection >= 10 && selection <= 14)
    return {ImageSelection::Kind::kFirst, kFirstCounts[selection - 10]};
  return {ImageSelection::Kind::kInvalid, 0};
}

std::vector<int> RowsBeyondFirst(int rowCount, int count) {
  std::vector<int> rows;
  if (rowCount <= 1) return rows;
  for (int row = std::max(count, 1); row < rowCount; ++row) rows.push_back(row);
  return rows;
}

ImageCountCheck CheckImageCount(int count, bool runTracker, bool requireMinimum) {
  if (count < 1) return {false, "CheckFileCount: 0 images identified; cannot proceed."};
  if (count >= kAutoRunMinImages)
    return {true, PrintfText("CheckFileCount: %i image(s) identified [OK]", count)};
  if (runTracker && requireMinimum) {
    return {false,
            PrintfText("CheckFileCount: %i image(s) identified; a minimum of %i are needed to run "
                       "the tracker",
                       count, kAutoRunMinImages)};
  }
  return {true, PrintfText("CheckFileCount: %i image(s) identified; a minimum of %i are desired "
                           "[warning]",
                           count, kAutoRunMinImages)};
}
