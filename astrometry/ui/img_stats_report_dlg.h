#pragma once
// CImgStatsReportDlg: the report of an image statistics run (template 439, menu 441). The
// collecting threads send it one record at a time and then the end of the run; it lists the
// records, gives their median magnitude error, saves them as CSV and feeds the plots.

#include <functional>
#include <span>

#include "astrometry/img_stats_plots.h"
#include "astrometry/img_stats_report.h"
#include "astrometry/ui/img_stats_list_ctrl.h"
#include "foundation/ui/base_dialog.h"

class CPlotGraphDlg;

// Fills the plot window with the records of one plot command and runs its threshold search.
void FeedImgStatsPlot(CPlotGraphDlg& window, const ImgStatsPlot& plot,
                      std::span<const StarStatRecord> records);

// wParam max stars, data the StarStatRecord.
constexpr unsigned MSG_STATS_RECORD = 32817;
constexpr unsigned MSG_STATS_DONE = 32818;

struct ImgStatsReportLinks {
  // Centres the image viewer on an image position.
  std::function<void(double x, double y)> centreOnPixel;
  // A new, empty plot window in place of an open one.
  std::function<CPlotGraphDlg*()> openPlotGraph;
  // Opens the Median Residual window.
  std::function<void()> medianResidual;
};

class CImgStatsReportDlg : public CBaseDialog {
 public:
  static constexpr int kTimerCentreOnRow = 36;

  CImgStatsReportDlg(ImgStatsReportLinks links, platform::ui::CWnd* parent);

  const ImgStatsReport& Report() const { return report_; }
  CMyStatsListCtrl& List() { return list_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

 private:
  void OnDone();
  void OnSaveCsv();
  void OnPlot(const ImgStatsPlot& plot);
  void CentreOnSelectedRow();

  ImgStatsReportLinks links_;
  ImgStatsReport report_;
  CMyStatsListCtrl list_;
};
