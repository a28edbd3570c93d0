/*
 * Downloads observations for the objects on two web pages and turns the stored files into orbital
 * element files, on background threads. In OnPageDownloaded page 0 leads to page 1, and page 1
 * starts BatchThread, which reads both saved pages and files the responses in repository folders.
 * RefreshThread, started separately, reads those folders and writes the element files. Each thread
 * has two flags: the running one refuses new work, the live one tells Join that the thread is
 * about to end.
 */
#include "reports/neocp_batch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "orbits/find_orb_elements_run.h"
#include "orbits/object_repositories.h"
#include "platform/message_box.h"
#include "reports/mpc_http.h"
#include "reports/mpc_pages.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgProgressLog = 32793;
constexpr unsigned kMsgRepositoriesRefill = 32794;
constexpr std::size_t kMostRecentObjects = 100;
constexpr int kRecentMaxAgeYears = 2;

// First parameter of kMsgDownloadStatus when it goes to the progress window. The main window gets
// the same message with 0 before the work and 1 after it, so the meaning depends on the receiver.
enum ProgressCommand : platform::WPARAM { kPercent = 0, kCaption = 1, kCurrent = 2, kTotal = 3 };

std::string PageFile(int pageIndex) {
  const char* middle = pageIndex == 0 ? "NEOCP" : pageIndex == 1 ? "Elsewhere" : "UNKNOWN";
  return DataFolderFile(std::string("/response_page_download_") + middle + ".txt");
}

std::string RepositoryFolder(std::string_view repository) {
  return DataFolderFile("/repo_" + std::string(repository));
}

// An unreadable page gives an empty list, which the caller reports as zero objects. Only the first
// 4095 characters of a line are searched, so an item whose "UT)" lies beyond them is passed over.
std::vector<DesignationPair> RecentlyConfirmed() {
  std::string text;
  std::vector<DesignationPair> pairs;
  if (!ReadUtf8TextFile(PageFile(1), text)) return pairs;
  const int year = CurrentUtcYear();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    ParsePrevDesignationItem(std::string_view(line).substr(0, 4095), pairs, kRecentMaxAgeYears,
                             year);
  return pairs;
}

bool IsTxtName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".txt";
}

// The *.txt files of folder (no folders), by name; nothing when it cannot be read.
std::optional<std::vector<std::string>> TxtFiles(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> files;
  // An error during the walk ends it but keeps the names gathered so far; only a failed open gives
  // nullopt.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (IsTxtName(it->path().filename().string()) && !it->is_directory(ec))
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The first line replaces the file, later ones are appended. The caller keeps one opened flag per
// output file; it stays false while WriteWholeFile returns a value, so the next line then tries a
// fresh write.
void AddElementsLine(const std::string& file, const std::string& line, bool& opened) {
  const std::string text = line + "\r\n";
  if (opened) {
    AppendWholeText(file, text);
    return;
  }
  opened = !WriteWholeFile(file, text, "").has_value();
}

}  // namespace

// Slashes of both kinds become underscores before IsPlainFileName judges the name, so "C/2025 B2"
// gives "C_2025 B2.txt" rather than a subfolder. Names that differ only in those characters share
// one file.
std::optional<std::string> NeocpObjectFile(std::string_view folder, std::string_view object) {
  if (object.find("..") != std::string_view::npos) return std::nullopt;
  std::string name(object);
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  if (!IsPlainFileName(name)) return std::nullopt;
  return std::string(folder) + "/" + name + ".txt";
}

// The source is one fixed response file whatever the object is, so this has to run right after the
// DownloadObs call for the same object. The is_directory test decides whether the folder is
// usable, not the error code of its creation.
bool CopyResponseToRepository(std::string_view object, std::string_view repository) {
  const std::string folder = RepositoryFolder(repository);
  const std::optional<std::string> target = NeocpObjectFile(folder, object);
  if (!target) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  return CopyFileNarrow(DataFolderFile("/" + std::string(kExistingObsResponseFile)), *target,
                        false);
}

