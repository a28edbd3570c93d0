#pragma once
// CCompStarFinderDlg: the "Comp Star Finder" window (template 598, menu 600). A loader thread
// measures every photometry star of the catalog on the first frame and hands the candidates to
// the window, which flags the catalog, fills the list and plots catalog on instrumental
// magnitude with the fitted line.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "charts/ui/axis_range_ctrl.h"
#include "charts/ui/graph_comp_star_ctrl.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "photometry/comp_star_finder.h"
#include "photometry/ui/comp_star_list_ctrl.h"
#include "viewer/star_color_table.h"

class CSkyloomDlg;

class CMyCompStarListCtrl : public CCompStarMenuListCtrl {
 public:
  CMyCompStarListCtrl() : CCompStarMenuListCtrl(600) {}
  std::function<bool()> busy;
  std::function<std::uint32_t(int row)> colourOf;
  std::function<const CompStarCandidate*(std::intptr_t data)> candidateOf;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void Sort(int column, bool ascending) override;  // refused while the finder loads
};

struct CompStarFinderLinks {
  std::function<void(double ra, double dec)> centreOnSky;  // the image viewer, when open
  std::function<void()> rebuildOverlay;
  std::function<void()> redrawViewer;
  // The mean sky position of the viewer's set markers; none without one.
  std::function<std::optional<SkyPosition>()> markersCentre;
  // The catalog star nearest the position into the active list; false when none was added.
  std::function<bool(double ra, double dec)> addToActive;
};

class CCompStarFinderDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 598;
  static constexpr int kPlacementVersion = 0x20005;
  static constexpr unsigned kMsgProgress = 32802;

  CCompStarFinderDlg(CSkyloomDlg* main, CompStarFinderLinks links, platform::ui::CWnd* parent);
  ~CCompStarFinderDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void EndModeless() override;

  void StartLoading();
  bool Loading() const { return busy_; }
  const std::vector<CompStarCandidate>& Candidates() const { return candidates_; }
  const CompStarFit& Fit() const { return fit_; }
  const CompStarFinderSettings& Settings() const { return settings_; }
  CMyCompStarListCtrl& List() { return list_; }
  CGraphCompStarCtrl& Graph() { return graph_; }

 private:
  struct LoadInput;
  void RegisterCommands();
  void OnRefresh();
  void OnDefaults();
  void ShowSettings();
  void ReadEdits();
  void UpdateControlStates();
  void OnRadiusKeyUp();
  void OnSliderDoubleClick();
  void LoaderThread(std::shared_ptr<LoadInput> in);
  platform::LRESULT OnProgress(platform::Message& m);
  void FinishLoading();
  void ApplyFilter();
  void PopulateList();
  void PlotCandidates();
  void RedrawGraph();
  void OnGraphPointClicked(const CompStarPlotPoint* point);
  void AddSelectedToActive();
  void OnAxisRange(bool horizontal);

  CSkyloomDlg* main_;
  CompStarFinderLinks links_;
  CompStarFinderSettings settings_;
  StarColorTable colours_;
  std::vector<CompStarCandidate> candidates_;
  CompStarFit fit_;
  CMyCompStarListCtrl list_;
  CGraphCompStarCtrl graph_;
  CAxisRangeCtrl horizontal_, vertical_;
  CMySliderCtrl slider_;
  CMyEdit radiusEdit_;
  bool timerPending_ = false;

  // The loader's results, handed over under the lock when it ends.
  bool busy_ = false;
  std::thread loader_;
  std::mutex resultMutex_;
  std::vector<CompStarCandidate> loaded_;
  std::shared_ptr<LoadInput> input_;
};
