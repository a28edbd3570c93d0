/*
 * Runs the dialog that records the view into a GIF file. Start checks the fields, saves the
 * settings and starts the shared recording; a timer then shows progress. The recording ends
 * through the Stop button, the timer or the closing of the window, and all three go through
 * FinishRecording. The flag started_ says whether this dialog owns the running recording and
 * guards each of these paths.
 */
#include "viewer/ui/animated_gif_dlg.h"

#include <array>
#include <filesystem>

#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "viewer/gif_recording.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 875;
constexpr int kPathEdit = 1132, kBrowse = 1133, kDurationEdit = 1324, kQualityCombo = 1831;
constexpr int kProgress = 1010, kStatus = 1011, kStartStop = 1412;
constexpr int kTimerProgress = 1;
constexpr int kTimerMs = 1000;
// The message in ReadFields spells out the same number, so the two have to be changed together.
constexpr std::int32_t kLongestSeconds = 30;

// The row index is the value kept in the settings and passed to GifMaxDepthOfQuality, so
// reordering the rows changes what a saved quality means.
constexpr std::array<const char*, 3> kQualities = {"High", "Medium", "Low"};

}  // namespace

// The recording is held by reference and has to outlive the dialog. viewSize is kept as a function
// so that the size can be asked for when a recording starts.
CAnimatedGifDlg::CAnimatedGifDlg(GifRecording& recording, ViewSize viewSize, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      recording_(recording),
      viewSize_(std::move(viewSize)) {
  AddCommandHandler(kBrowse, [this] { OnBrowse(); });
  AddCommandHandler(kStartStop, [this] { OnStartStop(); });
  AddNotifyHandler(kQualityCombo, CBN_SELCHANGE, [this] { OnQualityChanged(); });
}

// Once a base destructor runs, virtual calls no longer reach this class, and its OnDestroy would
// be passed over.
CAnimatedGifDlg::~CAnimatedGifDlg() {
  // Here, not in the base, so that a window deleted while open still finishes its recording.
  DestroyWindow();
}

void CAnimatedGifDlg::OnDestroy() {
  // This comes before the base call because finishing still updates the controls and may show a
  // message box over this window.
  if (started_) FinishRecording();
  CMyDialog::OnDestroy();
}

void CAnimatedGifDlg::DoDataExchange() {
  BindControl(kQualityCombo, quality_);
  BindControl(kProgress, progress_);
}

bool CAnimatedGifDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadAnimatedGifSettings();
  SetDlgItemText(kPathEdit, settings_.gifPath);
  SetDlgItemText(kDurationEdit, PrintfText("%i", settings_.durationSeconds));
  quality_.ResetContent();
  for (const char* row : kQualities) quality_.AddString(row);
  quality_.SetCurSel(settings_.quality);
  // The timer runs from the moment the dialog opens; OnTimer ignores its ticks until a recording
  // has been started here.
  SetTimer(kTimerProgress, kTimerMs);
  progress_.SetRange32(0, 1);
  progress_.SetPos(0);
  return true;
}

void CAnimatedGifDlg::OnBrowse() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "GIF files (*.gif)|*.gif|All Files (*.*)|*.*||";
  request.initial = GetDlgItemText(kPathEdit);
  std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // Only a name without an extension is extended: "clip" becomes "clip.gif", while "clip.dat"
  // stays as it is.
  if (std::filesystem::path(*chosen).extension().empty()) *chosen += ".gif";
  SetDlgItemText(kPathEdit, *chosen);
}

void CAnimatedGifDlg::OnQualityChanged() {
  settings_.quality = quality_.GetCurSel();
}

void CAnimatedGifDlg::OnStartStop() {
  if (started_)
    FinishRecording();
  else
    StartRecording();
}

