#pragma once
// CImgInfoCtrl: a painted one-line text field on a coloured background, drawn in "Consolas"
// into a bitmap of the field's size (a longer text is cut at the field's edges).

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/wnd.h"

class QPaintDevice;
class WidgetEventHook;

class CImgInfoCtrl : public platform::ui::CWnd {
 public:
  CImgInfoCtrl();
  ~CImgInfoCtrl() override;

  // The owner sets these. After changing fillColor or fontPoints it re-creates the drawing
  // objects and invalidates; after changing the text it only invalidates.
  platform::ui::COLORREF fillColor = 0x00FF00;
  int fontPoints = 11;
  // At most 511 characters; also the widget's own text, so GetWindowText reads it.
  void SetText(std::string_view value);
  const std::string& text() const { return text_; }

  // device gives the resolution of the font (the screen when null). Once, while the objects
  // are released: the bitmap of the window's size, pen, brush of fillColor, font.
  void CreateDrawingObjects(const QPaintDevice* device = nullptr);
  void ReleaseDrawingObjects();
  bool resourcesReady() const { return objects_ != nullptr; }
  int fieldWidth() const { return fieldWidth_; }
  int fieldHeight() const { return fieldHeight_; }

  bool OnPaint(QPainter& painter) override;
  void OnSize(int type, int cx, int cy) override;
  void PreSubclassWindow() override;

 private:
  struct DrawingObjects;
  void RenderField();

  std::string text_;
  int fieldWidth_ = 0, fieldHeight_ = 0;
  std::unique_ptr<DrawingObjects> objects_;
  std::unique_ptr<WidgetEventHook> hook_;
};
