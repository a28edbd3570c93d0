#pragma once
// CStarExtractionDlg: the image viewer's "Star Extraction" window (template 429). "Update"
// extracts the stars of the viewed image into the list, which the viewer draws over the image;
// choosing a row centres the viewer on its star.

#include <cstdint>
#include <vector>

#include "astrometry/star_measurement.h"
#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;
class StarExtractionViewer;

class CStarExtractionDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionStarExtraction = 0x20000;
  static constexpr int kTimerCentreOnStar = 19;

  CStarExtractionDlg(CSkyloomDlg* main, StarExtractionViewer* viewer, platform::ui::CWnd* parent);

  const std::vector<StarMeasurement>& Stars() const { return stars_; }
  std::int32_t DownsampleIndex() const { return downsampleIndex_; }
  std::int32_t Extractor() const { return extractor_; }

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

 private:
  void OnUpdate();
  void FillList();
  void CentreOnSelectedStar();

  CSkyloomDlg* main_;
  StarExtractionViewer* viewer_;
  std::vector<StarMeasurement> stars_;
  std::int32_t downsampleIndex_ = 0;
  std::int32_t extractor_ = 0;  // 0 Default, 1 Extended
};
