#pragma once
// CMarkerDlg: the viewer's "Markers" window (template 551). It reads out the two markers, their
// midpoint, distance, elapsed time and motion, predicts the position some hours after marker 2
// (slider, hours edit or a typed date), and jumps to, re-places and resets the markers.

#include <array>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "viewer/marker_info.h"

class CImgViewerDlg;

constexpr int kMarkersTemplate = 551;

class CMarkerDlg : public CMyDialog {
 public:
  // The boxes by their place in the window.
  enum Box {
    kMarker1Box,
    kMidpointBox,
    kMarker2Box,
    kDistanceBox,
    kElapsedBox,
    kMotionBox,
    kPredictionBox,
    kBoxCount
  };

  CMarkerDlg(CImgViewerDlg& viewer, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  // The key-up of the prediction edits and the slider's double click.
  void OnSliderDoubleClick();
  void OnHoursTyped();
  void OnDateTyped();

  // Every box from the viewer's markers; the prediction goes back to 0 hours.
  void UpdateMarkerInfo();
  // Where the object is hours after marker 2; false with (0, 0) unless both are set.
  bool PredictPosition(const ViewerMarker& m1, const ViewerMarker& m2, double hours, double& x,
                       double& y) const;
  void OnResetMarker2() { ResetMarker(1); }

  double predictionHours = 0.0;
  const double predictionSpanHours = kPredictionSpanHours;

 private:
  // Which control a prediction change came from; that control keeps its text.
  enum class Source { kOther, kHoursEdit, kDateEdits };

  MarkerInfoContext Context(const ViewerMarker& m1, const ViewerMarker& m2) const;
  MarkerInfoContext Context() const;
  bool FrameLoaded() const;
  void SetBox(Box box, const std::string& text);
  void UpdatePrediction(Source source);
  void OnSliderChanged(int position);
  void GoToMarker(int index);
  void GoToMidpoint();
  void EditMarker(int index);
  void ResetMarker(int index);
  void CreateStreakObservations();

  CImgViewerDlg& viewer_;
  std::array<CMyRichEditCtrl, kBoxCount> boxes_;
  CMyEdit year_, month_, day_, hours_;
  CMySliderCtrl slider_;
};
