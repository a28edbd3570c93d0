/*
 * Keeps ten sliders, their labels and three checks in step with one colour calibration record,
 * using a table that ties each slider to its field. A drag or double click goes from the sliders
 * into the record and then to the labels; a preset or a full reset goes from the record out to all
 * controls. Both paths end in Changed(), which redraws the viewer. The record and the sliders must
 * agree before the next drag, because a drag reads all ten sliders back.
 */
#include "improc/ui/color_calibration_dlg.h"

#include <cmath>
#include <cstdio>
#include <utility>

using namespace platform::ui;

namespace {

constexpr int kTemplate = 768;
constexpr int kTopEndCheck = 1867, kMultiplyCheck = 1205, kAddCheck = 1902;
constexpr int kResetAll = 1310;
constexpr int kSave1 = 1042, kSave2 = 1909, kLoad1 = 1490, kLoad2 = 1491;
// Slider positions are whole numbers, so a value is held in thousandths: position 1250 stands for
// 1.25.
constexpr double kSteps = 1000.0;

// One slider: its id, its label, its range in thousandths, its field and its reset value.
struct SliderField {
  // Exactly one of scalar and channels is set in a row; channel is used only with channels.
  int id, label, maximum;
  double ColorCalibrationSettings::*scalar;
  std::array<double, 3> ColorCalibrationSettings::*channels;
  int channel;
  double reset;
};

// A row's place here is also its index in sliders_, so the two arrays must keep the same length.
// The multiply rows run to 2.0 with the neutral 1.0 in the middle, the others from 0 to 1.0.
constexpr std::array<SliderField, 10> kFields = {{
    {1113, 1906, 2000, nullptr, &ColorCalibrationSettings::multiply, 0, 1.0},
    {1114, 1907, 2000, nullptr, &ColorCalibrationSettings::multiply, 1, 1.0},
    {1115, 1908, 2000, nullptr, &ColorCalibrationSettings::multiply, 2, 1.0},
    {1110, 1903, 1000, nullptr, &ColorCalibrationSettings::add, 0, 0.0},
    {1111, 1904, 1000, nullptr, &ColorCalibrationSettings::add, 1, 0.0},
    {1112, 1905, 1000, nullptr, &ColorCalibrationSettings::add, 2, 0.0},
    {1108, 1901, 1000, nullptr, &ColorCalibrationSettings::topEnd, 2, 0.0},
    {1107, 1900, 1000, nullptr, &ColorCalibrationSettings::topEnd, 1, 0.0},
    {1106, 1899, 1000, nullptr, &ColorCalibrationSettings::topEnd, 0, 0.0},
    {1105, 1898, 1000, &ColorCalibrationSettings::topEndThreshold, nullptr, 0, 0.0},
}};

// Returns a reference, so the same lookup serves for reading and writing.
double& Field(ColorCalibrationSettings& s, const SliderField& f) {
  return f.scalar ? s.*f.scalar : (s.*f.channels)[f.channel];
}

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

// The slider id is built in as a template argument, which gives each slider its own function; only
// the owner is needed from the call.
template <int kId>
void SliderDoubleClick(CWnd* owner, unsigned, Point) {
  static_cast<CColorCalibrationDlg*>(owner)->ResetSlider(kId);
}

// Expands in table order, so callback i belongs to slider i.
template <std::size_t... I>
constexpr std::array<CMySliderCtrl::DblClkCallback, sizeof...(I)> DoubleClickCallbacks(
    std::index_sequence<I...>) {
  return {SliderDoubleClick<kFields[I].id>...};
}

}  // namespace

