// The viewer's recording commands: the Recorder window and its hot key, the red frame drawn
// beside the view while a recording runs, and the outside screen recorder.
#include <QPainter>
#include <QPen>
#include <QShortcut>
#include <QWidget>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "shell/ui/main_window_of.h"
#include "viewer/recorder_settings.h"
#include "viewer/ui/config_screen_recorder_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/record_img_viewer_dlg.h"

namespace {

constexpr int kCmdConfigureScreenRecorder = 32945;
constexpr int kCmdLaunchScreenRecorder = 32944;
constexpr int kCmdOpenRecorder = 33499;
constexpr int kCmdSaveFitsSequence = 34128;
constexpr const char* kRecordHotKeyName = "record_hot_key";

}  // namespace

void CImgViewerDlg::RegisterRecorderCommands() {
  AddCommandHandler(kCmdConfigureScreenRecorder, [this] {
    CConfigScreenRecorderDlg dlg(this);
    dlg.DoModal();
  });
  AddCommandHandler(kCmdLaunchScreenRecorder, [this] {
    const std::optional<std::string> path = ReadScreenRecorderPath();
    if (!path || path->empty()) {
      platform::MessageBox(GetSafeHwnd(),
                           "Please specify path to screen recorder\r\nFile -> Configure Screen "
                           "Recorder",
                           "Error", platform::MB_OK);
      return;
    }
    platform::ProcessOptions options;
    options.workingFolder = GetDirectoryPart(*path);
    platform::Process recorder = platform::Process::Start(*path, {}, options);
    if (!recorder.started()) {
      platform::MessageBox(GetSafeHwnd(), recorder.error(), "Error", platform::MB_OK);
      return;
    }
    recorder.Detach();
  });
  AddCommandHandler(kCmdOpenRecorder, [this] { OpenRecorderWindow(); });
  AddCommandHandler(kCmdSaveFitsSequence, [this] { SaveFitsSequence(); });
}

void CImgViewerDlg::OpenRecorderWindow() {
  if (!RecorderWindow()) {
    recorderDlg_.reset();
    recorderDlg_ = std::make_unique<CRecordImgViewerDlg>(*this, MainWindowOf(mainDlg));
    recorderDlg_->Create();
  }
  const platform::ui::Rect viewer = GetWindowRect();
  const platform::ui::Rect own = recorderDlg_->GetWindowRect();
  recorderDlg_->PlaceWindow(
      {viewer.right, viewer.top, viewer.right + own.Width(), viewer.top + own.Height()});
  recorderDlg_->ShowWindow(IsInteractive() ? platform::ui::SW_SHOW
                                           : platform::ui::SW_SHOWNOACTIVATE);
}

CRecordImgViewerDlg* CImgViewerDlg::RecorderWindow() const {
  return recorderDlg_ && recorderDlg_->IsWindow() ? recorderDlg_.get() : nullptr;
}

void CImgViewerDlg::RegisterRecordHotKey(std::int32_t letter) {
  QWidget* window = GetWidget();
  if (!window || letter < 0 || letter > 25) return;
  delete window->findChild<QShortcut*>(kRecordHotKeyName);
  auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + letter)), window);
  key->setObjectName(kRecordHotKeyName);
  QObject::connect(key, &QShortcut::activated, [this] {
    OpenRecorderWindow();
    if (CRecordImgViewerDlg* recorder = RecorderWindow()) recorder->ToggleRecording();
  });
}

bool CImgViewerDlg::OnPaint(QPainter& painter) {
  const CRecordImgViewerDlg* recorder = RecorderWindow();
  if (!recorder || !recorder->IsRecording() || !view_.IsWindow()) return false;
  const platform::ui::Rect r = view_.GetWindowRect();
  painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
  for (int offset = 1; offset <= 3; ++offset) {
    painter.drawLine(r.right + offset, r.top, r.right + offset, r.bottom + offset);
    painter.drawLine(r.left, r.bottom + offset, r.right + offset, r.bottom + offset);
  }
  return true;
}
