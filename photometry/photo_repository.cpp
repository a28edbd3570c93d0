/*
 * Stores photometry sets as numbered files in folders and finds them again by reading only the
 * start of each file. There is no index: a scan rebuilds the list from the file names and headers,
 * and the lookup by name and the choice of the next number work on that list. A caller therefore
 * scans again after adding, renaming or removing a file. File system errors are not thrown by the
 * listing and scanning loops; they end the loop with what was found so far.
 */
#include "photometry/photo_repository.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "photometry/pho_file.h"

namespace {

namespace fs = std::filesystem;

// The version and the set count, 4 bytes each, come before the name field.
constexpr std::size_t kHeaderBytes = 8 + kPhoNameBytes;

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has. The casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Leaving out '.', '/' and '<' keeps out "..", nested paths and names that RepositoryFolderPath
// would take for the main folder.
bool ValidFolderCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
}

std::optional<RepoEntry> ReadEntry(const fs::path& file) {
  const std::string stem = file.stem().string();
  std::int32_t ident = 0;
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), ident);
  // The number must use up the whole stem: "30x1" parses as 30 but stops at the x and is refused.
  // A number too large for 32 bits sets the error. All this happens before the file is opened.
  if (error != std::errc() || end != stem.data() + stem.size() || ident < kFirstRepositoryNumber)
    return std::nullopt;
  const auto head = ReadFileHead(file.string(), kHeaderBytes);
  if (!head) return std::nullopt;
  ByteReader in(*head);
  const auto version = in.Int32();
  const auto count = in.Int32();
  RepoEntry entry;
  // The order matters: each value is tested for presence before it is used, and a negative count
  // is ruled out before the cast to unsigned. The name is read last, once the reader has passed
  // both integers.
  if (!version || *version < kPhoFileOldestVersion || *version > kPhoFileVersion || !count ||
      *count < 0 || static_cast<std::uint32_t>(*count) > kPhoMaxSets ||
      !ReadTextField(in, kPhoNameBytes, entry.name))
    return std::nullopt;
  entry.ident = ident;
  entry.setCount = *count;
  return entry;
}

}  // namespace

std::string RepositoryRoot() {
  return DataFolderFile(kRepositoryFolder);
}

std::string RepositoryFolderPath(std::string_view folder) {
  std::string path = RepositoryRoot();
  // The test for empty comes first because front() needs at least one character.
  if (!folder.empty() && folder.front() != '<') path.append("/").append(folder);
  return path;
}

std::vector<std::string> ListRepositoryFolders() {
  std::vector<std::string> folders{std::string(kRepositoryMainFolder)};
  std::error_code error;
  // When the root does not exist, the iterator fails to open, the loop is skipped and "<main>" is
  // the whole result.
  for (fs::directory_iterator it(RepositoryRoot(), error), end; !error && it != end;
       it.increment(error))
    if (it->is_directory(error)) folders.push_back(it->path().filename().string());
  return folders;
}

std::vector<RepoEntry> ScanRepositoryFolder(std::string_view folderPath) {
  std::vector<RepoEntry> entries;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(folderPath), error), end; !error && it != end;
       it.increment(error)) {
    // A separate error code is used so that one file whose type cannot be read is skipped without
    // ending the scan.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (auto entry = ReadEntry(it->path())) entries.push_back(std::move(*entry));
  }
  // The file system gives no particular order, so the order by number is made here.
  std::ranges::sort(entries, {}, &RepoEntry::ident);
  return entries;
}

std::int32_t NextRepositoryNumber(std::string_view folderPath,
                                  const std::vector<RepoEntry>& entries) {
  std::int32_t next = kFirstRepositoryNumber;
  for (const RepoEntry& e : entries) next = std::max(next, e.ident + 1);
  // The list knows valid entries only, so the folder itself is asked as well. symlink_status looks
  // at the link and not its target, so a link to nowhere still occupies its number. With entries
  // 300 and 301 and a damaged 302.pho the result is 303.
  std::error_code error;
  while (fs::exists(fs::symlink_status(RepositoryEntryPath(folderPath, next), error))) ++next;
  return next;
}

std::string RepositoryEntryPath(std::string_view folderPath, std::int32_t ident) {
  return std::string(folderPath) + PrintfText("/%i.pho", ident);
}

// The pointer refers into the given vector and is valid only as long as that vector lives
// unchanged. With equal names the first one wins, which in a scanned list is the lowest number.
const RepoEntry* FindRepositoryEntry(const std::vector<RepoEntry>& entries, std::string_view name) {
  for (const RepoEntry& e : entries)
    if (SameText(e.name, name)) return &e;
  return nullptr;
}

std::string CheckRepositoryFolderName(std::string_view name,
                                      const std::vector<std::string>& folders) {
  if (name.empty()) return "Please specify a folder name.";
  // Runs before the character check, so "<MAIN>" is reported as existing and not as an invalid
  // name. The list has to include "<main>" for this, as that of ListRepositoryFolders does.
  for (const std::string& folder : folders)
    if (SameText(folder, name)) return "A folder with that name already exists.";
  if (!std::ranges::all_of(name, ValidFolderCharacter))
    return "Invalid character in folder name.\r\nValid characters are: space, underscore (_), "
           "dash (-), and alphanumeric characters";
  return {};
}

bool CreateRepositoryFolder(std::string_view name) {
  std::error_code error;
  const fs::path folder = fs::path(RepositoryRoot()) / std::string(name);
  fs::create_directories(folder, error);
  // A folder that already exists also gives true. The name is joined as given, so
  // CheckRepositoryFolderName has to be asked first.
  return !error && fs::is_directory(folder, error);
}

bool RenameRepositoryEntry(std::string_view path, std::string_view newName) {
  auto bytes = ReadWholeFile(path, std::uint64_t{1} << 31);
  // A file shorter than its header has no room for the name field, and the copy below would write
  // past its end.
  if (!bytes || bytes->size() < kHeaderBytes) return false;
  ByteWriter name;
  WriteTextField(name, newName, kPhoNameBytes);
  // Offset 8 skips the version and the set count. The field has a fixed size, so nothing after it
  // moves.
  std::ranges::copy(name.bytes(), bytes->begin() + 8);
  return WriteFileAtomic(path, *bytes);
}