// stopping_ is set first so that the loops leave at their next Cancelled call and OnPageDownloaded
// starts nothing new. The joins are needed because destroying a joinable std::thread ends the
// program.
NeocpBatch::~NeocpBatch() {
  stopping_ = true;
  Wait();
  Join(pageThread_, pageLive_);
  Join(batchThread_, batchLive_);
  Join(refreshThread_, refreshLive_);
}

// Once the live flag is down, join() has just the tail of the thread function to wait for. A
// finished thread must come through here before its variable is assigned again, as assigning over
// a joinable std::thread calls std::terminate.
void NeocpBatch::Join(std::thread& thread, const std::atomic<bool>& live) {
  platform::WaitUntil([&live] { return !live; });
  if (thread.joinable()) thread.join();
}

void NeocpBatch::Wait() {
  platform::WaitUntil([this] { return !pageLive_ && !batchLive_ && !refreshLive_; });
}

ExistingObsHosts NeocpBatch::Hosts() const {
  return hosts_ ? *hosts_ : ProgramExistingObsHosts();
}

void NeocpBatch::LogLine(std::string_view text) const {
  platform::SendMessage(links_.mainWindow,
                        platform::MakeTextMessage(kMsgProgressLog, std::string(text), 0, 0));
}

bool NeocpBatch::StartMpcPageDownload(std::string_view path, int pageIndex) {
  if (pageRunning_) {
    platform::MessageBox(links_.textForm, "Download in progress... Please wait.", "Error");
    return false;
  }
  Join(pageThread_, pageLive_);
  pageIndex_ = pageIndex;
  // The flags go up before the thread starts; set afterwards, they could overwrite the false that
  // the thread stores at its end and stay true for good.
  pageRunning_ = true;
  pageLive_ = true;
  pageThread_ = std::thread(&NeocpBatch::PageThread, this, std::string(path), pageIndex);
  return true;
}

void NeocpBatch::PageThread(std::string path, int pageIndex) {
  HttpPostForm(links_.mainWindow, Hosts().observationServer, path, PageFile(pageIndex));
  // Lowered before the message is posted, because OnPageDownloaded starts the next page and would
  // be refused while this is true. The live flag falls last, since Join relies on it.
  pageRunning_ = false;
  platform::PostMessage(links_.textForm, platform::MakeMessage(kMsgMpcPageDownloaded, 0, 0));
  pageLive_ = false;
}

// The batch writes the repository folders that the refresh reads, so each keeps the other from
// starting. Page downloads have their own check on pageRunning_.
bool NeocpBatch::RefuseWhileBusy() const {
  const char* text = batchRunning_ ? "Observations are currently being downloaded.  Please wait."
                     : refreshRunning_ ? "Elements are currently being updated.  Please wait."
                                       : nullptr;
  if (!text) return false;
  platform::MessageBox(links_.textForm, text, "Error");
  return true;
}

void NeocpBatch::OnPageDownloaded() {
  if (stopping_) return;
  switch (pageIndex_) {
    case 0:
      LogLine("Downloading 'Recently Confirmed' page...");
      StartMpcPageDownload(kPrevDesignationsPath, 1);
      return;
    case 1:
      LogLine("Download of 'NEOCP' and 'Recently Confirmed' pages completed OK");
      if (RefuseWhileBusy()) return;
      Join(batchThread_, batchLive_);
      batchRunning_ = true;
      batchLive_ = true;
      batchThread_ = std::thread(&NeocpBatch::BatchThread, this);
      return;
    default:
      LogLine("Unexpected page downloaded.");
  }
}

bool NeocpBatch::StartElementRefresh() {
  if (RefuseWhileBusy()) return false;
  Join(refreshThread_, refreshLive_);
  refreshRunning_ = true;
  refreshLive_ = true;
  refreshThread_ = std::thread(&NeocpBatch::RefreshThread, this);
  return true;
}

