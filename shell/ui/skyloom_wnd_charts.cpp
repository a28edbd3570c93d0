// The main window's chart windows: the plot window and the median-residual map, both opened by
// the image-statistics report.
#include "charts/ui/graph_residual_dlg.h"
#include "charts/ui/plot_graph_dlg.h"
#include "imagemodel/img_frame.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CPlotGraphDlg* CSkyloomWnd::OpenPlotGraph() {
  return OpenToolWindow(plotGraph_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CPlotGraphDlg>(this); });
}

CGraphResidualDlg* CSkyloomWnd::OpenGraphResidual(bool show) {
  return OpenToolWindow(
      graphResidual_, ToolWindowKind::kReplaceOrClose,
      [this] {
        ResidualMapSource source;
        source.firstFrameSize = [this]() -> std::optional<FrameSize> {
          const ImgFrame* first = main_.FirstFrame();
          if (!first) return std::nullopt;
          return FrameSize{first->width(), first->height()};
        };
        source.records = [this] { return StatsReportRecords(); };
        return std::make_unique<CGraphResidualDlg>(this, std::move(source));
      },
      show);
}
