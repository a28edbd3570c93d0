/*
 * Keeps a newest-first list of names in memory and copies it to and from a binary file of
 * fixed-size entries. Load starts by emptying the list, so a failed load never leaves old names
 * behind. The editing methods change memory alone; a caller that wants a change to last must call
 * Save afterwards.
 */
#include "reports/recent_object_names.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kEntryBytes = kRecentObjectNameBytes + 4;
// 8 header bytes plus 100,000 entries of 260 bytes: 26,000,008, the limit handed to ReadWholeFile.
constexpr std::uint64_t kMostFileBytes = 8 + std::uint64_t{kEntryBytes} * 100000;

}  // namespace

std::string DownloadObsNamesFile() {
  return DataFolderFile("/conf_download_obs.dat");
}

bool RecentObjectNames::Load(std::string_view path) {
  Clear();
  const std::optional<std::vector<unsigned char>> bytes = ReadWholeFile(path, kMostFileBytes);
  if (!bytes) return false;
  ByteReader r(*bytes);
  const std::optional<std::int32_t> version = r.Int32();
  const std::optional<std::int32_t> count = r.Int32();
  if (version != kRecentObjectNamesVersion || !count) return false;
  // The count is not relied on alone: a count of 9 with 260 bytes left gives one entry, and a
  // negative count gives none, yet Load still returns true.
  for (std::int32_t i = 0; i < *count && r.remaining() >= kEntryBytes; ++i) {
    RecentObjectName entry;
    ReadTextField(r, kRecentObjectNameBytes, entry.name);
    entry.value = r.Int32().value_or(0);
    entries_.push_back(std::move(entry));
  }
  return true;
}

bool RecentObjectNames::Save(std::string_view path) const {
  ByteWriter w;
  w.Int32(kRecentObjectNamesVersion);
  w.Int32(static_cast<std::int32_t>(entries_.size()));
  for (const RecentObjectName& entry : entries_) {
    WriteTextField(w, entry.name, kRecentObjectNameBytes);
    w.Int32(entry.value);
  }
  return WriteFileAtomic(path, w.bytes());
}

void RecentObjectNames::Remove(std::string_view name) {
  std::erase_if(entries_, [&](const RecentObjectName& e) { return e.name == name; });
}

void RecentObjectNames::AddFront(std::string_view name, std::int32_t value) {
  entries_.insert(entries_.begin(), RecentObjectName{std::string(name), value});
}

void RecentObjectNames::Trim() {
  if (entries_.size() > kMostRecentObjectNames) entries_.resize(kMostRecentObjectNames);
}

void RecentObjectNames::Use(std::string_view name, std::int32_t value) {
  // Removal has to come first, or it would erase the entry just added.
  Remove(name);
  AddFront(name, value);
  Trim();
}