// The main window is told first, and only then is the progress window asked for, on the main
// thread. On an empty handle the callers skip their own part without counting it as a cancel.
platform::WindowHandle NeocpBatch::OpenProgress(const char* missingText) const {
  platform::SendMessage(links_.mainWindow, platform::MakeMessage(kMsgDownloadStatus, 0, 0));
  platform::WindowHandle window;
  if (links_.progressWindow) platform::RunOnMainThread([&] { window = links_.progressWindow(); });
  if (!window) platform::MessageBox(links_.textForm, missingText, "Error");
  return window;
}

// Asked before each object, so a download or orbit run already started is finished first. When
// stopping_ is set, the call into the main thread is skipped.
bool NeocpBatch::Cancelled() const {
  bool cancelled = stopping_;
  if (!cancelled && links_.cancelRequested)
    platform::RunOnMainThread([&] { cancelled = links_.cancelRequested(); });
  return cancelled;
}

void NeocpBatch::Progress(platform::WindowHandle window, platform::WPARAM what,
                          platform::LPARAM value, std::optional<std::string> text) const {
  platform::Message message = platform::MakeMessage(kMsgDownloadStatus, what, value);
  message.text = std::move(text);
  platform::SendMessage(window, std::move(message));
}

void NeocpBatch::NotifyRepositories() const {
  platform::WindowHandle window;
  if (links_.repositoriesWindow)
    platform::RunOnMainThread([&] { window = links_.repositoriesWindow(); });
  if (window) platform::SendMessage(window, platform::MakeMessage(kMsgRepositoriesRefill, 0, 0));
}

void NeocpBatch::BatchThread() {
  bool cancelled = DownloadObsFromNeocp();
  if (!cancelled) cancelled = DownloadObsFromElsewhere();
  if (cancelled)
    platform::MessageBox(links_.textForm, "Download of observations canceled", "Info");
  else
    platform::MessageBox(links_.textForm, "Download complete.", platform::kProgramName);
  batchRunning_ = false;
  platform::SendMessage(links_.mainWindow, platform::MakeMessage(kMsgDownloadStatus, 1, 0));
  batchLive_ = false;
}

// True means cancelled and nothing else: a missing window or an empty name list gives false, so
// BatchThread still goes on to the second page.
bool NeocpBatch::DownloadObsFromNeocp() {
  const platform::WindowHandle progress =
      OpenProgress("DownloadObsFromNEOCP: NULL == pDlgStatusDownloadObs");
  if (!progress) return false;
  std::vector<std::string> names;
  ReadNeocpObjectNames(PageFile(0), names);
  if (names.empty()) {
    platform::MessageBox(links_.textForm, "Zero objects returned from NEOCP page", "Info");
    return false;
  }
  const ExistingObsHosts hosts = Hosts();
  const auto total = static_cast<platform::LPARAM>(names.size());
  Progress(progress, kPercent, 0);
  Progress(progress, kCaption, 0, "Downloading from NEOCP...");
  Progress(progress, kTotal, total);
  for (platform::LPARAM i = 1; i <= total; ++i) {
    if (Cancelled()) return true;
    std::string name = names[static_cast<std::size_t>(i - 1)];
    if (DownloadObs(name, true, hosts, links_.mainWindow))
      CopyResponseToRepository(name, kNeocpRepository);
    // Integer percent, rounded down: with 3 objects it goes 33, 66, 100.
    Progress(progress, kPercent, i * 100 / total);
    Progress(progress, kCurrent, i);
  }
  NotifyRepositories();
  return false;
}