void CAnimatedGifDlg::OnTimer(int id) {
  if (id != kTimerProgress || !started_) return;
  const std::int32_t elapsed = recording_.ElapsedSeconds();
  const std::int32_t duration = recording_.DurationSeconds();
  // The recording can also stop before its time is up. started_ is still set then, so the dialog
  // has to collect the result and reset itself.
  if (elapsed >= duration || !recording_.IsRecording()) {
    FinishRecording();
    return;
  }
  SetDlgItemText(kStatus, PrintfText("%i/%i seconds", elapsed, duration));
  progress_.SetRange32(0, duration);
  progress_.SetPos(elapsed);
}

// Path and duration reach settings_ only after every check has passed, so a refused entry leaves
// the earlier values in place. Quality is already there from OnQualityChanged and is only checked
// for its range.
bool CAnimatedGifDlg::ReadFields() {
  const std::string path = GetWindowTextNarrow(GetDlgItem(kPathEdit), kAnimatedGifPathBytes);
  if (path.empty()) {
    Error("Please specify a path to save the .gif file.");
    return false;
  }
  const int duration = GetDlgItemInt(kDurationEdit);
  if (duration <= 0) {
    Error("Please specify a duration, in seconds.");
    return false;
  }
  if (duration > kLongestSeconds) {
    Error(
        "Duration must not exceed 30 seconds.\r\nPlease consider using a screen recording "
        "application for longer durations.");
    return false;
  }
  if (settings_.quality < 0 || settings_.quality >= static_cast<int>(kQualities.size())) {
    Error("Quality must be high, medium, or low.");
    return false;
  }
  settings_.gifPath = path;
  settings_.durationSeconds = duration;
  return true;
}

void CAnimatedGifDlg::StartRecording() {
  if (!ReadFields()) return;
  // Saving comes before the start, so the entries are kept even when the recording cannot be
  // started.
  SaveAnimatedGifSettings(settings_);
  // A recording started elsewhere is dropped.
  if (recording_.IsRecording()) recording_.Discard();
  const auto [width, height] = viewSize_();
  if (!recording_.Start(settings_.gifPath, settings_.durationSeconds,
                        GifMaxDepthOfQuality(settings_.quality), width, height))
    return;
  // Set only after Start has succeeded. Otherwise the fields stay editable and closing the window
  // does not try to finish anything.
  started_ = true;
  EnableFields(false);
  SetDlgItemText(kStartStop, "Stop");
}

void CAnimatedGifDlg::FinishRecording() {
  const GifFinishResult result = recording_.Finish();
  // Cleared before any message box opens, so that a timer tick arriving while the box is shown
  // does not finish the recording again.
  started_ = false;
  ResetWindow();
  // With nothing finished there is neither an error nor a file to report, so the dialog just
  // returns to its initial state.
  if (!result.finished) return;
  if (!result.error.empty()) {
    Error(result.error);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "File saved OK\r\nOpen it for viewing?", "Save OK",
                           platform::MB_YESNO) == platform::IDYES)
    OpenForViewing(settings_.gifPath);
}

void CAnimatedGifDlg::ResetWindow() {
  EnableFields(true);
  SetDlgItemText(kStatus, "");
  SetDlgItemText(kStartStop, "Start");
  progress_.SetRange32(0, 1);
  progress_.SetPos(0);
}

void CAnimatedGifDlg::EnableFields(bool enable) {
  // The start/stop button is left out because it has to remain usable as Stop during a recording.
  for (int id : {kDurationEdit, kPathEdit, kQualityCombo, kBrowse})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable);
}

// With the desktop's program for the file, else its folder in the file browser.
void CAnimatedGifDlg::OpenForViewing(const std::string& path) {
  std::error_code ec;
  // The overload with an error code does not throw; a check that fails is treated like a file that
  // is not there.
  if (!std::filesystem::exists(path, ec))
    return Error(PrintfText("The file to view was not found:\r\n%s", path.c_str()));
  if (ShellOpen(path)) return;
  // A bare name such as "clip.gif" has an empty parent path, so the path is made absolute first to
  // obtain a folder.
  const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
  if (!ec && ShellOpen(folder.string())) return;
  Error(PrintfText("No program was found to open the file, nor its folder:\r\n%s", path.c_str()));
}

void CAnimatedGifDlg::Error(std::string_view text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}
