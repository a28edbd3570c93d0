/*
 * Connects the element downloads, which run on worker threads, with the database window. The link
 * sends each event as a message to the attached window, and the message handler there turns it
 * back into a call on the window's port. ElementUpdates owns the link and three small hosts; the
 * update code calls these hosts, and they forward to the shared link, download routine, comet
 * elements and database.
 */
#include "orbits/element_update_hosts.h"

#include <ctime>
#include <utility>

#include "foundation/paths.h"

namespace {

std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

bool HandleDatabaseWindowMessage(platform::Message& message, DatabaseWindowPort& window) {
  switch (message.id) {
    case kMsgDatabaseLog:
      // A message without text still logs, as an empty line.
      window.AppendLog(message.text ? *message.text : std::string());
      return true;
    case kMsgDatabaseDownloaded:
      // Undoes the cast made in Downloaded; lParam is the time in seconds since 1970.
      window.RecordDownload(static_cast<ElementFile>(message.wParam), message.lParam);
      return true;
    case kMsgDatabaseButtons:
      window.EnableDatabaseButtons();
      return true;
    default:
      return false;
  }
}

void DatabaseWindowLink::Attach(platform::WindowHandle window) {
  std::lock_guard lock(mutex_);
  window_ = window;
}

void DatabaseWindowLink::Detach(platform::WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Only the attached window can clear the handle, so a late detach leaves a newer window in
  // place.
  if (window_ == window) window_ = {};
}

bool DatabaseWindowLink::IsOpen() const {
  // A snapshot: the window may detach right after the answer.
  return static_cast<bool>(Window());
}

platform::WindowHandle DatabaseWindowLink::Window() const {
  std::lock_guard lock(mutex_);
  return window_;
}

// Sent without the lock: the window may detach while its handler runs.
void DatabaseWindowLink::Send(platform::Message message) const {
  // Works on a copy of the handle; with no window attached the message is dropped.
  if (const platform::WindowHandle window = Window())
    platform::SendMessage(window, std::move(message));
}

void DatabaseWindowLink::Log(std::string text) const {
  Send(platform::MakeTextMessage(kMsgDatabaseLog, std::move(text)));
}

void DatabaseWindowLink::Downloaded(ElementFile file, std::int64_t secondsSince1970) const {
  Send(platform::MakeMessage(kMsgDatabaseDownloaded, static_cast<platform::WPARAM>(file),
                             static_cast<platform::LPARAM>(secondsSince1970)));
}

void DatabaseWindowLink::EnableButtons() const {
  Send(platform::MakeMessage(kMsgDatabaseButtons));
}

ElementUpdates::ElementUpdates(platform::WindowHandle mainWindow, ElementsComet& comets,
                               std::function<MPCORB&()> database, MpcorbExtraction extraction)
    : mainWindow_(mainWindow),
      cometElements_(comets),
      database_(std::move(database)),
      extraction_(std::move(extraction)) {}

void ElementUpdates::CheckSchedule() {
  CheckAutoUpdateNow(database_().reparse(), automatic_);
}

ElementDownloadReport ElementUpdates::Report() const {
  // The open state is taken once, when the report is built, while the log function looks the
  // window up again for each text. It captures this, so the report must not outlive the object.
  return {mainWindow_, link_.IsOpen(), [this](std::string text) { link_.Log(std::move(text)); }};
}

bool ElementUpdates::Download(ElementFile file) const {
  return DownloadElementFile(file, ElementServer(file), DataFolder(), Report());
}

bool ElementUpdates::Asteroids::DownloadMpcorb() {
  return owner_.Download(ElementFile::kAsteroids);
}

bool ElementUpdates::Asteroids::ExtractMpcorb() {
  // The leading :: reaches the free function; without it the name would find this method.
  return ::ExtractMpcorb(DataFolder(), owner_.Report(), owner_.extraction_);
}

void ElementUpdates::Asteroids::AsteroidsDownloaded(std::int64_t secondsSince1970) {
  owner_.link_.Downloaded(ElementFile::kAsteroids, secondsSince1970);
}

// Automatic: on the load thread, which goes on with its own load afterwards.
void ElementUpdates::Asteroids::Reload(bool automatic) {
  MPCORB& database = owner_.database_();
  const platform::WindowHandle window = owner_.link_.Window();
  if (!automatic) {
    // Loads start on the main thread only, which keeps two starts from racing.
    platform::RunOnMainThread([&] {
      // The captures refer to locals of Reload, so this has to run before Reload returns.
      database.SetNotifyWindow(window);
      database.StartLoad(true);
    });
    return;
  }
  // The surrounding load has its own notify window and reparse flag. Both are kept here and put
  // back after the nested load.
  const platform::WindowHandle notify = database.notifyWindow();
  const bool reparse = database.reparse();
  database.SetNotifyWindow(window);
  // While this is set, CheckAutoUpdateNow returns at once, so a schedule check during the nested
  // load cannot start another update.
  database.SetReparse(true);
  database.LoadFile(true);
  database.SetNotifyWindow(notify);
  database.SetReparse(reparse);
}

bool ElementUpdates::Comets::DownloadElementsComet() {
  return owner_.Download(ElementFile::kComets);
}

void ElementUpdates::Comets::CometDownloaded(std::int64_t secondsSince1970) {
  owner_.link_.Downloaded(ElementFile::kComets, secondsSince1970);
}

void ElementUpdates::Automatic::OpenDatabaseWindow() {
  // Sent, not posted: the call returns after the main window has handled it, so the schedule check
  // can ask straight afterwards whether the window is open.
  platform::SendMessage(owner_.mainWindow_, platform::MakeMessage(kMsgOpenDatabaseWindow));
}

void ElementUpdates::Automatic::UpdateComets() {
  owner_.cometElements_.UpdateElements(owner_.cometHost_);
}

void ElementUpdates::Automatic::UpdateAsteroids() {
  UpdateAsteroidElements(owner_.asteroids_, true, Now);
}

ElementLoadSteps ProgramLoadSteps(ElementUpdates& updates) {
  ElementLoadSteps steps = ProgramLoadSteps(updates.cometElements());
  // Replaces just this step of the comet load steps. It holds a reference, so updates must outlive
  // the returned steps.
  steps.checkAutoUpdate = [&updates] { updates.CheckSchedule(); };
  return steps;
}
