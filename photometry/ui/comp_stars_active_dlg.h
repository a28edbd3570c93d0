#pragma once
// CCompStarsActiveDlg: the "Active Comparison Stars" window (template 595, menu 597), the one
// comparison-star list of the program. Generate Data measures every star on every frame on up
// to six threads; the threads only post to the window, which keeps the results and draws the
// graph of the selected star.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "charts/ui/graph_comp_star_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "photometry/comp_star_graph.h"
#include "photometry/comp_star_list.h"
#include "photometry/ui/comp_star_list_ctrl.h"
#include "reports/observation_context.h"

class CSkyloomDlg;
namespace platform::ui {
class CMenu;
}

class CMyActiveCompStarListCtrl : public CCompStarMenuListCtrl {
 public:
  CMyActiveCompStarListCtrl() : CCompStarMenuListCtrl(601) {}
  std::function<bool(std::size_t row)> isCheckStar;
  std::function<bool()> busy;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
};

struct CompStarsActiveLinks {
  std::function<void(double ra, double dec)> centreOnSky;  // the image viewer, when open
  std::function<void()> rebuildOverlay;
  // The "Chart ID:" text of the AAVSO Star Table window; nothing while it is not open.
  std::function<std::optional<std::string>()> aavsoChartId;
};

class CCompStarsActiveDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 595;
  static constexpr int kPlacementVersion = 0x20004;
  static constexpr unsigned kMsgProgress = 32802;

  CCompStarsActiveDlg(CSkyloomDlg* main, CompStarsActiveLinks links, platform::ui::CWnd* parent);
  ~CCompStarsActiveDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;
  void EndModeless() override;

  // 0 added, 1 refused while measuring, 2 a star within 0.5" is already listed.
  int AddCompStar(const ComparisonEntry& entry, bool takeChartId);
  // AddCompStar's results without its boxes: a star refused while measuring (1) or as a
  // duplicate (2) is only skipped.
  int AddCompStarQuietly(const ComparisonEntry& entry);
  void RefreshList();
  // Copies of the listed stars, check stars included; none with an empty list or no catalog.
  std::optional<std::vector<ComparisonEntry>> GetActiveCompStars() const;
  void ClearList();

  const CompStarList& Stars() const { return stars_; }
  const std::vector<CompStarSeries>& Results() const { return series_; }
  bool Measuring() const { return running_ > 0; }
  const CompStarGraphSettings& GraphSettings() const { return graph_settings_; }
  CMyActiveCompStarListCtrl& List() { return list_; }
  CGraphCompStarCtrl& Graph() { return graph_; }

 private:
  void RegisterCommands();
  std::vector<std::size_t> SelectedRows() const;
  void SetCheckStars(bool check);
  void RemoveSelected();
  void Export();
  void Import();
  void OnGenerateData();
  void TakeMeasurementInputs();
  void MeasureThread(int threads, int thread);
  platform::LRESULT OnProgress(platform::Message& m);
  void FinishMeasuring();
  void DrawGraph();
  void SetGraphLabels();
  void SetMode(int mode);
  void SetScaling(int scaling);
  void UpdateMenuChecks();
  void AddListRow(std::size_t index);
  void MarkCatalog();
  bool RefuseWhileMeasuring();

  CSkyloomDlg* main_;
  CompStarsActiveLinks links_;
  CompStarList stars_;
  std::vector<CompStarSeries> series_;  // by star, after a completed Generate Data
  CompStarGraphSettings graph_settings_;
  CMyActiveCompStarListCtrl list_;
  CGraphCompStarCtrl graph_;
  bool timerPending_ = false;

  // Generate Data: the stars measured, the results by star x frame, written under the lock.
  std::vector<ComparisonEntry> measured_;
  std::vector<std::optional<ObsRecord>> table_;
  // Read by the threads: taken on the window's thread when Generate Data starts.
  ObservationContext context_;
  std::vector<std::uint16_t> medianStack_;
  std::int32_t searchRadius_ = 2;
  std::vector<CatalogStar> references_;  // the catalog's usable stars
  std::mutex tableMutex_;
  std::vector<std::thread> threads_;
  int running_ = 0;
  double progressTotal_ = 0.0, progressCount_ = 0.0;
};