CColorCalibrationDlg::CColorCalibrationDlg(std::function<void()> redrawViewer, CWnd* parent)
    : CMyDialog(kColorCalibrationPlacementVersion, kTemplate, parent),
      redrawViewer_(std::move(redrawViewer)) {
  AddCommandHandler(kTopEndCheck, [this] { Toggle(&ColorCalibrationSettings::topEndOn); });
  AddCommandHandler(kMultiplyCheck, [this] { Toggle(&ColorCalibrationSettings::multiplyOn); });
  AddCommandHandler(kAddCheck, [this] { Toggle(&ColorCalibrationSettings::addOn); });
  AddCommandHandler(kResetAll, [this] {
    settings_ = ColorCalibrationSettings{};
    ShowRecord();
    Changed();
  });
  AddCommandHandler(kSave1, [this] { SaveColorCalibrationPreset(settings_, 1); });
  AddCommandHandler(kSave2, [this] { SaveColorCalibrationPreset(settings_, 2); });
  AddCommandHandler(kLoad1, [this] { LoadPreset(1); });
  AddCommandHandler(kLoad2, [this] { LoadPreset(2); });
}

void CColorCalibrationDlg::DoDataExchange() {
  for (std::size_t i = 0; i < kFields.size(); ++i) BindControl(kFields[i].id, sliders_[i]);
}

bool CColorCalibrationDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  const auto callbacks = DoubleClickCallbacks(std::make_index_sequence<kFields.size()>());
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // Ranges come before ShowRecord(), as a position set earlier could be cut to the old range.
    sliders_[i].SetRange(0, kFields[i].maximum);
    sliders_[i].SetDblClkCallback(this, callbacks[i]);
  }
  ShowRecord();
  return true;
}

void CColorCalibrationDlg::OnHScroll(int, int, CWnd* bar) {
  // Matched by address; scrolling from any other bar is ignored.
  for (const CMySliderCtrl& slider : sliders_)
    if (bar == &slider) {
      ReadSliders();
      ShowLabels();
      Changed();
      return;
    }
}

void CColorCalibrationDlg::ResetSlider(int id) {
  for (std::size_t i = 0; i < kFields.size(); ++i)
    if (kFields[i].id == id) {
      // Moves the slider first and lets ReadSliders() carry the value into the record: a multiply
      // slider goes to 1000 and reads back as 1.0.
      sliders_[i].SetPos(static_cast<int>(std::lround(kFields[i].reset * kSteps)));
      ReadSliders();
      ShowLabels();
      Changed();
    }
}

// Reads all ten, not just the moved one. A loaded 0.12345 stands at position 123, so it becomes
// 0.123 once any slider moves.
void CColorCalibrationDlg::ReadSliders() {
  for (std::size_t i = 0; i < kFields.size(); ++i)
    Field(settings_, kFields[i]) = sliders_[i].GetPos() / kSteps;
}

void CColorCalibrationDlg::ShowRecord() {
  // Rounds instead of cutting: 1.001 * 1000 comes out just below 1001, and a plain cast would give
  // 1000.
  for (std::size_t i = 0; i < kFields.size(); ++i)
    sliders_[i].SetPos(static_cast<int>(std::lround(Field(settings_, kFields[i]) * kSteps)));
  ShowLabels();
  ShowChecks();
}

void CColorCalibrationDlg::ShowLabels() {
  char text[32];
  for (const SliderField& f : kFields) {
    std::snprintf(text, sizeof text, "%.3f", Field(settings_, f));
    SetDlgItemText(f.label, text);
  }
}

void CColorCalibrationDlg::ShowChecks() {
  CheckDlgButton(kTopEndCheck, Checked(settings_.topEndOn));
  CheckDlgButton(kMultiplyCheck, Checked(settings_.multiplyOn));
  CheckDlgButton(kAddCheck, Checked(settings_.addOn));
}

// The record decides, not the check box: the flag is flipped first and the boxes are then set from
// it.
void CColorCalibrationDlg::Toggle(bool ColorCalibrationSettings::*flag) {
  settings_.*flag = !(settings_.*flag);
  ShowChecks();
  Changed();
}

void CColorCalibrationDlg::LoadPreset(int preset) {
  LoadColorCalibrationPreset(settings_, preset);
  ShowRecord();
  Changed();
}

void CColorCalibrationDlg::Changed() {
  // An empty callback is allowed; calling it unguarded would throw.
  if (redrawViewer_) redrawViewer_();
}
