#pragma once
// CImgDatasetTrack: the stamp area of the track viewer (control 1519). It holds up to 16 stamp
// images of one track as the run saved them and paints the one the viewer's frame, zoom and
// combine mode select, or "No Track or Image Available" when that stamp is missing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/wnd.h"

class QImage;
class QPaintDevice;
class WidgetEventHook;

class CImgDatasetTrack : public platform::ui::CWnd {
 public:
  static constexpr int kSide = 512;

  CImgDatasetTrack();
  ~CImgDatasetTrack() override;

  // Receives "Frame i/n" whenever a loaded stamp is painted.
  std::function<void(const std::string&)> onFrameLabel;

  void SetFastTrackerLayout(bool fastTracker) { fastTracker_ = fastTracker; }
  void SetFrameCount(int count) { frameCount_ = count; }
  void SetZoom(int zoom) { zoom_ = zoom; }
  void SetCombine(int combine) { combine_ = combine; }
  void SetCurrentFrame(int frame) { currentFrame_ = frame; }
  bool FastTrackerLayout() const { return fastTracker_; }
  int FrameCount() const { return frameCount_; }
  int CurrentFrame() const { return currentFrame_; }
  int HighestLoadedFrame() const { return highestLoaded_; }

  // The slot of the current layout takes the PNG; false (slot empty) when it cannot be read.
  bool LoadStamp(int zoom, int combine, int frame, std::string_view path);
  void ClearStamps();
  // The back buffer and its font go, then the stamps.
  void ReleaseBuffers();
  bool SlotLoaded(int slot) const;
  // The slot the next paint shows; -1 when it shows the placeholder.
  int ShownSlot() const;

  // Draws what a paint shows into the back buffer and returns it; device gives the font's
  // resolution.
  const QImage& Render(const QPaintDevice* device = nullptr);
  void Redraw() { Invalidate(false); }

  bool OnPaint(QPainter& painter) override;
  void PreSubclassWindow() override;

 private:
  struct Buffers;
  void DrawPlaceholder(const QPaintDevice* device);

  bool fastTracker_ = false;
  int frameCount_ = 3;
  int zoom_ = 0, combine_ = 0, currentFrame_ = 0;
  int highestLoaded_ = 0;
  std::unique_ptr<Buffers> buffers_;
  std::unique_ptr<WidgetEventHook> hook_;
};
