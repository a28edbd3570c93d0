#include "viewer/ui/marker_settings_dlg.h"

#include <QColorDialog>
#include <utility>

#include "platform/ui/qt_color.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 553;
constexpr int kFirstStyleButton[2] = {1518, 1523};
constexpr int kSwatchIds[3] = {1522, 1527, 1528};
constexpr int kChangeColor[3] = {1130, 1131, 1136};
constexpr int kVisibilityRadios = 1637;  // 1637 to 1639
constexpr int kLineModeRadios = 1640;    // 1640 to 1642
constexpr int kRadiusSlider = 1105;
constexpr int kSizeSlider = 1106;
constexpr int kLoadDefaults = 1643;
constexpr int kRadiusMax = 100;
constexpr int kThicknessMax = 3;

std::optional<COLORREF> AskColor(CWnd* parent) {
  const QColor chosen = QColorDialog::getColor(Qt::black, parent ? parent->GetWidget() : nullptr);
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

}  // namespace

CMarkerSettingsDlg::CMarkerSettingsDlg(MarkerSettings& viewerSettings, std::function<void()> redraw,
                                       CWnd* parent)
    : CMyDialog(kPlacementVersionMarkerSettings, kTemplate, parent),
      viewerSettings_(viewerSettings),
      redraw_(std::move(redraw)),
      chooseColor_(AskColor) {
  std::int32_t* colours[3] = {&settings_.marker1Color, &settings_.marker2Color,
                              &settings_.lineColor};
  for (int i = 0; i < 3; ++i)
    AddCommandHandler(kChangeColor[i], [this, field = colours[i]] { ChangeColor(*field); });
  for (int i = 0; i < 3; ++i) {
    AddCommandHandler(kVisibilityRadios + i, [this, i] {
      settings_.markerVisibility = i;
      Apply();
    });
    AddCommandHandler(kLineModeRadios + i, [this, i] {
      settings_.lineMode = i;
      Apply();
    });
  }
  AddCommandHandler(kLoadDefaults, [this] {
    settings_ = MarkerSettings{};
    Refresh();
    Apply();
  });
}

void CMarkerSettingsDlg::DoDataExchange() {
  for (int m = 0; m < 2; ++m)
    for (int s = 0; s < 4; ++s) BindControl(kFirstStyleButton[m] + s, styleButtons_[m][s]);
  for (int i = 0; i < 3; ++i) BindControl(kSwatchIds[i], swatches_[i]);
  BindControl(kRadiusSlider, radiusSlider_);
  BindControl(kSizeSlider, sizeSlider_);
}

bool CMarkerSettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadMarkerSettings(settings_);
  radiusSlider_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CMarkerSettingsDlg*>(owner)->ResetSlider(true);
  });
  sizeSlider_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CMarkerSettingsDlg*>(owner)->ResetSlider(false);
  });
  for (int m = 0; m < 2; ++m)
    for (int s = 0; s < 4; ++s)
      styleButtons_[m][s].SetRole(this, CMarkerSettingCtrl::kStyleButton, m, s);
  for (int i = 0; i < 3; ++i)
    swatches_[i].SetRole(this, CMarkerSettingCtrl::kColourSwatch, i == 1 ? 1 : 0, -1);
  radiusSlider_.SetRange(0, kRadiusMax);
  sizeSlider_.SetRange(0, kThicknessMax);
  Refresh();
  return true;
}

void CMarkerSettingsDlg::Refresh() {
  const std::int32_t styles[2] = {settings_.marker1Style, settings_.marker2Style};
  for (int m = 0; m < 2; ++m)
    for (int s = 0; s < 4; ++s) styleButtons_[m][s].SetSelected(styles[m] == s);
  swatches_[0].SetColor(static_cast<COLORREF>(settings_.marker1Color));
  swatches_[1].SetColor(static_cast<COLORREF>(settings_.marker2Color));
  swatches_[2].SetColor(static_cast<COLORREF>(settings_.lineColor));
  CheckRadioButton(kVisibilityRadios, kVisibilityRadios + 2,
                   kVisibilityRadios + settings_.markerVisibility);
  CheckRadioButton(kLineModeRadios, kLineModeRadios + 2, kLineModeRadios + settings_.lineMode);
  radiusSlider_.SetPos(settings_.markerRadius);
  sizeSlider_.SetPos(settings_.markerThickness);
}

void CMarkerSettingsDlg::Apply() {
  if (savePending_) KillTimer(kTimerSave);
  savePending_ = SetTimer(kTimerSave, kSaveDelayMs);
  viewerSettings_ = settings_;
  if (redraw_) redraw_();
}

void CMarkerSettingsDlg::OnTimer(int id) {
  if (id != kTimerSave) {
    CMyDialog::OnTimer(id);
    return;
  }
  KillTimer(kTimerSave);
  savePending_ = false;
  WriteMarkerSettings(settings_);
}

void CMarkerSettingsDlg::OnHScroll(int, int position, CWnd* bar) {
  if (bar == &radiusSlider_)
    settings_.markerRadius = position;
  else if (bar == &sizeSlider_)
    settings_.markerThickness = position;
  else
    return;
  Apply();
}

void CMarkerSettingsDlg::OnStyleChosen(int marker, int style) {
  (marker == 0 ? settings_.marker1Style : settings_.marker2Style) = style;
  Refresh();
  Apply();
}

void CMarkerSettingsDlg::ChangeColor(std::int32_t& field) {
  const std::optional<COLORREF> chosen = chooseColor_ ? chooseColor_(this) : std::nullopt;
  if (!chosen) return;
  field = static_cast<std::int32_t>(*chosen);
  Refresh();
  Apply();
}

void CMarkerSettingsDlg::ResetSlider(bool radius) {
  const MarkerSettings defaults;
  if (radius)
    settings_.markerRadius = defaults.markerRadius;
  else
    settings_.markerThickness = defaults.markerThickness;
  Refresh();
  Apply();
}
