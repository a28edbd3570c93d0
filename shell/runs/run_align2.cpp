/*
 * Aligns the frames of a run and shares one plate solution among them. StartAlignment starts mode
 * 12, and RunAlign2 does the work: it merges the settings, tries alignment by plate solution
 * unless star matching is chosen, and falls back to star matching if that fails. The reference's
 * solution then goes into the other headers, and a finish thread can be started. The last two
 * methods handle a failed alignment and the counting of passes.
 */
#include <cstdio>
#include <string>

#include "astrometry/align2_engine.h"
#include "astrometry/align_settings.h"
#include "astrometry/align_wcs.h"
#include "astrometry/reference_image.h"
#include "foundation/paths.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_keywords.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "shell/run_completion.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr const char* kAlignedSuffix = "_a";
constexpr const char* kAlignedPrefix = "a_";

// Replaces only these four settings; the thread count and reference index keep their earlier
// values.
void ApplyScriptSettings(const ScriptAlignRequest& script, AlignSettings& settings) {
  settings.interpolation = script.interpolation;
  settings.method = script.method;
  settings.downsample = script.downsample;
  settings.distortion = script.distortion;
}

// An active request wins over a script, and a script counts only if it asks for its own folder.
// The default comes from the first frame's path, so there must be at least one frame.
std::string AlignOutputFolder(const CSkyloomDlg& main, const ScriptAlignRequest* script) {
  if (main.alignRequest.requestActive) return main.alignRequest.outputFolder;
  if (script && script->overrideOutputFolder) return script->outputFolder;
  return MakeOutputFolderPath(GetDirectoryPart(main.runFrames.front()->path()), kAlignedSuffix);
}

// Every frame gets the reference's plate solution in its header; false when the reference has
// none (the saved frames then lose theirs).
bool ShareReferenceSolution(CSkyloomDlg& main, std::int32_t reference) {
  const int count = static_cast<int>(main.runFrames.size());
  // An index out of range falls back to the first frame, so the lookup below is valid for any
  // non-empty run.
  if (reference < 0 || reference >= count) reference = 0;
  const ImgFrame& source = *main.runFrames[reference];
  if (!source.plateSolutionValid() || !source.header()) return false;
  for (int i = 0; i < count; ++i) {
    ImgFrame& frame = *main.runFrames[i];
    if (i == reference || !frame.header()) continue;
    // Old keywords go first; otherwise those the reference lacks would stay behind and mix with
    // its solution.
    RemoveWCSKeywords(*frame.header());
    CopyWCSKeywords(*frame.header(), *source.header());
  }
  return true;
}

// Star matching works with the reference in slot 0, so another reference is swapped there for the
// call and swapped back afterwards, whether or not it succeeded. Index 0 or one out of range needs
// no swap.
bool RunStarMatch(CSkyloomDlg& main, std::int32_t reference) {
  char line[96];
  std::snprintf(line, sizeof line, "Align2: Index of reference image=[%i]", reference);
  SendProgressLog(main, line);
  const bool swap = reference > 0 && reference < static_cast<std::int32_t>(main.runFrames.size());
  // The engine marks failures on the slots it aligned; the marks go back with the pixels.
  const auto swapBack = [&] {
    if (!swap) return;
    main.SwapImageWithFirst(reference);
    // With reference 3, the image of frame 0 sits in slot 3 during the alignment. If it fails
    // there, slot 3 gets the mark, and this swap carries it back to frame 0.
    std::swap(main.runFrames[0]->savingEnabled, main.runFrames[reference]->savingEnabled);
  };
  if (swap) main.SwapImageWithFirst(reference);
  Align2Engine engine(main, main, main.SkyBackground());
  engine.overrides = [&main](AlignSettings& settings) { main.ApplyAlignOverrides(settings); };
  const bool aligned = Align2(engine);
  swapBack();
  return aligned;
}

}  // namespace

void CSkyloomDlg::StartAlignment() {
  AlignSettings settings;
  // Loaded only to find out early whether settings exist; RunAlign2 loads them again for the run
  // itself.
  if (!LoadAlignSettings(settings)) {
    SendProgressLog(*this, "Failed to load alignment settings");
    return;
  }
  SendProgressLog(*this, "Starting alignment...");
  if (IsBusy()) return;
  runMode = 12;
  StartProcessing();
}