bool NeocpBatch::DownloadObsFromElsewhere() {
  const platform::WindowHandle progress =
      OpenProgress("DownloadObsFromElsewhere: NULL == pDlgStatusDownloadObs");
  if (!progress) return false;
  std::vector<DesignationPair> pairs = RecentlyConfirmed();
  if (pairs.empty()) {
    platform::MessageBox(links_.textForm, "Zero objects returned from 'Recently Confirmed' page",
                         "Info");
    return false;
  }
  // Keeps the first 100 pairs, so the order of the page decides which ones are left out.
  if (pairs.size() > kMostRecentObjects) pairs.resize(kMostRecentObjects);
  const ExistingObsHosts hosts = Hosts();
  const auto total = static_cast<platform::LPARAM>(pairs.size());
  Progress(progress, kPercent, 0);
  Progress(progress, kCaption, 0, "Downloading from 'Recently Confirmed'...");
  Progress(progress, kTotal, total);
  for (platform::LPARAM i = 1; i <= total; ++i) {
    if (Cancelled()) return true;
    std::string name = pairs[static_cast<std::size_t>(i - 1)].designation;
    if (DownloadObs(name, false, hosts, links_.mainWindow))
      CopyResponseToRepository(name, kRecentRepository);
    Progress(progress, kPercent, i * 100 / total);
    Progress(progress, kCurrent, i);
  }
  NotifyRepositories();
  return false;
}

void NeocpBatch::RefreshThread() {
  // The old element files go first, as AddElementsLine touches a file only when there is a line
  // for it; otherwise a repository without comets would leave the former comet file in place. With
  // an error code passed, remove() reports failure there instead of throwing.
  for (const char* name : {"/MPCORB.NEOCP", "/COMET.NEOCP", "/MPCORB.RECENT", "/COMET.RECENT"}) {
    std::error_code ec;
    fs::remove(DataFolderFile(name), ec);
  }
  bool cancelled =
      UpdateElementsFromRepo(kNeocpRepository, "MPCORB.NEOCP", DataFolderFile("/MPCORB.NEOCP"),
                             DataFolderFile("/COMET.NEOCP"));
  if (!cancelled)
    cancelled =
        UpdateElementsFromRepo(kRecentRepository, "MPCORB.RECENT", DataFolderFile("/MPCORB.RECENT"),
                               DataFolderFile("/COMET.RECENT"));
  if (cancelled)
    platform::MessageBox(links_.textForm,
                         "Update of 'NEOCP/PCCP/Recently Confirmed' elements canceled", "Info");
  refreshRunning_ = false;
  platform::SendMessage(links_.mainWindow, platform::MakeMessage(kMsgDownloadStatus, 1, 0));
  refreshLive_ = false;
}

// Makes an element line from each stored file and sorts the lines by the comet flag into two
// output files. As in the download steps, true means cancelled; lines written until then stay.
bool NeocpBatch::UpdateElementsFromRepo(const std::string& repository, const std::string& label,
                                        const std::string& asteroidFile,
                                        const std::string& cometFile) {
  const platform::WindowHandle progress =
      OpenProgress("UpdateElementsFromRepo: NULL == pDlgStatusDownloadObs");
  if (!progress) return false;
  const std::string folder = RepositoryFolder(repository);
  const auto total = static_cast<platform::LPARAM>(CountTxtFiles(folder));
  Progress(progress, kPercent, 0);
  Progress(progress, kCaption, 0, "Updating orbital elements for [" + label + "]...");
  Progress(progress, kTotal, total);
  const std::optional<std::vector<std::string>> files = TxtFiles(folder);
  if (!files) {
    platform::MessageBox(links_.textForm, "Invalid search path, [" + folder + "/*.txt]", "Error");
    return false;
  }
  bool asteroidsOpened = false, cometsOpened = false;
  platform::LPARAM i = 0;
  for (const std::string& file : *files) {
    ++i;
    if (Cancelled()) return true;
    std::string elements;
    bool comet = false;
    const bool made = links_.runFindOrb
                          ? links_.runFindOrb(links_.textForm, file, elements, true, comet)
                          : RunFindOrbForElements(links_.textForm, file, elements, true, comet);
    if (made)
      AddElementsLine(comet ? cometFile : asteroidFile, elements,
                      comet ? cometsOpened : asteroidsOpened);
    // total comes from CountTxtFiles, not from the list being walked, so the test keeps a zero
    // count out of the division.
    if (total > 0) Progress(progress, kPercent, i * 100 / total);
    Progress(progress, kCurrent, i);
  }
  return false;
}
