/*
 * Loads comet orbit records from a cache or, failing that, from the downloaded text, and then
 * writes the cache anew. A download runs on one background thread and afterwards forces a load
 * from the text so that the cache matches the new file. An atomic flag admits one download at a
 * time, a mutex keeps cache writes apart, and the destructor waits for a running download.
 */
#include "orbits/elements_comet.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "orbits/comet_elements_line.h"
#include "orbits/orbit_record_cache.h"
#include "platform/message_box.h"

namespace {

// Far above any element list the Minor Planet Center publishes.
constexpr std::uint64_t kMaxCometFileBytes = 64u << 20;
// Pieces as a 256-byte line buffer takes them; a longer line arrives in several.
constexpr std::size_t kLinePiece = 255;

void ParseCometText(std::string_view text, std::vector<OrbitRecord>& list) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t lineEnd = text.find('\n', position);
    const std::size_t next = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    // A line of 600 characters, line end included, reaches the parser as pieces of 255, 255 and
    // 90.
    const std::size_t length = std::min(next - position, kLinePiece);
    ParseCometElementsLine(text.substr(position, length), list);
    position += length;
  }
}

}  // namespace

void RecordCometDownload(KnownObjectSettings& settings, std::int64_t secondsSince1970) {
  settings.lastCometDownload = secondsSince1970;
  SaveKnownObjectSettings(settings);
}

ElementsComet::~ElementsComet() {
  WaitForDownload();
}

bool ElementsComet::LoadCache(std::string_view path, std::vector<OrbitRecord>& list) {
  OrbitCacheReader reader;
  if (!reader.Open(path, kCometCacheVersion)) return false;
  // The list may already hold other records. A damaged cache removes only what was added here, so
  // LoadFile can go on to the text without duplicates.
  const std::size_t start = list.size();
  while (reader.index() < reader.count()) {
    std::optional<OrbitRecord> record = reader.Next();
    if (!record) {
      list.resize(start);
      return false;
    }
    record->elementType = kElementsComet;
    // Loaded records start without a valid position, whatever the cache stored.
    record->positionValid = false;
    list.push_back(std::move(*record));
  }
  return true;
}

bool ElementsComet::WriteCache(std::string_view path, const std::vector<OrbitRecord>& list) {
  std::vector<OrbitRecord> comets;
  // The caller's list can mix several element types, but this cache holds comets alone.
  std::copy_if(list.begin(), list.end(), std::back_inserter(comets),
               [](const OrbitRecord& r) { return r.elementType == kElementsComet; });
  // The load thread and the download thread can both get here; filtering needs no lock because it
  // works on a local copy.
  const std::lock_guard lock(cacheMutex_);
  return WriteOrbitCache(path, kCometCacheVersion, comets);
}

bool ElementsComet::LoadFile(bool reparse, std::vector<OrbitRecord>& list) {
  const std::string cachePath = DataFolderFile(kCometCacheFile);
  const std::string textPath = DataFolderFile(kCometElementsFile);
  if (cachePath.empty()) return false;
  if (!reparse && LoadCache(cachePath, list)) return true;

  const auto bytes = ReadWholeFile(textPath, kMaxCometFileBytes);
  if (!bytes) return false;
  ParseCometText({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, list);
  // On failure the result is false although the parsed records stay in the list.
  if (!WriteCache(cachePath, list)) {
    platform::MessageBox(mainWindow_, kCometCacheWriteError, "Error");
    return false;
  }
  return true;
}

void ElementsComet::UpdateElements(CometUpdateHost& host) {
  // A failed download gives the buttons back for another try.
  if (!host.DownloadElementsComet()) return host.EnableDatabaseButtons();
  // If the window was closed meanwhile, neither the time is reported nor the cache rebuilt here.
  if (!host.DatabaseWindowOpen()) return;
  host.CometDownloaded(static_cast<std::int64_t>(std::time(nullptr)));
  std::vector<OrbitRecord> rebuilt;
  // Called for the cache it writes; the records themselves are discarded.
  LoadFile(true, rebuilt);
  host.EnableDatabaseButtons();
}

bool ElementsComet::StartCometDownload(CometUpdateHost& host) {
  // Testing and setting in one step keeps two callers from both starting.
  if (downloadBusy_.exchange(true)) return false;
  // A finished thread stays joinable, and assigning over a joinable std::thread ends the program.
  if (downloadThread_.joinable()) downloadThread_.join();
  // The host is held by reference and must outlive the download.
  downloadThread_ = std::thread([this, &host] {
    UpdateElements(host);
    downloadBusy_ = false;
  });
  return true;
}

// The download's log lines are sent to the main thread, which serves them while it waits.
void ElementsComet::WaitForDownload() {
  if (!downloadThread_.joinable()) return;
  // Joining at once could deadlock, the worker waiting for its message to be handled and this
  // thread for the worker.
  platform::WaitUntil([this] { return !downloadBusy_; });
  downloadThread_.join();
}
