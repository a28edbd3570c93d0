#include "viewer/ui/object_profile_dlg.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "astrometry/aperture_measurement.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt_color.h"
#include "reports/observatory.h"
#include "shell/main_dialog_measurement.h"
#include "shell/main_dialog_observatory.h"
#include "shell/skyloom_dlg.h"
#include "viewer/viewer_coordinates.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145;
constexpr int kColumnWidth = 76;
constexpr int kRefreshModes = 5;
constexpr int kZoomChoices = 3;
constexpr COLORREF kBaseLineColor = 0xEFFC96;
constexpr COLORREF kCurveColor = 0x0000FF;
constexpr int kSquareSide = 3;

// The measured pixels carry the observatory's Q factor taken out; the flux shown puts it back.
double FluxFactor(const CSkyloomDlg& main) {
  const Observatory* active = shell::ActiveObservatory(main);
  return active && active->timing.applyQFactor ? active->timing.qFactor : 1.0;
}

std::optional<double> PlateScaleOf(const CSkyloomDlg& main) {
  const ImgFrame* first = main.FirstFrame();
  if (!FirstFramePlate(first)) return std::nullopt;
  return first->pixelScale();
}

}  // namespace

CObjectProfileDlg::CObjectProfileDlg(CSkyloomDlg& main, std::function<void()> refresh, CWnd* parent)
    : CMyDialog(kObjectProfilePlacementVersion, kObjectProfileTemplate, parent),
      main_(main),
      refresh_(std::move(refresh)),
      plot_(kProfilePlotSide, kProfilePlotSide, QImage::Format_RGB32) {
  plot_.fill(Qt::black);
  for (int mode = 0; mode < kRefreshModes; ++mode)
    AddCommandHandler(kCmdManual + mode, [this, mode] { SetRefreshMode(mode); });
  AddCommandHandler(kCmdApertures, [this] {
    ChangeSetting([this] { settings_.showApertures = settings_.showApertures ? 0 : 1; });
  });
  AddCommandHandler(kCmdHalfGaussian, [this] {
    ChangeSetting([this] { settings_.halfGaussian = settings_.halfGaussian ? 0 : 1; });
  });
  for (int zoom = 0; zoom < kZoomChoices; ++zoom)
    AddCommandHandler(kCmdZoom1x + zoom, [this, zoom] {
      ChangeSetting([this, zoom] { settings_.profileZoom = zoom + 1; });
    });
}

void CObjectProfileDlg::DoDataExchange() {
  CMyDialog::DoDataExchange();
  BindControl(kList, list_);
}

bool CObjectProfileDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadObjectProfileSettings(settings_);
  list_.InsertColumn(0, "Key", kColumnWidth);
  list_.InsertColumn(1, "Value", kColumnWidth);
  UpdateChecks();
  RestartTimer();
  return true;
}

void CObjectProfileDlg::UpdateChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (int mode = 0; mode < kRefreshModes; ++mode)
    menu->CheckMenuItem(kCmdManual + mode, settings_.refreshMode == mode);
  for (int zoom = 0; zoom < kZoomChoices; ++zoom)
    menu->CheckMenuItem(kCmdZoom1x + zoom, settings_.profileZoom == zoom + 1);
  menu->CheckMenuItem(kCmdApertures, settings_.showApertures != 0);
  menu->CheckMenuItem(kCmdHalfGaussian, settings_.halfGaussian != 0);
}

void CObjectProfileDlg::ChangeSetting(const std::function<void()>& change) {
  change();
  UpdateChecks();
  WriteObjectProfileSettings(settings_);
}

void CObjectProfileDlg::SetRefreshMode(std::int32_t mode) {
  ChangeSetting([this, mode] { settings_.refreshMode = mode; });
  RestartTimer();
  if (mode == 0 && refresh_) refresh_();
}

void CObjectProfileDlg::RestartTimer() {
  KillTimer(kTimerRefresh);
  timerRunning_ = false;
  if (const std::optional<int> period = ProfileRefreshMilliseconds(settings_.refreshMode))
    timerRunning_ = SetTimer(kTimerRefresh, *period);
}

void CObjectProfileDlg::OnTimer(int id) {
  if (id != kTimerRefresh) {
    CMyDialog::OnTimer(id);
    return;
  }
  if (refresh_) refresh_();
}

void CObjectProfileDlg::SetProfile(std::span<const std::uint16_t> pixels, double x, double y,
                                   std::int32_t width, std::int32_t height, double sigma,
                                   const ApertureResult& measurement) {
  if (!main_.FirstFrame()) return;
  const ProfileMeasurement m = ProfileMeasurementOf(measurement);
  profile_ = MakeObjectProfile({pixels, width, height}, x, y, sigma, m);
  hasProfile_ = true;
  list_.DeleteAllItems();
  for (const ProfileRow& row :
       ProfileListRows(m, sigma, FluxFactor(main_), PlateScaleOf(main_), x, y)) {
    const int index = list_.InsertItem(list_.GetItemCount(), row.key);
    list_.SetItemText(index, 1, row.value);
  }
  list_.FitColumnsToContent();
  for (int column = 0; column < 2; ++column)
    list_.SetColumnWidth(column, std::max(list_.GetColumnWidth(column), kColumnWidth));
}

void CObjectProfileDlg::RefreshPlot() {
  if (hasProfile_) RenderPlot();
  Invalidate(false);
}

void CObjectProfileDlg::RenderPlot() {
  plot_ = QImage(kProfilePlotSide, kProfilePlotSide, QImage::Format_RGB32);
  plot_.fill(Qt::black);
  QPainter p(&plot_);
  p.setPen(QPen(ToQColor(kCurveColor), 1));
  const std::vector<ProfilePoint> curve = ProfileCurve(profile_, settings_);
  for (std::size_t k = 1; k < curve.size(); ++k)
    p.drawLine(curve[k - 1].x, curve[k - 1].y, curve[k].x, curve[k].y);
  const int base = kProfilePlotSide - kProfileBaseMargin;
  p.setPen(QPen(ToQColor(kBaseLineColor), 1));
  p.drawLine(0, base, kProfilePlotSide - 1, base);
  for (const ProfilePoint& point : ProfilePixelPoints(profile_, settings_))
    if (ProfilePointShown(point))
      p.fillRect(point.x - 1, point.y - 1, kSquareSide, kSquareSide, Qt::white);
  if (settings_.showApertures) {
    for (const ProfileApertureLine& line :
         ProfileApertureLines(shell::Aperture(main_), settings_)) {
      p.setPen(QPen(ToQColor(line.colorRef), 2));
      p.drawLine(line.x, 0, line.x, kProfilePlotSide - 1);
    }
  }
}

bool CObjectProfileDlg::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, plot_);
  return true;
}
