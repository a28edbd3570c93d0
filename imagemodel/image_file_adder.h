#pragma once
// Bringing image files into the image set: duplicate names are dropped, the names are queued,
// and one to four worker threads turn each name into zero or more FITS files (".fz" extracted,
// camera raw decoded, three-plane colour FITS split, anything else taken as it is). The
// resulting paths go to the image manager through ImageAddSink.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "imagemodel/img_dir_settings.h"

struct AddWorkerSetup;

// The help-folder programs, without an extension.
inline constexpr std::string_view kFitsExtractorName = "varnu_fitsextractor";
inline constexpr std::string_view kRawDecoderName = "darkroom";
inline constexpr int kHelperTimeoutMs = 12000;
inline constexpr int kHelperFailurePauseMs = 400;

inline constexpr std::string_view kAddingFilesStatus = "Adding files...";
inline constexpr std::string_view kAlreadyAddingText = "Already adding files...please wait";
inline constexpr std::string_view kAddingPleaseWaitText = "Adding files...please wait";

// Who asked for an add and what to pass back to it. requester is the caller's own handle (for
// example the window that receives 32850); the adder only hands it back.
struct AddRequest {
  std::uintptr_t requester = 0;
  std::int32_t stepCode = 0;
};

struct AddCompletion {
  AddRequest request;
  int total = 0;         // names queued after duplicates were dropped
  int processed = 0;     // names taken by the workers
  int appended = 0;      // entries appended
  bool aborted = false;  // IsAbortRequested was seen while names were left
};

// What the adder needs of the image manager. Every call may come from a worker thread. While
// it calls, the adder holds no lock that its public methods take, so the manager may call
// adding(), total() ... from inside these (but must not start or wait for an add there).
class ImageAddSink {
 public:
  virtual ~ImageAddSink() = default;
  // One resulting FITS file: a new zeroed entry with this path at position row. Calls of one
  // add never overlap and their rows run 0, 1, 2 ... in the order of the calls.
  virtual void AppendEntry(int row, const std::string& path) = 0;
  // A line for the main window's log ("Success [...]", "Timed out: Unable to extract [...]").
  virtual void LogLine(std::string_view text) = 0;
  // The status window's progress: processed of total names, with kAddingFilesStatus.
  virtual void ShowProgress(int processed, int total) = 0;
  // The main window's abort request (status window Cancel); workers stop taking names.
  virtual bool IsAbortRequested() = 0;
  // Exactly once per add, from the last worker to end. The manager refreshes on its main
  // thread, then calls ImageFileAdder::FinishAdd(); unless completion.aborted it tells
  // completion.request.requester (32850 with the step code), else it clears the abort.
  virtual void AddCompleted(const AddCompletion& completion) = 0;
};

struct ImageFileAdderOptions {
  std::string helperFolder;  // empty: GetExeFolder() + "/000_misc"
  int helperTimeoutMs = kHelperTimeoutMs;
  int failurePauseMs = kHelperFailurePauseMs;
  // Nothing: the stored FITS-extraction thread count, read at every add (1 to 4).
  std::optional<int> workerCount;
  // Nothing: the stored image-directory settings, read by every worker.
  std::optional<ImgDirSettings> imgDirSettings;
};

enum class AddNamedResult {
  kStarted,
  kBusy,         // an add was running: the manager shows kAddingPleaseWaitText
  kMissingFile,  // a name is not one plain file name or folder/name does not exist
};

enum class AddFolderResult {
  kStarted,     // the folder's image files are being added
  kBusy,        // an add was running; kAlreadyAddingText was logged
  kUnreadable,  // the folder could not be listed; nothing added, nothing reported
};

class ImageFileAdder {
 public:
  explicit ImageFileAdder(ImageAddSink& sink, ImageFileAdderOptions options = {});
  // Stops taking names and waits for the workers.
  ~ImageFileAdder();
  ImageFileAdder(const ImageFileAdder&) = delete;
  ImageFileAdder& operator=(const ImageFileAdder&) = delete;

  // False when an add is running (nothing else happens). With wait, returns after every
  // worker has ended; the completion has then been delivered to the sink. Must not be called
  // with wait from the thread that carries out the sink's calls.
  bool AddFiles(std::vector<std::string> files, AddRequest request, bool wait);
  // Every image file (IsImageFileName) of folder, not its sub-folders, without waiting.
  AddFolderResult AddFolder(std::string_view folder, AddRequest request);
  // folder/name for every name, all of which must exist, with no wait.
  AddNamedResult AddFilesFromFolder(std::string_view folder, const std::vector<std::string>& names,
                                    AddRequest request);
  // The manager's end of an add: called on its main thread after it handled AddCompleted.
  // Until then adding() stays true and further adds are refused.
  void FinishAdd();
  // Blocks until the workers of the current add have ended (no effect when none run).
  void WaitForWorkers();

  bool adding() const;
  int total() const;
  int processed() const;
  int workerCount() const;  // of the current or last add
  const std::string& helperFolder() const { return helperFolder_; }

 private:
  struct WorkerRecord {
    int index = 0;
    int workerCount = 0;
    bool finished = false;
    std::thread thread;
  };

  void RunWorker(int index);
  void ConvertQueuedNames();
  // A conversion that throws is logged as failed and gives nothing.
  std::vector<std::string> Convert(const AddWorkerSetup& setup, const std::string& name);
  bool TakeName(std::string& name);
  void AppendResults(const std::vector<std::string>& results);
  void FinishWorker(int index);
  void JoinWorkers();
  int ReadWorkerCount() const;

  ImageAddSink& sink_;
  ImageFileAdderOptions options_;
  std::string helperFolder_;

  mutable std::mutex mutex_;  // queue, counters, flags, records
  std::deque<std::string> queue_;
  bool adding_ = false;
  bool stopping_ = false;
  bool aborted_ = false;
  AddRequest request_;
  int total_ = 0;
  int processed_ = 0;
  int workerCount_ = 1;
  std::vector<std::unique_ptr<WorkerRecord>> workers_;

  std::mutex joinMutex_;
  std::mutex appendMutex_;  // next row and the appended paths of the current add
  int nextRow_ = 0;
  std::set<std::string> appended_;
};