void CSkyloomDlg::ApplyAlignOverrides(AlignSettings& settings) const {
  if (!alignRequest.requestActive) return;
  settings.threads = alignRequest.threadsOverride;
  // Interpolation and method are stored 100 higher in the settings than in the request, so 1
  // becomes 101. The other values carry no such offset.
  settings.interpolation = alignRequest.interpolationOverride + 100;
  settings.method = alignRequest.methodOverride + 100;
  settings.distortion = alignRequest.distortionOverride != 0;
  settings.referenceIndex = alignRequest.refIndexOverride;
}

// Returns false on abort, without frames, without settings or when no method aligned the images.
// With finish false the caller keeps the run active and ends it itself.
bool CSkyloomDlg::RunAlign2(bool finish, const ScriptAlignRequest* script) {
  if (IsAbortRequested() || runFrames.empty()) return false;
  AlignSettings settings;
  const bool loaded = LoadAlignSettings(settings);
  ApplyAlignOverrides(settings);
  // Applied last, so a script's four values win over the loaded settings and over an active
  // request.
  if (script) ApplyScriptSettings(*script, settings);
  // A command-line request carries the settings it needs.
  if (!loaded && !script && !alignRequest.requestActive) {
    platform::MessageBox(GetSafeHwnd(), "Alignment settings not specified", "Error",
                         platform::MB_OK);
    return false;
  }
  const int count = static_cast<int>(runFrames.size());
  SetProgressStatus("Aligning image", 0, count);
  const std::string folder = AlignOutputFolder(*this, script);
  for (auto& frame : runFrames) {
    frame->savingEnabled = true;
    frame->outputFolder = folder;
    frame->outputPrefix = kAlignedPrefix;
  }
  std::int32_t reference = 0;
  // An index found among the frames takes precedence; the configured one is used only when none is
  // found.
  if (!FindReferenceImageIndex(runFrames, reference)) reference = settings.referenceIndex;
  bool aligned = false;
  if (settings.method != kAlignStarMatch) {
    AlignWcsContext context(*this, *this, SkyBackground());
    context.overrides = [this](AlignSettings& s) { ApplyAlignOverrides(s); };
    // Kept apart from reference so that a failed attempt leaves the star match its own starting
    // index.
    std::int32_t wcsReference = -1;
    aligned = AlignWCS(context, wcsReference);
    if (aligned) reference = wcsReference;
  }
  // Reached by the star match both as the chosen method and as the fallback.
  if (!aligned && !RunStarMatch(*this, reference)) return false;
  const bool shared = ShareReferenceSolution(*this, reference);
  if (finish) {
    // Without a shared solution the old ones no longer fit the aligned pixels, so saving must drop
    // them.
    removeWcsOnSave = !shared;
    runActive = false;
    StartFinishThread(*this);
  }
  return true;
}

// Requests, automatic runs and scripts are told by message that the run ended, with runAborted set
// first so that it is in place when the message is handled. Otherwise only the status is reset.
void CSkyloomDlg::EndFailedAlignment() {
  runActive = false;
  if (alignRequest.requestActive || autoRunActive || scriptRunActive) {
    runAborted = true;
    PostToWindow(MSG_RUN_FINISHED, 0, 0);
    return;
  }
  ResetStatus();
}

// Called after a pass. With two passes the first call logs 1/2 and announces the next one; the
// second logs 2/2 and sets the counter back to 0 for a later alignment.
void CSkyloomDlg::AdvanceAlignmentPass() {
  ++alignmentPass;
  char line[64];
  std::snprintf(line, sizeof line, "Alignment pass %i/%i completed", alignmentPass,
                alignmentPassCount);
  SendPlateSolveLog(*this, line);
  if (alignmentPass < alignmentPassCount) {
    // The next pass starts from images without their plate solution; removing it belongs to
    // the plate-solve worker.
    SendPlateSolveLog(*this, "Performing alignment pass...");
    return;
  }
  alignmentPass = 0;
  SendPlateSolveLog(*this, "Alignment complete");
}
