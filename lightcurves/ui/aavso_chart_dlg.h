#pragma once
// CAAVSOChartDlg: the "AAVSO Star Table" window (template 738). It asks the plotter service
// for the chart of the first image's field, then for that chart's stars, lists those on the
// image and merges them into the star catalog on the window's own thread.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/aavso_star_table.h"

class ImgFrame;

struct AavsoChartLinks {
  std::function<void(const std::string&)> log;  // a line of the main window's progress log
  std::function<StarCatalog*()> catalog;
  std::function<const ImgFrame*()> firstFrame;
  std::function<int()> firstFrameCatalogBand;  // the filter translator's band code
  // True while a run or a tool's thread may hold catalog stars.
  std::function<bool()> catalogInUse;
  std::function<void()> rebuildOverlay;
  std::function<void(double ra, double dec)> centreOnSky;
  std::string host;
};

class CAAVSOChartDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 738;
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr unsigned kMsgDownloadDone = 32792;
  static constexpr int kChartIdEdit = 1324;

  CAAVSOChartDlg(AavsoChartLinks links, platform::ui::CWnd* parent);
  ~CAAVSOChartDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void RequestChart(double ra, double dec, double fieldArcmin);
  bool Busy() const { return chartBusy_ || tableBusy_; }
  const std::vector<AavsoTableStar>& Stars() const { return stars_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  void Log(const std::string& line) const;
  void OnRefresh();
  void OnDownloadDone(int step);
  void ParseChartId(const std::string& page);
  void StartThread(std::thread& thread, std::atomic<bool>& busy, std::string path, const char* file,
                   const char* prefix, int step);
  void ApplyTable(const std::string& xml);

  AavsoChartLinks links_;
  AavsoChartSettings settings_;
  std::vector<AavsoTableStar> stars_;
  std::string chartId_ = "<?>";
  double ra_ = 0.0, dec_ = 0.0, fov_ = 0.0;
  std::atomic<bool> chartBusy_{false};
  std::atomic<bool> tableBusy_{false};
  std::atomic<bool> cancel_{false};
  std::thread chartThread_, tableThread_;
  CMyListCtrlMFC list_;
};
