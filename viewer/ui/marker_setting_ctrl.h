#pragma once
// CMarkerSettingCtrl: one small drawn control of the "Marker Settings" window, either a style
// button that shows a marker style or a colour swatch.

#include <memory>

#include "platform/ui/controls.h"

class QImage;
class CMarkerSettingsDlg;

class CMarkerSettingCtrl : public platform::ui::CStatic {
 public:
  enum Kind { kNone = -1, kStyleButton = 0, kColourSwatch = 1 };

  CMarkerSettingCtrl();
  ~CMarkerSettingCtrl() override;

  void SetRole(CMarkerSettingsDlg* owner, Kind kind, int markerIndex, int style);
  void SetColor(platform::ui::COLORREF colour);
  void SetSelected(bool selected);

  platform::ui::COLORREF Color() const { return colour_; }
  bool Selected() const { return selected_; }
  int Style() const { return style_; }

  // Draws the control into its off-screen picture and onto painter.
  void Paint(QPainter& painter);
  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void PreSubclassWindow() override;

 private:
  platform::ui::COLORREF colour_ = 0x14C8FF;
  int style_ = -1;
  Kind kind_ = kNone;
  int markerIndex_ = 0;
  bool selected_ = false;
  CMarkerSettingsDlg* owner_ = nullptr;
  std::unique_ptr<QImage> picture_;
};
