#include "imagemodel/image_file_adder.h"

#include <filesystem>
#include <utility>

#include "foundation/paths.h"
#include "imagemodel/duplicate_file_names.h"
#include "imagemodel/fits_extraction_settings.h"
#include "imagemodel/image_add_worker.h"
#include "imagemodel/image_file_extensions.h"

namespace fs = std::filesystem;

namespace {

std::string JoinName(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> ConversionFolder(const ImgDirSettings& settings) {
  if (settings.placement != kOutputCustom || settings.customFolder.empty()) return std::nullopt;
  return settings.customFolder;
}

}  // namespace

ImageFileAdder::ImageFileAdder(ImageAddSink& sink, ImageFileAdderOptions options)
    : sink_(sink), options_(std::move(options)) {
  helperFolder_ =
      options_.helperFolder.empty() ? GetExeFolder() + "/000_misc" : options_.helperFolder;
}

ImageFileAdder::~ImageFileAdder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  JoinWorkers();
}

int ImageFileAdder::ReadWorkerCount() const {
  int count = 1;
  if (options_.workerCount)
    count = *options_.workerCount;
  else
    LoadFitsExtractionThreads(count);
  if (count < kFitsExtractionMinThreads || count > kFitsExtractionMaxThreads) count = 1;
  return count;
}

bool ImageFileAdder::AddFiles(std::vector<std::string> files, AddRequest request, bool wait) {
  const int count = ReadWorkerCount();
  {
    std::lock_guard lock(mutex_);
    if (adding_ || stopping_) return false;
    adding_ = true;
  }
  JoinWorkers();
  DropDuplicateFileNames(files);
  {
    std::lock_guard lock(appendMutex_);
    nextRow_ = 0;
    appended_.clear();
  }
  int total = 0;
  {
    std::lock_guard lock(mutex_);
    queue_.assign(std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    total_ = total = static_cast<int>(queue_.size());
    processed_ = 0;
    aborted_ = false;
    request_ = request;
    workerCount_ = count;
    workers_.clear();
    for (int i = 0; i < count; ++i) {
      auto record = std::make_unique<WorkerRecord>();
      record->index = i;
      record->workerCount = count;
      workers_.push_back(std::move(record));
    }
  }
  sink_.ShowProgress(0, total);
  {
    std::lock_guard lock(mutex_);
    for (auto& record : workers_)
      record->thread = std::thread(&ImageFileAdder::RunWorker, this, record->index);
  }
  if (wait) WaitForWorkers();
  return true;
}

AddNamedResult ImageFileAdder::AddFilesFromFolder(std::string_view folder,
                                                  const std::vector<std::string>& names,
                                                  AddRequest request) {
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    if (!IsPlainFileName(name)) return AddNamedResult::kMissingFile;
    paths.push_back(JoinName(folder, name));
    if (!FileExists(paths.back())) return AddNamedResult::kMissingFile;
  }
  return AddFiles(std::move(paths), request, false) ? AddNamedResult::kStarted
                                                    : AddNamedResult::kBusy;
}

AddFolderResult ImageFileAdder::AddFolder(std::string_view folder, AddRequest request) {
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), error);
  if (error) return AddFolderResult::kUnreadable;
  std::vector<std::string> paths;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) continue;
    const std::string name = it->path().filename().string();
    if (IsImageFileName(name)) paths.push_back(JoinName(folder, name));
  }
  if (AddFiles(std::move(paths), request, false)) return AddFolderResult::kStarted;
  sink_.LogLine(kAlreadyAddingText);
  return AddFolderResult::kBusy;
}

void ImageFileAdder::FinishAdd() {
  std::lock_guard lock(mutex_);
  adding_ = false;
}

void ImageFileAdder::WaitForWorkers() {
  JoinWorkers();
}

void ImageFileAdder::JoinWorkers() {
  std::lock_guard joinLock(joinMutex_);
  std::vector<std::thread*> threads;
  {
    std::lock_guard lock(mutex_);
    for (auto& record : workers_)
      if (record->thread.joinable()) threads.push_back(&record->thread);
  }
  for (std::thread* thread : threads) {
    // A completion handler that starts the next add runs on the last worker.
    if (thread->get_id() == std::this_thread::get_id())
      thread->detach();
    else
      thread->join();
  }
}

bool ImageFileAdder::adding() const {
  std::lock_guard lock(mutex_);
  return adding_;
}

int ImageFileAdder::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

int ImageFileAdder::processed() const {
  std::lock_guard lock(mutex_);
  return processed_;
}

int ImageFileAdder::workerCount() const {
  std::lock_guard lock(mutex_);
  return workerCount_;
}

bool ImageFileAdder::TakeName(std::string& name) {
  if (sink_.IsAbortRequested()) {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) aborted_ = true;
    return false;
  }
  int processed = 0;
  int total = 0;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.empty()) return false;
    name = std::move(queue_.front());
    queue_.pop_front();
    processed = processed_++;
    total = total_;
  }
  sink_.ShowProgress(processed, total);
  return true;
}

void ImageFileAdder::RunWorker(int index) {
  // Nothing may leave a worker thread: a throw there would end the program.
  try {
    ConvertQueuedNames();
  } catch (...) {
  }
  try {
    FinishWorker(index);
  } catch (...) {
  }
}

void ImageFileAdder::ConvertQueuedNames() {
  ImgDirSettings settings;
  if (options_.imgDirSettings)
    settings = *options_.imgDirSettings;
  else
    LoadImgDirSettings(settings);
  AddWorkerSetup setup;
  setup.fitsExtractorPath = helperFolder_ + "/" + std::string(kFitsExtractorName);
  setup.rawDecoderPath = helperFolder_ + "/" + std::string(kRawDecoderName);
  setup.conversionFolder = ConversionFolder(settings);
  setup.timeoutMs = options_.helperTimeoutMs;
  setup.failurePauseMs = options_.failurePauseMs;
  setup.log = [this](std::string_view text) { sink_.LogLine(text); };

  std::vector<std::string> results;
  std::string name;
  while (TakeName(name)) {
    std::vector<std::string> converted = Convert(setup, name);
    results.insert(results.end(), std::make_move_iterator(converted.begin()),
                   std::make_move_iterator(converted.end()));
  }
  AppendResults(results);
}

std::vector<std::string> ImageFileAdder::Convert(const AddWorkerSetup& setup,
                                                 const std::string& name) {
  try {
    return ConvertAddedFile(setup, name);
  } catch (...) {
  }
  sink_.LogLine("Error: Unable to convert [" + name + "]");
  return {};
}

void ImageFileAdder::AppendResults(const std::vector<std::string>& results) {
  std::lock_guard lock(appendMutex_);
  for (const std::string& path : results) {
    // A split colour file and its planes added together give each plane once.
    if (!appended_.insert(path).second) continue;
    sink_.AppendEntry(nextRow_++, path);
  }
}

void ImageFileAdder::FinishWorker(int index) {
  AddCompletion completion;
  bool last = true;
  {
    std::lock_guard lock(mutex_);
    workers_[index]->finished = true;
    for (const auto& record : workers_) last = last && record->finished;
    completion.request = request_;
    completion.total = total_;
    completion.processed = processed_;
    completion.aborted = aborted_;
  }
  if (!last) return;
  {
    std::lock_guard lock(appendMutex_);
    completion.appended = nextRow_;
  }
  sink_.AddCompleted(completion);
}
