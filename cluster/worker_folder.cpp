/*
 * Serves file requests against one root folder that is at most one folder deep for a request.
 * Names are checked as text first, then joined to the root, and the entry found there is examined
 * without following links; that order matters, since joining an absolute name would replace the
 * root. Uploads go into dataset folders through a temporary file, and FindDatasetFolder later
 * recognises those folders by content, whatever they are called. No state is kept between calls,
 * so each one sees the disk as it is then.
 */
#include "cluster/worker_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cluster/dataset_file.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDatasetPrefix = "ds_";

// Both kinds count on every platform, though a backslash is an ordinary file name character on
// Linux.
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Does not look for separators; callers split or search the name first. The colon test refuses
// drive forms such as "c:x", and a NUL would cut the path short in system calls.
bool PlainPart(std::string_view part) {
  return !part.empty() && part != "." && part != ".." &&
         part.find('\0') == std::string_view::npos && part.find(':') == std::string_view::npos;
}

// symlink_status describes the link itself, so a link to a folder is not a folder here. A missing
// entry gives false as well.
bool IsRealFolder(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::directory;
}

bool IsRealFile(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

std::uintmax_t FilesSize(const fs::path& folder) {
  std::uintmax_t sum = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsRealFile(it->path())) sum += fs::file_size(it->path(), ec);
  return sum;
}

// A request path with one separator as a path below root.
fs::path RequestPath(const std::string& root, std::string_view name) {
  // The name must have passed IsSafeRequestName before it comes here.
  std::string local(name);
  std::replace(local.begin(), local.end(), '\\', '/');
  return fs::path(root) / local;
}

// One file of a candidate folder with its digest cached. The read flag is separate from digest, so
// a file that yielded no digest is not read again for the next comparison.
struct HeldFile {
  fs::path path;
  std::int64_t size = 0;
  std::optional<FileDigest> digest;
  bool read = false;
};

std::vector<HeldFile> HeldFiles(const fs::path& folder) {
  std::vector<HeldFile> held;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsRealFile(it->path())) continue;
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(it->path(), sizeError);
    // A file whose size cannot be read is left out and so can never match.
    if (!sizeError) held.push_back({it->path(), static_cast<std::int64_t>(size), {}, false});
  }
  return held;
}

// Each file is read at most once, and only when its length is the one asked for.
const HeldFile* SameFile(std::vector<HeldFile>& held, const DatasetFile& wanted) {
  for (HeldFile& h : held) {
    if (h.size != wanted.size) continue;
    // The length test comes first because hashing reads the whole file. The result stays in held,
    // so later lookups in the same folder reuse it.
    if (!h.read) h.digest = Sha256OfFile(h.path.string()), h.read = true;
    if (h.digest == wanted.digest) return &h;
  }
  return nullptr;
}

}  // namespace

std::string WorkerFolder() {
  const std::string data = DataFolder();
  return data.empty() ? std::string() : data + "/worker_node";
}

bool IsSafeRequestName(std::string_view name, bool oneSeparator) {
  const auto sep = std::find_if(name.begin(), name.end(), IsSeparator);
  if (sep == name.end()) return PlainPart(name);
  if (!oneSeparator) return false;
  // "ds_1\a.fits" splits into "ds_1" and "a.fits". A leading separator leaves an empty head and a
  // trailing one an empty tail, and PlainPart refuses both; a second separator is caught in the
  // tail.
  const std::string_view head = name.substr(0, static_cast<std::size_t>(sep - name.begin()));
  const std::string_view tail = name.substr(head.size() + 1);
  return PlainPart(head) && PlainPart(tail) && std::none_of(tail.begin(), tail.end(), IsSeparator);
}

bool IsDatasetName(std::string_view name) {
  // Strictly longer than the prefix, so "ds_" alone is no dataset name.
  return name.size() > kDatasetPrefix.size() &&
         name.substr(0, kDatasetPrefix.size()) == kDatasetPrefix && IsSafeRequestName(name, false);
}

std::string NodeSizeText(double bytes) {
  // The unit is chosen before rounding, so 1048575 bytes show as "1024.0 KB".
  if (bytes < 1024.0) return PrintfText("%.0f B", bytes);
  if (bytes < 1048576.0) return PrintfText("%.1f KB", bytes / 1024.0);
  return PrintfText("%.1f MB", bytes / 1048576.0);
}

