// The viewer's Uncertainty Plot window: opened from the menu, and its points drawn by the view
// in the colour of their distance from the nominal position.
#include <array>

#include "orbits/ui/uncertainty_plot_dlg.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/image_render_color_map.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdUncertaintyPlot = 33505;
// COLORREF: green, blue, yellow, red, white.
constexpr std::array<std::uint32_t, 5> kUncertaintyStops = {0x00FF00, 0xFF0000, 0x00FFFF, 0x0000FF,
                                                            0xFFFFFF};

std::uint32_t PointColour(const UncertaintyPlotPoint& p) {
  const auto max = static_cast<float>(p.threshold * 10.0);
  // Without a spread (one point, or all in one place) the scale has no width.
  if (!(max > 0.0f)) return InterpolateColorMap(0.0f, 0.0f, 1.0f, kUncertaintyStops);
  return InterpolateColorMap(static_cast<float>(p.distance * 10.0), 0.0f, max, kUncertaintyStops);
}

}  // namespace

void CImgViewerDlg::RegisterUncertaintyPlotCommand() {
  AddCommandHandler(kCmdUncertaintyPlot, [this] { OpenUncertaintyPlot(); });
}

void CImgViewerDlg::OpenUncertaintyPlot() {
  if (!mainDlg) return;
  OpenToolWindow(uncertaintyPlotDlg_, ToolWindowKind::kReplace, [this] {
    CUncertaintyPlotDlg::ViewerLinks links;
    links.redraw = [this] { Redraw(); };
    links.centerOnPixel = [this](double x, double y) { CenterOnPixel(x, y); };
    return std::make_unique<CUncertaintyPlotDlg>(*mainDlg, std::move(links), this);
  });
}

CUncertaintyPlotDlg* CImgViewerDlg::UncertaintyPlotWindow() const {
  return uncertaintyPlotDlg_ && uncertaintyPlotDlg_->IsWindow() ? uncertaintyPlotDlg_.get()
                                                                : nullptr;
}

void CImgViewerDlg::FillUncertaintyOverlay(ViewOverlayInputs& in,
                                           std::vector<UncertaintyPoint>& points) const {
  const CUncertaintyPlotDlg* plot = UncertaintyPlotWindow();
  if (!plot || !plot->ShowPlot() || !FrameAt(0)) return;
  for (const UncertaintyPlotPoint& p : plot->Points()) points.push_back({p.x, p.y, PointColour(p)});
  in.uncertaintyPoints = points;
}
