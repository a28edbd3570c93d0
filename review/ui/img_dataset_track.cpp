#include "review/ui/img_dataset_track.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <optional>

#include "charts/ui/drawn_control.h"
#include "foundation/printf_text.h"
#include "review/dataset_track_stamps.h"
#include "viewer/ui/widget_event_hook.h"

namespace {

constexpr int kFontPoints = 18;
constexpr const char* kPlaceholder = "No Track or Image Available";

}  // namespace

struct CImgDatasetTrack::Buffers {
  std::array<QImage, review::kStampSlots> stamps;  // null: not loaded
  QImage back;                                     // made at the first paint
  std::optional<QFont> font;
};

CImgDatasetTrack::CImgDatasetTrack() : buffers_(std::make_unique<Buffers>()) {}
CImgDatasetTrack::~CImgDatasetTrack() = default;

void CImgDatasetTrack::PreSubclassWindow() {
  hook_ = HookDrawnControl(*this,
                           [this](QEvent& event) { return RouteDrawnControlPaint(event, *this); });
}

bool CImgDatasetTrack::LoadStamp(int zoom, int combine, int frame, std::string_view path) {
  const int slot = review::StampSlotIndex({fastTracker_, zoom, combine, frame});
  if (slot < 0) return false;
  QImage image;
  if (!image.load(QString::fromStdString(std::string(path)), "PNG")) {
    buffers_->stamps[static_cast<std::size_t>(slot)] = QImage();
    return false;
  }
  buffers_->stamps[static_cast<std::size_t>(slot)] = image.convertToFormat(QImage::Format_RGB32);
  highestLoaded_ = std::max(highestLoaded_, frame);
  return true;
}

void CImgDatasetTrack::ClearStamps() {
  for (QImage& stamp : buffers_->stamps) stamp = QImage();
  highestLoaded_ = 0;
}

void CImgDatasetTrack::ReleaseBuffers() {
  buffers_->back = QImage();
  buffers_->font.reset();
  ClearStamps();
}

bool CImgDatasetTrack::SlotLoaded(int slot) const {
  return slot >= 0 && slot < review::kStampSlots &&
         !buffers_->stamps[static_cast<std::size_t>(slot)].isNull();
}

int CImgDatasetTrack::ShownSlot() const {
  const int slot = review::StampSlotIndex({fastTracker_, zoom_, combine_, currentFrame_});
  return SlotLoaded(slot) ? slot : -1;
}

const QImage& CImgDatasetTrack::Render(const QPaintDevice* device) {
  if (buffers_->back.isNull()) buffers_->back = QImage(kSide, kSide, QImage::Format_RGB32);
  const int slot = ShownSlot();
  if (slot < 0) {
    DrawPlaceholder(device);
    return buffers_->back;
  }
  QPainter p(&buffers_->back);
  p.fillRect(0, 0, kSide, kSide, Qt::black);
  p.drawImage(QPoint(0, 0), buffers_->stamps[static_cast<std::size_t>(slot)],
              QRect(0, 0, kSide, kSide));
  if (onFrameLabel) onFrameLabel(PrintfText("Frame %i/%i", currentFrame_ + 1, highestLoaded_ + 1));
  return buffers_->back;
}

void CImgDatasetTrack::DrawPlaceholder(const QPaintDevice* device) {
  if (!buffers_->font) {
    if (!device) device = GetWidget();
    const int dpi = device ? device->logicalDpiY() : 96;
    QFont font("Consolas");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, kFontPoints * dpi / 72));
    buffers_->font = font;
  }
  QPainter p(&buffers_->back);
  p.fillRect(0, 0, kSide, kSide, Qt::black);
  p.setFont(*buffers_->font);
  p.setPen(QColor(255, 0, 0));
  const QFontMetrics metrics(*buffers_->font);
  const int width = metrics.horizontalAdvance(kPlaceholder);
  p.drawText((kSide - width) / 2, kSide / 2 + metrics.ascent(), kPlaceholder);
}

bool CImgDatasetTrack::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render(painter.device()));
  return true;
}