double WorkerFolderSize(const std::string& root) {
  std::uintmax_t sum = FilesSize(root);
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (IsRealFolder(it->path())) sum += FilesSize(it->path());
  return static_cast<double>(sum);
}

FolderListing ListWorkerFolder(const std::string& root, const std::string& folder) {
  FolderListing listing;
  // Filled in before the name is checked, so a refused request still gets back the folder it asked
  // for.
  listing.isRoot = folder.empty();
  listing.folder = folder;
  if (!folder.empty() && !IsSafeRequestName(folder, false)) return listing;
  const fs::path where = folder.empty() ? fs::path(root) : fs::path(root) / folder;
  if (!IsRealFolder(where)) return listing;
  std::error_code ec;
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    FolderEntry e;
    e.name = it->path().filename().string();
    if (IsRealFolder(it->path())) {
      // Below the top level, folders are left out, as no request name can reach into them.
      if (!folder.empty()) continue;
      e.isFolder = true;
      e.size = static_cast<double>(FilesSize(it->path()));
    } else if (IsRealFile(it->path())) {
      std::error_code sizeError;
      e.size = static_cast<double>(fs::file_size(it->path(), sizeError));
    } else {
      continue;
    }
    listing.entries.push_back(std::move(e));
  }
  return listing;
}

bool DeleteWorkerEntry(const std::string& root, const FileDeleteRequest& request) {
  // A file may be named with or without its folder, while a folder has to be a single plain name
  // directly below the root.
  if (!IsSafeRequestName(request.path, !request.isFolder)) return false;
  const fs::path target = RequestPath(root, request.path);
  std::error_code ec;
  if (!request.isFolder) return IsRealFile(target) && fs::remove(target, ec);
  if (!IsRealFolder(target)) return false;
  // Files and links go first and subfolders are passed over. A folder that holds another folder
  // therefore loses its files, stays in place and gives false.
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsRealFolder(it->path())) continue;
    std::error_code removeError;
    if (!fs::remove(it->path(), removeError)) return false;
  }
  return fs::remove(target, ec);  // fails while a folder is left inside
}

bool CleanWorkerDatasets(const std::string& root) {
  bool any = false;
  std::error_code ec;
  std::vector<fs::path> datasets;
  // The prefix alone is enough here, so a folder called "ds_" is collected too. Paths are gathered
  // first so that the removals do not change root under the iterator.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (IsRealFolder(it->path()) && it->path().filename().string().rfind(kDatasetPrefix, 0) == 0)
      datasets.push_back(it->path());
  for (const fs::path& d : datasets) {
    std::error_code removeError;
    fs::remove_all(d, removeError);  // links inside are removed, not followed
    any = true;
  }
  return any;
}

bool WriteWorkerFile(const std::string& root, const std::string& dataset,
                     const std::string& fileName, std::span<const unsigned char> bytes) {
  if (!IsDatasetName(dataset) || !IsSafeRequestName(fileName, false)) return false;
  std::error_code ec;
  // The error code is not looked at, because the folder test below decides. It also refuses a link
  // standing in for the dataset folder or the root.
  fs::create_directories(fs::path(root) / dataset, ec);
  const fs::path folder = fs::path(root) / dataset;
  if (!IsRealFolder(fs::path(root)) || !IsRealFolder(folder)) return false;
  const fs::path target = folder / fileName;
  // Placed in the same folder so that the rename stays within one file system. The process id
  // keeps two processes from sharing a temporary file.
  const fs::path temp = folder / ("." + fileName + ".part" + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, since buffered bytes may fail to reach the disk only at this point.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return false;
    }
  }
  if (fs::symlink_status(target, ec).type() == fs::file_type::symlink) fs::remove(target, ec);
  // Replaces an existing file of that name in one step, so a reader finds the old content or the
  // new, never a mixture.
  fs::rename(temp, target, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

std::optional<FoundDataset> FindDatasetFolder(const std::string& root,
                                              std::span<const DatasetFile> files) {
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsRealFolder(it->path())) continue;
    std::vector<HeldFile> held = HeldFiles(it->path());
    FoundDataset found{it->path().string(), {}};
    // The first file without a match ends the loop and leaves paths shorter than files, which is
    // what the size comparison below detects. Extra files in the folder do no harm. An empty
    // request matches the first real folder met, with no paths.
    for (const DatasetFile& f : files) {
      const HeldFile* same = SameFile(held, f);
      if (!same) break;
      found.paths.push_back(same->path.string());
    }
    if (found.paths.size() == files.size()) return found;
  }
  return std::nullopt;
}
