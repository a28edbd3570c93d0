#pragma once
// The windows of the transform coefficients: Generate Transform Coefficients (template 718,
// menu 722) collects standard-star measurements; Standard Magnitude Pairs (template 723)
// pairs them, plots and fits them and derives the coefficients; Transform Coefficients
// (template 726, menu 728) shows and saves the coefficients text.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/ui/axis_range_ctrl.h"
#include "charts/ui/graph_std_pair_ctrl.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "photometry/standard_measurement.h"
#include "photometry/std_mag_pairs.h"
#include "photometry/transform_coefficients_file.h"
#include "photometry/ui/comp_star_list_ctrl.h"

class ImgFrame;

class CStdCoefficientsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 726;
  static constexpr int kPlacementVersion = 0x20000;

  CStdCoefficientsDlg(std::string telescope, platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void ClearCoefficients() { coefficients_.clear(); }
  std::vector<GeneratedCoefficient>& Coefficients() { return coefficients_; }
  void ShowCoefficients();
  void Save();
  CMyRichEditCtrl& Text() { return text_; }

 private:
  std::string telescope_;
  std::vector<GeneratedCoefficient> coefficients_;
  CMyRichEditCtrl text_;
};

class CStdMagPairsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 723;
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr unsigned kMsgProgress = 32802;

  // measurements: the generate-transforms window's at this moment; radius in arc seconds.
  CStdMagPairsDlg(std::vector<TransformMeasurement> measurements, double radius,
                  std::function<CStdCoefficientsDlg*()> openCoefficients,
                  platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;

  void Recompute();
  void GenerateCoefficients();
  const std::vector<StdMagPair>& Pairs() const { return pairs_; }
  CGraphStdPairCtrl& Graph() { return graph_; }
  CAxisRangeCtrl& HorizontalRange() { return horizontal_; }
  CAxisRangeCtrl& VerticalRange() { return vertical_; }
  CMyListCtrlMFC& List() { return list_; }
  const LineFit& Fit() const { return fit_; }

 private:
  void FillPairTypes();
  void FillVerticalChoices();
  const PairType* SelectedType() const;
  int SelectedKind() const;
  void RefreshFilter();
  void SaveSettings() const;
  void FillGraph();
  void OnAxisRange(bool horizontal);
  platform::LRESULT OnProgress(const platform::Message& m);

  std::vector<StdMagPair> pairs_;
  StdMagPairSettings settings_;
  LineFit fit_;
  std::function<CStdCoefficientsDlg*()> openCoefficients_;
  CMyListCtrlMFC list_;
  CGraphStdPairCtrl graph_;
  CAxisRangeCtrl horizontal_, vertical_;
};

// The list of measurements, with its context menu 734 ("Delete").
class CMyListCtrlGenTransforms : public CCompStarMenuListCtrl {
 public:
  CMyListCtrlGenTransforms() : CCompStarMenuListCtrl(734) {}
};

// What the image viewer shows: its pixels, the time and index of its frame.
struct ViewerShot {
  std::span<const std::uint16_t> pixels;
  double time = 0.0;
  int imageIndex = 0;
};

struct GenerateTransformsLinks {
  // The current standard stars; nothing while the Standard Fields window is not open.
  std::function<std::optional<std::vector<StandardStar>>()> standardStars;
  std::function<std::vector<const ImgFrame*>()> frames;
  std::function<std::vector<std::string>()> imageFilters;  // the image manager's column 10
  std::function<const ApertureSettings*()> aperture;
  std::function<const SkyBackgroundSettings*()> sky;
  std::function<CatalogStarList*()> catalog;
  std::function<void(std::vector<TransformMeasurement>, double radius)> openPairs;
  // The viewer's: nothing while it is not open; its centre's sky position, when it has one.
  std::function<std::optional<ViewerShot>()> viewerShot;
  std::function<std::optional<SkyPosition>()> crosshairSky;
  std::function<void(double ra, double dec)> centreOnSky;  // does nothing without a viewer
  std::function<void(int row)> selectImage;                // the image manager's row alone
  std::function<void(const std::string& filter)> selectByFilter;
};

class CGenerateTransformsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 718;
  static constexpr int kPlacementVersion = 0x20003;

  CGenerateTransformsDlg(GenerateTransformsLinks links, platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;

  void CreateMeasurements();
  void AddSingleMeasurement();
  void LoadMeasurements(const std::string& path);
  void DeleteSelected();
  std::vector<TransformMeasurement>& Measurements() { return measurements_; }
  CMyListCtrlGenTransforms& List() { return list_; }
  void OnTimer(int id) override;

 private:
  void RefreshList();
  StandardMeasurementInputs Inputs(const ImgFrame& first) const;
  void ShowSelectedMeasurement();
  void SyncBandToFilter();
  void SaveMeasurements();
  double Radius() const;

  GenerateTransformsLinks links_;
  std::vector<TransformMeasurement> measurements_;
  CMyListCtrlGenTransforms list_;
};
