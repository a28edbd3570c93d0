#include "viewer/ui/snapshot_viewer_dlg.h"

#include <QPainter>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "viewer/blink_stacks.h"

namespace {

constexpr int kZoom2 = 1397, kZoom4 = 1398;

}  // namespace

CSnapshotViewerDlg::CSnapshotViewerDlg(CSkyloomDlg& main, SnapshotViewerLinks links,
                                       platform::ui::CWnd* parent)
    : CMyDialog(kSnapshotViewerPlacementVersion, kSnapshotViewerTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  AddCommandHandler(kZoom2, [this] { SetZoomChoice(0); });
  AddCommandHandler(kZoom4, [this] { SetZoomChoice(1); });
}

bool CSnapshotViewerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadSnapshotZoomChoice(zoom_);
  if (zoom_ != 0 && zoom_ != 1) zoom_ = 0;
  CheckRadioButton(kZoom2, kZoom4, zoom_ == 0 ? kZoom2 : kZoom4);
  return true;
}

void CSnapshotViewerDlg::LoadSnapshots(std::int32_t trackNumber) {
  track_ = trackNumber;
  if (memory_.isNull()) {
    memory_ = QImage(kSide, kSide, QImage::Format_RGB32);
    memory_.fill(Qt::black);
  }
  const std::string folder = TrackSnapshotFolder(GetDirectoryPart(main_.currentTrackListPath),
                                                 main_.crossMatchedList, trackNumber);
  for (std::size_t slot = 0; slot < images_.size(); ++slot) {
    const std::string path = folder + "/" + SnapshotFileName(static_cast<std::int32_t>(slot));
    QImage image;
    if (!image.load(QString::fromStdString(path))) {
      // The slots left would still hold another track's snapshots.
      for (std::size_t rest = slot; rest < images_.size(); ++rest) images_[rest] = QImage();
      platform::MessageBox(GetSafeHwnd(), PrintfText("Failed to load '%s'", path.c_str()), "Error",
                           platform::MB_OK);
      return;
    }
    images_[slot] = std::move(image);
  }
  ShowSnapshot();
}

void CSnapshotViewerDlg::ShowSnapshot() {
  const QImage* image = Shown();
  if (memory_.isNull() || !image) return;
  memory_.fill(Qt::black);
  QPainter painter(&memory_);
  painter.drawImage(0, 0, *image, 0, 0, kSide, kSide);
  painter.end();
  Invalidate(false);
}

void CSnapshotViewerDlg::RestartAnimation() {
  const std::optional<std::int32_t> rate = links_.blinkRate ? links_.blinkRate() : std::nullopt;
  if (!rate) return;
  KillTimer(kTimerAnimation);
  const std::int32_t ms = AnimationIntervalMs(*rate);
  if (ms > 0) SetTimer(kTimerAnimation, ms);
}

void CSnapshotViewerDlg::OnTimer(int id) {
  if (id != kTimerAnimation) return CMyDialog::OnTimer(id);
  current_ = current_ >= 2 ? 0 : current_ + 1;
  ShowSnapshot();
}

void CSnapshotViewerDlg::SetZoomChoice(std::int32_t choice) {
  zoom_ = choice == 1 ? 1 : 0;
  CheckRadioButton(kZoom2, kZoom4, zoom_ == 0 ? kZoom2 : kZoom4);
  SaveSnapshotZoomChoice(zoom_);
  ShowSnapshot();
}

const QImage* CSnapshotViewerDlg::Shown() const {
  const QImage& image = images_[static_cast<std::size_t>(zoom_ * 3 + current_)];
  return image.isNull() ? nullptr : &image;
}

bool CSnapshotViewerDlg::OnPaint(QPainter& painter) {
  if (memory_.isNull()) return false;
  painter.drawImage(0, 0, memory_);
  return true;
}
