// The steps after the calibration, over every frame in place: normalisation, hot pixels, rows
// and columns, inversion. Each stops between frames on an abort.

#include <vector>

#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"
#include "improc/line_fixer.h"
#include "improc/pixel_repairs.h"
#include "improc/run_frame_steps.h"
#include "shell/skyloom_dlg.h"

namespace {

// Calls step(frame, index) for each frame until an abort; false when none may run.
template <class Step>
bool ForEachFrame(CSkyloomDlg& main, const char* progress, Step step) {
  const int count = static_cast<int>(main.runFrames.size());
  for (int i = 0; i < count; ++i) {
    // Tested before each step, so an abort never leaves a frame half treated by this loop. An
    // abort that arrives during the last step still returns true.
    if (main.IsAbortRequested()) return false;
    step(*main.runFrames[i], i);
    ReportFrameProgress(main, progress, i, count);
  }
  return true;
}

}  // namespace

// Works in two passes because the reference level comes from the levels of the whole set: the
// first pass measures each frame, the second scales each by its own factor against that reference.
void CSkyloomDlg::NormalizeImages() {
  if (IsAbortRequested() || runFrames.empty()) return;
  SetProgressStatus("Normalizing image", 0, static_cast<int>(runFrames.size()));
  std::vector<double> levels;
  const bool sampled = ForEachFrame(*this, "Computing background level", [&](ImgFrame& f, int) {
    f.cachedBackground = EstimateBackgroundMedian(PixelFrame{f.pixels(), f.width(), f.height()});
    levels.push_back(f.cachedBackground);
  });
  // After an abort levels is shorter than runFrames, and levels[i] in the second pass would read
  // past its end. When the pass is complete, entry i belongs to frame i, since the frames are
  // visited in order.
  if (!sampled) return;
  const double reference = NormalisationReference(levels);
  ForEachFrame(*this, "Normalizing image", [&](ImgFrame& f, int i) {
    ScalePixels(f.pixels(), NormalisationFactor(reference, levels[i]));
  });
}

// Finds the hot pixels once, on the median stack of the first frame, and repairs each frame with
// that one mask. The frames must therefore share the first frame's width and height.
void CSkyloomDlg::FixHotPixels() {
  if (IsAbortRequested() || runFrames.empty()) return;
  SetStatusText("Identifying hot pixels...");
  ResetDetectionThresholds(*this);
  ImgFrame& first = *FirstFrame();
  const int w = first.width(), h = first.height();
  // The cast comes before the multiplication so that the product is formed in size_t and not in
  // int.
  std::vector<std::uint16_t> mask(static_cast<std::size_t>(w) * h);
  FindHotPixels(first.GetMedianStack(), w, h, mask);
  ForEachFrame(*this, "Fixing hot pixels",
               [&](ImgFrame& f, int) { ReplaceHotPixels(f.pixels(), w, h, mask); });
}

void CSkyloomDlg::FixRowsColumns() {
  if (IsAbortRequested() || runFrames.empty()) return;
  SetStatusText("Fixing rows/columns...");
  LineFixerSettings settings;
  LoadLineFixerSettings(settings);
  ImgFrame& first = *FirstFrame();
  const int w = first.width(), h = first.height();
  std::vector<std::uint16_t> scratch(static_cast<std::size_t>(w) * h);
  ResetDetectionThresholds(*this);
  ForEachFrame(*this, "Fixing rows/columns...", [&](ImgFrame& f, int) {
    // The span is cut to width times height of the first frame, the size of the scratch buffer; a
    // frame with fewer pixels would break the precondition of first().
    FixRowsThenColumns(settings, f.pixels().first(scratch.size()), scratch, w, h);
  });
}

void CSkyloomDlg::InvertPixels() {
  if (IsAbortRequested() || runFrames.empty()) return;
  SetStatusText("Inverting pixels...");
  ResetDetectionThresholds(*this);
  ForEachFrame(*this, "Inverting pixels...",
               [](ImgFrame& f, int) { InvertPixelValues(f.pixels()); });
}
