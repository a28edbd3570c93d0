#pragma once
// The comet elements of the known-object database: ELEMENTS.COMET in the data folder, read
// through its cache ELEMENTS.COMET.bin, and the comet download with its update step.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/known_object_settings.h"
#include "platform/messages.h"

inline constexpr const char* kCometElementsFile = "/ELEMENTS.COMET";
inline constexpr const char* kCometCacheFile = "/ELEMENTS.COMET.bin";
inline constexpr std::int32_t kCometCacheVersion = 0x20008;
inline constexpr std::string_view kCometCacheWriteError =
    "ElementsComet::LoadFile: Unable to save binary variant to file";

// What the update step needs from the database window and the element download. Called on
// the download thread: an implementation reaches its window through the main dialog.
class CometUpdateHost {
 public:
  virtual ~CometUpdateHost() = default;
  // Fetches ELEMENTS.COMET into the data folder; false when it failed or the database window
  // is not open. The download itself belongs to the element-download code.
  virtual bool DownloadElementsComet() = 0;
  virtual bool DatabaseWindowOpen() = 0;
  // The window's settings take the download time (RecordCometDownload) and its dates are
  // shown again.
  virtual void CometDownloaded(std::int64_t secondsSince1970) = 0;
  // "Download Asteroid Elements", "Download Comet Elements" and "Verify Database".
  virtual void EnableDatabaseButtons() = 0;
};

// Sets the last comet download time and saves the settings.
void RecordCometDownload(KnownObjectSettings& settings, std::int64_t secondsSince1970);

class ElementsComet {
 public:
  explicit ElementsComet(platform::WindowHandle mainWindow) : mainWindow_(mainWindow) {}
  ~ElementsComet();
  ElementsComet(const ElementsComet&) = delete;
  ElementsComet& operator=(const ElementsComet&) = delete;

  // Appends the comets to list: from the cache unless reparse is set or the cache is invalid,
  // else from ELEMENTS.COMET, after which the cache is rewritten. False when the text file is
  // missing, or when the cache cannot be written (with a box; the records stay appended).
  bool LoadFile(bool reparse, std::vector<OrbitRecord>& list);

  // The step after a comet download: the time is recorded, the cache rebuilt (the database
  // list takes the new comets at its next load) and the window's buttons enabled again.
  void UpdateElements(CometUpdateHost& host);

  // Runs UpdateElements on the download thread; false while a download runs.
  bool StartCometDownload(CometUpdateHost& host);
  bool IsDownloading() const { return downloadBusy_; }
  // Also on the main thread, which serves the download's sent messages meanwhile.
  void WaitForDownload();

 private:
  bool LoadCache(std::string_view path, std::vector<OrbitRecord>& list);
  bool WriteCache(std::string_view path, const std::vector<OrbitRecord>& list);

  platform::WindowHandle mainWindow_;
  std::atomic<bool> downloadBusy_ = false;
  std::thread downloadThread_;
  // A load and a download's rebuild never write the cache at the same time.
  std::mutex cacheMutex_;
};
