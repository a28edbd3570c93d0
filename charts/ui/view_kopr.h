#pragma once
// CViewKOPR: the aperture profile of a comet (control 1518 of the comet graph window): the
// magnitude (red, left scale, fainter lower) and Af(rho) in cm (blue, right scale) over the
// aperture's radius or diameter. Points arrive from a worker thread under the view's lock; a
// press shows the values of the nearest dot, or of the pointer.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "charts/aperture_profile.h"
#include "charts/ui/graph_ctrl_base.h"

class CViewKOPR : public CGraphCtrlBase {
 public:
  CViewKOPR();
  ~CViewKOPR() override;

  void AddPoint(int radiusFlag, int unit, double x, double magnitude, double afrho);
  ApertureProfileData Data() const;
  // The read-out of the held press; empty while no button is held.
  std::string Readout() const { return readout_; }
  void Press(int x, int y);
  void ReleasePress();
  // The magnitude ticks of the last drawing, labels left empty where they are skipped.
  const std::vector<GraphTick>& MagnitudeTickMarks() const { return magnitudeTicks_; }
  // The x ticks of the last drawing, labels left empty where they are skipped.
  const std::vector<GraphTick>& XTickMarks() const { return xTicks_; }
  // Of the last drawing: the right edge of the widest Af(rho) label and the columns of the
  // scale's upright title.
  int AfrhoLabelsRight() const;
  std::pair<int, int> AfrhoTitleColumns() const { return afrhoTitle_; }

 protected:
  bool HasPoints() const override;
  std::string_view EmptyGraphText() const override { return "No data available."; }
  void DrawGraph(QPainter& p) override;
  bool OnMouseEvent(QEvent& event) override;

 private:
  struct Scale {
    double lower = 0.0, upper = 1.0;
  };
  struct RightLabel {
    double value = 0.0;
    std::string text;
  };
  Scale AfrhoScale() const;
  int AfrhoPixel(const Scale& s, double value) const;
  std::vector<GraphTick> MagnitudeTicks(const ProfileMagnitudeScale& scale, int h) const;
  std::vector<GraphTick> XTicks(const std::vector<double>& values);
  std::vector<RightLabel> RightScaleLabels(const Scale& s) const;
  void KeepRoomForRightScale();
  void DrawMagnitudeGrid(QPainter& p);
  void DrawRightScale(QPainter& p, const Scale& s);
  void DrawDots(QPainter& p, const Scale& s);
  void DrawReadout(QPainter& p);

  mutable std::mutex mutex_;
  ApertureProfileData data_;
  bool pressed_ = false;
  int pressX_ = 0, pressY_ = 0;
  std::string readout_;
  std::vector<GraphTick> magnitudeTicks_;
  std::vector<GraphTick> xTicks_;
  std::vector<RightLabel> afrhoLabels_;
  std::pair<int, int> afrhoTitle_;
};
