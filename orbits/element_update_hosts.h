#pragma once
// The element downloads as the program runs them: the database window attaches itself while it
// exists, and the download and load threads reach it only by messages sent to it, so each text
// stays with its sender during the call.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "orbits/element_download.h"
#include "orbits/element_update_schedule.h"
#include "orbits/elements_comet.h"
#include "orbits/mpcorb.h"
#include "platform/messages.h"

// To the database window: a log line (the text); a finished download (wParam the ElementFile,
// lParam the time); the download and verify buttons enabled again.
inline constexpr unsigned kMsgDatabaseLog = 32793;
inline constexpr unsigned kMsgDatabaseDownloaded = platform::WM_APP + 164;
inline constexpr unsigned kMsgDatabaseButtons = platform::WM_APP + 165;
// To the main window: open the database window.
inline constexpr unsigned kMsgOpenDatabaseWindow = 32858;

// What the database window does for the downloads; main thread.
class DatabaseWindowPort {
 public:
  virtual ~DatabaseWindowPort() = default;
  virtual void AppendLog(std::string_view text) = 0;
  // Into the window's own settings record, which is saved; the dates are shown again.
  virtual void RecordDownload(ElementFile file, std::int64_t secondsSince1970) = 0;
  virtual void EnableDatabaseButtons() = 0;
};

// The window's handling of the three messages above; false for any other message.
bool HandleDatabaseWindowMessage(platform::Message& message, DatabaseWindowPort& window);

// The open database window as the threads see it; any thread.
class DatabaseWindowLink {
 public:
  void Attach(platform::WindowHandle window);
  void Detach(platform::WindowHandle window);
  bool IsOpen() const;
  platform::WindowHandle Window() const;

  void Log(std::string text) const;
  void Downloaded(ElementFile file, std::int64_t secondsSince1970) const;
  void EnableButtons() const;

 private:
  void Send(platform::Message message) const;

  mutable std::mutex mutex_;
  platform::WindowHandle window_;
};

// The program's side of the downloads and of the schedule check, made once with the database
// and its comet elements.
class ElementUpdates {
 public:
  // database() is asked for only once an update runs.
  ElementUpdates(platform::WindowHandle mainWindow, ElementsComet& comets,
                 std::function<MPCORB&()> database, MpcorbExtraction extraction = {});
  ElementUpdates(const ElementUpdates&) = delete;
  ElementUpdates& operator=(const ElementUpdates&) = delete;

  // The schedule check of every load, before it reads the files.
  void CheckSchedule();

  ElementsComet& cometElements() { return cometElements_; }
  DatabaseWindowLink& window() { return link_; }
  AsteroidUpdateHost& asteroids() { return asteroids_; }
  CometUpdateHost& comets() { return cometHost_; }
  AutoUpdateHost& automatic() { return automatic_; }

 private:
  class Asteroids final : public AsteroidUpdateHost {
   public:
    explicit Asteroids(ElementUpdates& owner) : owner_(owner) {}
    bool DatabaseWindowOpen() override { return owner_.link_.IsOpen(); }
    bool DownloadMpcorb() override;
    bool ExtractMpcorb() override;
    void AsteroidsDownloaded(std::int64_t secondsSince1970) override;
    void Reload(bool automatic) override;
    void EnableDatabaseButtons() override { owner_.link_.EnableButtons(); }

   private:
    ElementUpdates& owner_;
  };
  class Comets final : public CometUpdateHost {
   public:
    explicit Comets(ElementUpdates& owner) : owner_(owner) {}
    bool DownloadElementsComet() override;
    bool DatabaseWindowOpen() override { return owner_.link_.IsOpen(); }
    void CometDownloaded(std::int64_t secondsSince1970) override;
    void EnableDatabaseButtons() override { owner_.link_.EnableButtons(); }

   private:
    ElementUpdates& owner_;
  };
  class Automatic final : public AutoUpdateHost {
   public:
    explicit Automatic(ElementUpdates& owner) : owner_(owner) {}
    bool DatabaseWindowOpen() override { return owner_.link_.IsOpen(); }
    void OpenDatabaseWindow() override;
    void Log(std::string text) override { owner_.link_.Log(std::move(text)); }
    void UpdateComets() override;
    void UpdateAsteroids() override;

   private:
    ElementUpdates& owner_;
  };

  ElementDownloadReport Report() const;
  bool Download(ElementFile file) const;

  platform::WindowHandle mainWindow_;
  ElementsComet& cometElements_;
  std::function<MPCORB&()> database_;
  MpcorbExtraction extraction_;
  DatabaseWindowLink link_;
  Asteroids asteroids_{*this};
  Comets cometHost_{*this};
  Automatic automatic_{*this};
};

// The program's load steps with the schedule check of updates.
ElementLoadSteps ProgramLoadSteps(ElementUpdates& updates);
