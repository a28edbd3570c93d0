/*
 * Turns three sliders, a switch and a preset file into the levels the image view maps through. A
 * change goes from the controls or the file into settings_, from there into the labels and
 * derived_, and last to the redraw callback, so that Stretch() already gives the new levels when
 * the viewer asks. Code that changes a slider's value must call ComputeDerived before
 * RedrawViewer. The switch is tested in Stretch() itself, so flipping it needs only the redraw.
 */
#include "viewer/ui/display_stretch_dlg.h"

#include <cstdio>
#include <utility>

using namespace platform::ui;

namespace {

constexpr int kTemplate = 766;
constexpr int kHyperbolicCheck = 1867;
constexpr int kSavePreset = 1042, kLoadPreset = 1479;
// The reset position is the middle of the range: 1.0 for Min and Max, 0.0 for Add.
constexpr int kSliderMax = 2000, kResetPosition = 1000;

// Min, Max and Add: slider, value label and field.
struct StretchSlider {
  int id, label;
  // The member of settings_ that the slider edits; strength tells which of the two scales it uses.
  double DisplayStretchSettings::*field;
  bool strength;
};

constexpr std::array<StretchSlider, 3> kSliders = {{
    {1105, 1365, &DisplayStretchSettings::blackFactor, false},
    {1106, 1366, &DisplayStretchSettings::whiteControl, false},
    {1107, 1611, &DisplayStretchSettings::strength, true},
}};

// Position 250 is 0.25 on the level scale, which runs from 0 to 2; position 1200 is 1.0 on the
// strength scale, which runs from -5 to 5.
double ValueOf(const StretchSlider& s, int position) {
  return s.strength ? StretchStrengthOfPosition(position) : StretchLevelOfPosition(position);
}

int PositionOf(const StretchSlider& s, double value) {
  return s.strength ? PositionOfStretchStrength(value) : PositionOfStretchLevel(value);
}

// The callback's arguments do not tell which slider was clicked, so each slider gets its own
// instance with the id built in. The cast holds because OnInitDialog passes this dialog as the
// owner.
template <int kId>
void SliderDoubleClick(CWnd* owner, unsigned, Point) {
  static_cast<CDisplayStretchDlg*>(owner)->ResetSlider(kId);
}

constexpr std::array<CMySliderCtrl::DblClkCallback, 3> kDoubleClicks = {
    SliderDoubleClick<kSliders[0].id>, SliderDoubleClick<kSliders[1].id>,
    SliderDoubleClick<kSliders[2].id>};

}  // namespace

CDisplayStretchDlg::CDisplayStretchDlg(std::function<void()> redrawViewer, CWnd* parent)
    : CMyDialog(kDisplayStretchPlacementVersion, kTemplate, parent),
      redrawViewer_(std::move(redrawViewer)) {
  AddCommandHandler(kHyperbolicCheck, [this] { OnHyperbolic(); });
  AddCommandHandler(kSavePreset, [this] { SaveDisplayStretchPreset(settings_); });
  AddCommandHandler(kLoadPreset, [this] { OnLoadPreset(); });
}

std::optional<DisplayStretch> CDisplayStretchDlg::Stretch() const {
  // Without the closing_ test, the redraw made in OnDestroy would still be given the stretch.
  if (closing_ || !settings_.hyperbolic) return std::nullopt;
  return derived_;
}

void CDisplayStretchDlg::DoDataExchange() {
  for (std::size_t i = 0; i < kSliders.size(); ++i) BindControl(kSliders[i].id, sliders_[i]);
}

bool CDisplayStretchDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (std::size_t i = 0; i < kSliders.size(); ++i) {
    // The range must be set before ShowRecord, because a slider keeps its position within its
    // range.
    sliders_[i].SetRange(0, kSliderMax);
    sliders_[i].SetDblClkCallback(this, kDoubleClicks[i]);
  }
  ShowRecord();
  ComputeDerived();
  return true;
}

void CDisplayStretchDlg::OnDestroy() {
  // The view maps without the stretch once the window is gone.
  closing_ = true;
  // This runs before the base class takes the window down.
  RedrawViewer();
  CMyDialog::OnDestroy();
}

// The slider is recognised by its address, and other bars are ignored. The code and position
// arguments are not used: the values are read back from the sliders themselves.
void CDisplayStretchDlg::OnHScroll(int, int, CWnd* bar) {
  for (const CMySliderCtrl& slider : sliders_)
    if (bar == &slider) {
      ReadSliders();
      ShowLabels();
      ComputeDerived();
      RedrawViewer();
      return;
    }
}

void CDisplayStretchDlg::ResetSlider(int id) {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    if (kSliders[i].id == id) {
      sliders_[i].SetPos(kResetPosition);
      // Only this slider's field is written; the other two keep their values. SetPos does not lead
      // to OnHScroll, so the remaining steps are done here.
      settings_.*kSliders[i].field = ValueOf(kSliders[i], kResetPosition);
      ShowLabels();
      ComputeDerived();
      RedrawViewer();
    }
}

void CDisplayStretchDlg::ReadSliders() {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    settings_.*kSliders[i].field = ValueOf(kSliders[i], sliders_[i].GetPos());
}

// Brings the controls in line with settings_ but leaves derived_ alone, so callers follow it with
// ComputeDerived.
void CDisplayStretchDlg::ShowRecord() {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    sliders_[i].SetPos(PositionOf(kSliders[i], settings_.*kSliders[i].field));
  ShowLabels();
  CheckDlgButton(kHyperbolicCheck, settings_.hyperbolic ? BST_CHECKED : BST_UNCHECKED);
}

void CDisplayStretchDlg::ShowLabels() {
  char text[32];
  for (const StretchSlider& s : kSliders) {
    std::snprintf(text, sizeof text, "%.3f", settings_.*s.field);
    SetDlgItemText(s.label, text);
  }
}

void CDisplayStretchDlg::ComputeDerived() {
  derived_ = DeriveDisplayStretch(settings_);
}

void CDisplayStretchDlg::OnHyperbolic() {
  // The record is flipped and the check mark then set from it, so the two cannot drift apart.
  settings_.hyperbolic = settings_.hyperbolic ? 0 : 1;
  CheckDlgButton(kHyperbolicCheck, settings_.hyperbolic ? BST_CHECKED : BST_UNCHECKED);
  RedrawViewer();
}

void CDisplayStretchDlg::OnLoadPreset() {
  // A file of another version puts settings_ at its defaults, so everything is shown and derived
  // again whatever the load found.
  LoadDisplayStretchPreset(settings_);
  ShowRecord();
  ComputeDerived();
  RedrawViewer();
}

void CDisplayStretchDlg::RedrawViewer() {
  // The callback may be empty, and calling an empty std::function throws.
  if (redrawViewer_) redrawViewer_();
}
