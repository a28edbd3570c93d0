/*
 * Measures one sample of catalog stars on each run image, then on their median stack, and
 * condenses the images into a summary. StartThread runs EvalImages on its own thread; that
 * prepares the sample and stack, and EvaluateImageSet walks the pictures in order. For each
 * picture, EvaluateFrame splits the stars among workers that add into current_ under a mutex,
 * finalizes the result and leaves it there to be published. The first image must come first: later
 * pictures take their offset and their comparison values from it.
 */
#include "shell/runs/eval_images_run.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "astrometry/catalog_star_list.h"
#include "compute/compute_buffer.h"
#include "foundation/paths.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "improc/express_mode_port.h"
#include "improc/progress_log.h"
#include "platform/messages.h"
#include "reports/eval_star_measurement.h"
#include "shell/main_dialog_window.h"
#include "shell/run_completion.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "tracker/eval_frame_offset.h"
#include "tracker/eval_result_stats.h"
#include "tracker/reference_stars.h"

namespace {

// Upper bound on the stars measured per picture, however large the catalog is.
constexpr std::size_t kSampleSize = 2000;
constexpr int kSampleShuffleMode = 0;
constexpr int kMaxWorkers = 8;
constexpr const char* kOutputSuffix = "_e";

// Applies one operation to the whole-picture result and to its inner and outer parts, so the three
// stay in step.
template <typename Fn>
void ForEachCategory(EvalResultSet& set, Fn fn) {
  fn(set.total);
  fn(set.inner);
  fn(set.outer);
}

// Text beyond 31 characters is cut off; "Image [%03i]" with 1 gives "Image [001]".
std::string Label(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The workers' own copies of the sample for the first image's reference-star fits, which
// write into the stars they fit against.
struct ReferenceCopy {
  CatalogStarList stars;
  // These point into stars of the same object, so copying the struct would leave the copy's
  // pointers aimed at the original.
  CatalogStarRefs refs;
};

}  // namespace

EvalImagesRun::EvalImagesRun(CSkyloomDlg& main) : main_(main) {}

EvalImagesRun::~EvalImagesRun() {
  // The thread works on this object's members, so it has to end before they are destroyed.
  thread_.Join();
}

bool EvalImagesRun::StartThread() {
  if (running_) {
    main_.OnProgressLogLine("EvalImages: Thread is already running.", kEngineLogKind);
    return false;
  }
  startPending_ = false;
  // Set before the thread starts, so a second call made meanwhile is refused.
  running_ = true;
  main_.runThread.Join();  // its end clears the run flag, which the evaluation holds
  main_.runActive = true;
  thread_.Start([this] {
    // A complete evaluation hands the run to the finishing thread; a refused one ends it here.
    if (!EvalImages(true)) AbandonRun();
    // Cleared after the evaluation has either finished the run or abandoned it, so Running()
    // covers that step too.
    running_ = false;
  });
  return true;
}

void EvalImagesRun::AbandonRun() {
  startPending_ = false;
  FinishRun();
}

bool EvalImagesRun::EvalImages(bool fromThread, const EvalImagesSettings* override) {
  const StarCatalog& catalog = main_.starCatalog;
  if (catalog.stars.empty()) {
    Log("EvalImages: Star catalog not loaded (3).");
    return false;
  }
  Log("EvalImages: Selecting stars for sampling...");
  // Works on a copy, because the flags and measured centroids are rewritten here and by the
  // workers while the catalog keeps its own values.
  sample_ = catalog.stars;
  for (CatalogStar& star : sample_) {
    // Marks and centroids from an earlier evaluation must not count as reference stars in this
    // one.
    star.flags &= static_cast<std::uint16_t>(~kEvalReferenceFlag);
    star.measured[kMeasuredCentroidX] = star.measured[kMeasuredCentroidY] = 0.0;
  }
  ShuffleCatalogStars(sample_, kSampleShuffleMode);
  Log("EvalImages: Trimming list...");
  TrimCatalogStarList(sample_, kSampleSize);
  // The pointers are taken once the list has its final order and length; resizing or reordering
  // sample_ afterwards would make them dangle or name other stars.
  sampleOrder_.clear();
  for (CatalogStar& star : sample_) sampleOrder_.push_back(&star);

  Log("EvalImages: Creating median stack image...");
  // Stays empty when the frame slots cannot be filled or no stack is returned; the evaluation goes
  // on regardless.
  medianStack_.clear();
  if (FillFirstFrameSlots(main_))
    if (const ComputeBuffer* stack = main_.FirstFrame()->ComputeMedianStack())
      medianStack_.assign(stack->Pixels().begin(), stack->Pixels().end());
  startMicros_ = NowMicros();
  images_.clear();
  summary_.reset();
  Log("EvalImages: Beginning evaluation...");
  EvaluateImageSet(fromThread, override);
  // sampleOrder_ points into sample_, so both are emptied together. The result sets stay available
  // to callers.
  sample_.clear();
  sampleOrder_.clear();
  return true;
}

void EvalImagesRun::EvaluateImageSet(bool fromThread, const EvalImagesSettings* override) {
  settings_ = LoadEvalImagesSettings();
  // An override replaces the loaded settings as a whole, not field by field.
  if (override) settings_ = *override;
  const int n = static_cast<int>(main_.runFrames.size());
  main_.SetProgressStatus("Evaluating images", 0, n);
  for (auto& frame : main_.runFrames) {
    // Saving is switched off for all run frames; UpdateFirstImageHeader switches it back on for
    // the first one when its header gets new cards.
    frame->savingEnabled = false;
    frame->outputFolder.clear();
    frame->outputPrefix.clear();
  }
  const ImgFrame& first = *main_.FirstFrame();
  // The first image's size is used for every picture of the run, including the stack.
  width_ = first.width();
  height_ = first.height();
  // Sent before any result set, so the receiver can tell a new evaluation from further results of
  // the last one.
  platform::SendMessage(shell::MainWindowHandle(main_),
                        platform::MakeMessage(MSG_EVAL_IMAGES_RESULT, kEvalImagesStarts));
  // After an abort, the sets already published stand, but neither a stack nor a summary follows.
  // The closing log lines and the end of the run still happen.
  if (EvaluateImages()) {
    EvaluateStackedImage();
    EvaluateSummary();
  } else {
    Log("Eval: Processing aborted.");
  }
  char elapsed[96];
  // Microseconds divided by 1000 give milliseconds: 1,500,000 is logged as 1500.000.
  std::snprintf(elapsed, sizeof elapsed, "EvalImages: [%s] Elapsed=[%8.3f] ms", "End stopwatch",
                (NowMicros() - startMicros_) / 1000.0);
  Log(elapsed);
  Log("Evaluation complete.");
  // A direct caller with fromThread false has to end the run itself.
  if (fromThread) FinishRun();
}

// False when an abort stopped the loop before the last image.
bool EvalImagesRun::EvaluateImages() {
  const int n = static_cast<int>(main_.runFrames.size());
  for (int i = 0; i < n; ++i) {
    // Checked between images, so an image already begun is completed and published before the
    // abort takes effect.
    if (main_.IsAbortRequested() || (main_.expressMode && main_.expressMode->AbortRequested()))
      return false;
    main_.SetProgressStatus("Evaluating images", i, n);
    main_.SetProgressRange(0, n);
    main_.SetProgressPos(i);
    EvaluateFrame(main_.runFrames[i]->pixels(), i == 0);
    // Appended after EvaluateFrame, because FinalizeCurrent takes an empty images_ to mean that
    // the first image is being finalized.
    images_.push_back(current_);
    Publish(i, current_);
    // Has to run now, while current_ still holds the first image's numbers; the next pass
    // overwrites them.
    if (i == 0 && settings_.Update_FITS_Header) UpdateFirstImageHeader();
    LogSet(Label("Image [%03i]", i + 1).c_str(), current_);
  }
  return true;
}

void EvalImagesRun::EvaluateStackedImage() {
  // Treated like a later image, with an offset and a comparison against the first. It is not added
  // to images_, so it has no part in the summary.
  EvaluateFrame(medianStack_, false);
  Publish(kEvalStackedIndex, current_);
  LogSet("[StackedImg]", current_);
}

void EvalImagesRun::EvaluateSummary() {
  summary_.emplace();
  EvalResultSet& summary = *summary_;
  for (std::size_t k = 0; k < images_.size(); ++k) {
    // The position travels along so that the first image can be treated differently: four images
    // yield four FWHM entries but three match percentages.
    const int index = static_cast<int>(k);
    AddToSummary(images_[k].total, summary.total, index);
    AddToSummary(images_[k].inner, summary.inner, index);
    AddToSummary(images_[k].outer, summary.outer, index);
  }
  ForEachCategory(summary, [](EvalResult& r) { FinalizeSummary(r); });
  Publish(kEvalSummaryIndex, summary);
  LogSet("[--Median--]", summary);
  const ImgFrame& first = *main_.FirstFrame();
  if (!first.plateSolutionValid()) return;
  // By now current_ holds the stacked image's set, and the summary is already published. The field
  // geometry is therefore found through Current() and the log, not in the messages.
  if (const auto centre = GetImageCenterRADec(first)) {
    current_.centreRa = centre->ra;
    current_.centreDec = centre->dec;
  }
  if (const auto size = GetImageFieldSize(first)) {
    current_.widthArcmin = size->width;
    current_.heightArcmin = size->height;
    current_.diagArcmin = size->diagonal;
  }
  for (std::string& line : FieldGeometryLines(current_)) Log(std::move(line));
}

void EvalImagesRun::EvaluateFrame(std::span<const std::uint16_t> pixels, bool firstImage) {
  // Starts from an empty set, since the workers only add to it.
  current_ = EvalResultSet{};
  const ImgFrame& first = *main_.FirstFrame();
  ObservationContext context = ObservationContextFrom(main_, main_, main_, main_);
  context.showInfo = nullptr;  // a worker shows no boxes; a fit it cannot make leaves no residual
  EvalPicture picture;
  picture.pixels = PixelFrame{pixels, width_, height_};
  picture.firstImage = firstImage;
  picture.pixelScale = first.pixelScale();
  picture.solution = &first.plateSolution();
  picture.aperture = &context.aperture;  // the run's own copy
  picture.sky = &main_.skyBackgroundSettings;
  picture.gain = context.CameraGain();
  picture.context = &context;
  picture.searchRadius = main_.starSearchRadius;
  // Needs the reference flags and centroids left in sample_ by the first image's pass, which is
  // why that image has no offset search.
  if (!firstImage) picture.offset = OffsetFromFirstImage(picture.pixels);
  // A stored count of 0 becomes 1 worker, and 12 becomes 8.
  const int workers = std::clamp(static_cast<int>(settings_.numThreads), 1, kMaxWorkers);
  // Copied before any worker starts writing its stars.
  std::vector<ReferenceCopy> references(firstImage ? workers : 0);
  for (ReferenceCopy& copy : references) {
    copy.stars = sample_;
    for (CatalogStar& star : copy.stars) copy.refs.push_back(&star);
  }
  {
    // The threads join when this block closes. That keeps the locals they point to alive long
    // enough and lets FinalizeCurrent read current_ without the lock.
    std::vector<std::jthread> threads;
    for (int w = 0; w < workers; ++w) {
      // Each worker gets its own picture, captured by value because this variable ends with the
      // loop pass; what its pointers refer to is still shared.
      EvalPicture own = picture;
      if (firstImage) own.referenceStars = &references[w].refs;
      threads.emplace_back([this, own, w, workers] { EvaluateStarsWorker(own, w, workers); });
    }
  }
  FinalizeCurrent();
}

PixelPosition EvalImagesRun::OffsetFromFirstImage(const PixelFrame& pixels) const {
  std::vector<PixelPosition> references;
  // Takes the stars still flagged after the first image, at the centroids measured there.
  for (const CatalogStar& star : sample_)
    if (star.flags & kEvalReferenceFlag)
      references.push_back({star.measured[kMeasuredCentroidX], star.measured[kMeasuredCentroidY]});
  const EvalFrameOffset offset = FindEvalFrameOffset(pixels, references);
  return {static_cast<double>(offset.dx), static_cast<double>(offset.dy)};
}

void EvalImagesRun::EvaluateStarsWorker(const EvalPicture& picture, int worker, int workers) {
  // The workers take interleaved stars: with 3 workers, worker 1 takes 1, 4, 7 and so on. No star
  // is visited by two workers, so stars can be written without the lock.
  for (std::size_t k = static_cast<std::size_t>(worker); k < sampleOrder_.size();
       k += static_cast<std::size_t>(workers)) {
    CatalogStar& star = *sampleOrder_[k];
    // Cleared on the first image alone; later pictures rely on the flags it leaves.
    if (picture.firstImage) star.flags &= static_cast<std::uint16_t>(~kEvalReferenceFlag);
    const EvalStarMeasurement m = MeasureEvalStar(picture, star);
    if (!m.measured) continue;
    const EvalStarSample sample{m.residual, m.fwhm, m.snr, star.magnitude, m.cleanPeak};
    const bool outer = IsOuterEvalStar(star, width_, height_);
    // The slow measurement is done by now, so the lock covers just the additions. Both go in under
    // one lock, keeping the total equal to inner plus outer. The order of the list entries depends
    // on thread timing.
    std::lock_guard lock(currentMutex_);
    AccumulateEvalStar(current_.total, sample, picture.firstImage);
    AccumulateEvalStar(outer ? current_.outer : current_.inner, sample, picture.firstImage);
  }
}

void EvalImagesRun::FinalizeCurrent() {
  const double limit = settings_.Target_SNR;
  // Null for the first image itself; later pictures are finalized against the matching category of
  // the first.
  const EvalResultSet* first = images_.empty() ? nullptr : &images_.front();
  FinalizeEvalResult(current_.total, limit, first ? &first->total : nullptr);
  FinalizeEvalResult(current_.inner, limit, first ? &first->inner : nullptr);
  FinalizeEvalResult(current_.outer, limit, first ? &first->outer : nullptr);
}

// The cards go into a copy of the first image in the run's output folder; the loaded file
// stays as it is.
void EvalImagesRun::UpdateFirstImageHeader() {
  ImgFrame& first = *main_.FirstFrame();
  FitsFile* header = first.header();
  // Without a header nothing is switched on, so the first image stays unsaved as well.
  if (!header) return;
  const std::vector<RunImageEntry> entries =
      main_.imageSet ? main_.imageSet->RunEntries() : std::vector<RunImageEntry>{};
  // The path listed by the image set takes precedence over the frame's own. A file in a folder
  // "night" gets its copy in "night_e".
  const std::string& path = entries.empty() ? first.path() : entries.front().path;
  first.savingEnabled = true;
  first.outputFolder = MakeOutputFolderPath(GetDirectoryPart(path), kOutputSuffix);
  first.outputPrefix.clear();
  const EvalResult& total = current_.total;
  header->SetCard(FitsValue::Real(total.medianFwhm), "T_FWHM", "", true, -1);
  header->SetCard(FitsValue::Real(total.medianResidual), "T_PLTRES", "", true, -1);
  header->SetCard(FitsValue::Real(total.limitMag), "T_LIMMAG", "", true, -1);
  // The same numbers are kept in the dialog together with the path they belong to.
  main_.evalHeaderNumbers =
      EvalHeaderNumbers{path, total.medianFwhm, total.medianResidual, total.limitMag};
}

void EvalImagesRun::Publish(std::int32_t index, const EvalResultSet& source) {
  // The receiver shares ownership of a separate copy, so the next picture can overwrite current_
  // without touching what was sent.
  auto published = std::make_shared<EvalResultSet>(source);
  published->index = index;
  // Field geometry is blanked in every message, whatever the source set holds.
  published->centreRa = published->centreDec = 0.0;
  published->widthArcmin = published->heightArcmin = published->diagArcmin = 0.0;
  platform::Message m = platform::MakeMessage(MSG_EVAL_IMAGES_RESULT, kEvalImagesResultSet);
  m.data = std::move(published);
  platform::SendMessage(shell::MainWindowHandle(main_), std::move(m));
}

void EvalImagesRun::LogSet(const char* label, const EvalResultSet& set) {
  Log(std::string(label) + ": " + EvalSetLogText(set));
}

void EvalImagesRun::Log(std::string text) {
  SendProgressLog(main_, std::move(text));
}

void EvalImagesRun::FinishRun() {
  // The run flag is cleared before the finishing thread starts, so that thread never sees this run
  // as still active.
  main_.runActive = false;
  main_.removeWcsOnSave = false;
  StartFinishThread(main_);
}
