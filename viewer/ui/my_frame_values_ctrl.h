#pragma once
// CMyFrameValuesCtrl: a painted grid of 5 x 5 raw 16-bit values, each centred in a black-bordered
// white cell; neighbouring cells share their border line. The drawing objects are made at the
// first paint with the control's size then, and kept.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/ui/wnd.h"

class QPaintDevice;
class WidgetEventHook;

class CMyFrameValuesCtrl : public platform::ui::CWnd {
 public:
  static constexpr std::int32_t columns = 5;
  static constexpr std::int32_t rows = 5;

  CMyFrameValuesCtrl();
  ~CMyFrameValuesCtrl() override;

  // Row by row; the owner writes them and invalidates the control.
  std::array<std::uint16_t, columns * rows> cellValues{};

  std::int32_t controlWidth = 10;
  std::int32_t controlHeight = 10;
  double cellWidth = 0.0;
  double cellHeight = 0.0;
  std::int32_t lastColumnExtra = 0;
  std::int32_t lastRowExtra = 0;

  void ComputeCellSizes();
  // The cell's rectangle as it is drawn: its border runs along left .. right - 1.
  platform::ui::Rect CellRect(std::int32_t column, std::int32_t row) const;
  void CreateDrawingObjects(const QPaintDevice* device);
  bool resourcesReady() const { return objects_ != nullptr; }

  bool OnPaint(QPainter& painter) override;
  void PreSubclassWindow() override;

 private:
  struct DrawingObjects;
  void DrawCell(QPainter& painter, std::int32_t column, std::int32_t row);

  std::unique_ptr<DrawingObjects> objects_;
  std::unique_ptr<WidgetEventHook> hook_;
};
