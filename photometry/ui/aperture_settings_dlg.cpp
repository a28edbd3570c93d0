/*
 * Edits a working copy of two apertures, target and comparison star, where member_ selects the one
 * the controls show. Typing, slider moves and buttons write into edited_, bring the other controls
 * into line and then call Changed, which restarts a timer and redraws the viewer. When the timer
 * fires, Publish hands the whole copy to the main window. Closing or destroying the dialog with
 * pending_ set publishes at once, so Publish clears that flag first.
 */
#include "photometry/ui/aperture_settings_dlg.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/main_dialog_measurement.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTargetRadio = 1465, kCompRadio = 1466, kSameAperture = 1204;
constexpr int kCircle = 1646, kEllipse = 1647, kRectangle = 1648, kLargeMode = 1867;
constexpr int kRadius2Label = 1721, kRotationLabel = 1722;
constexpr int kDefaults = 1130, kCopyToComp = 1723, kCopyToTarget = 1010, kClose = 1041;
// This table, the slider ids and the default values are all indexed by Value: radius 1, radius 2,
// rotation, dead zone, annulus. That is why the ids are not in numerical order, and an entry moved
// in one table must move in the others and in the enum.
constexpr int kEditIds[] = {1324, 1327, 1328, 1325, 1326};
constexpr int kSliderIds[] = {1105, 1108, 1109, 1106, 1107};
constexpr double kDefaultValues[] = {4.0, 4.0, 0.0, 2.0, 9.0};
// Tenths of a degree: positions 0 to 1800 stand for -90 to +90.
constexpr int kRotationSliderMax = 1800;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The longest leading decimal number after blanks; 0 when there is none.
double ParseNumber(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // strtod also reads hexadecimal numbers and words such as "inf" and "nan", so a leading 0x or
  // letter gives 0 here. "-inf" gets past this test and becomes 0 in the finite check below.
  if ((p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) || std::isalpha(static_cast<unsigned char>(*p)))
    return 0.0;
  const double v = std::strtod(p, nullptr);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

CApertureSettingsDlg::CApertureSettingsDlg(CSkyloomDlg* main, std::function<void()> redraw,
                                           CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), main_(main), redraw_(std::move(redraw)) {
  RegisterCommands();
}

CApertureSettingsDlg::~CApertureSettingsDlg() {
  // A change made just before the window went away is kept, not lost.
  if (pending_) Publish();
}

void CApertureSettingsDlg::RegisterCommands() {
  AddCommandHandler(kTargetRadio, [this] { SetMember(0); });
  AddCommandHandler(kCompRadio, [this] { SetMember(1); });
  AddCommandHandler(kSameAperture, [this] { ToggleSameAperture(); });
  AddCommandHandler(kCircle, [this] { SetShape(kCircularAperture); });
  AddCommandHandler(kEllipse, [this] { SetShape(kEllipticalAperture); });
  AddCommandHandler(kRectangle, [this] { SetShape(kRectangularAperture); });
  AddCommandHandler(kLargeMode, [this] {
    edited_.largeApertureMode = !edited_.largeApertureMode;
    // Leaving large mode divides the limits by ten. The slider refresh inside this call cuts a
    // radius of 45 to 30, so it has to run before Changed redraws with the new values.
    Refresh();
    Changed();
  });
  AddCommandHandler(kDefaults, [this] {
    // Resets both members and both flags, not just the member shown.
    edited_ = ApertureSettings{};
    AfterSameApertureOn();
    Changed();
  });
  AddCommandHandler(kCopyToComp, [this] {
    edited_.members[1] = edited_.members[0];
    Refresh();
    Changed();
  });
  AddCommandHandler(kCopyToTarget, [this] {
    edited_.members[0] = edited_.members[1];
    Refresh();
    Changed();
  });
  AddCommandHandler(kClose, [this] { OnCancel(); });
}

void CApertureSettingsDlg::DoDataExchange() {
  for (int v = 0; v < kValues; ++v) {
    BindControl(kEditIds[v], edits_[v]);
    BindControl(kSliderIds[v], sliders_[v]);
  }
}

bool CApertureSettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // Without a main window the editor starts from default settings.
  if (main_) edited_ = shell::Aperture(*main_);
  using Edit = void (*)(CWnd*, int, int, unsigned);
  using Click = void (*)(CWnd*, unsigned, Point);
  // The callbacks are plain function pointers, which cannot capture, so each value needs its own
  // lambda and the dialog arrives as the first argument.
  const Edit edits[] = {[](CWnd* o, int, int, unsigned) {
                          static_cast<CApertureSettingsDlg*>(o)->OnEditKeyUp(kRadius1);
                        },
                        [](CWnd* o, int, int, unsigned) {
                          static_cast<CApertureSettingsDlg*>(o)->OnEditKeyUp(kRadius2);
                        },
                        [](CWnd* o, int, int, unsigned) {
                          static_cast<CApertureSettingsDlg*>(o)->OnEditKeyUp(kRotation);
                        },
                        [](CWnd* o, int, int, unsigned) {
                          static_cast<CApertureSettingsDlg*>(o)->OnEditKeyUp(kDeadZone);
                        },
                        [](CWnd* o, int, int, unsigned) {
                          static_cast<CApertureSettingsDlg*>(o)->OnEditKeyUp(kAnnulus);
                        }};
  const Click clicks[] = {[](CWnd* o, unsigned, Point) {
                            static_cast<CApertureSettingsDlg*>(o)->OnSliderDoubleClick(kRadius1);
                          },
                          [](CWnd* o, unsigned, Point) {
                            static_cast<CApertureSettingsDlg*>(o)->OnSliderDoubleClick(kRadius2);
                          },
                          [](CWnd* o, unsigned, Point) {
                            static_cast<CApertureSettingsDlg*>(o)->OnSliderDoubleClick(kRotation);
                          },
                          [](CWnd* o, unsigned, Point) {
                            static_cast<CApertureSettingsDlg*>(o)->OnSliderDoubleClick(kDeadZone);
                          },
                          [](CWnd* o, unsigned, Point) {
                            static_cast<CApertureSettingsDlg*>(o)->OnSliderDoubleClick(kAnnulus);
                          }};
  for (int v = 0; v < kValues; ++v) {
    edits_[v].SetKeyUpCallback(this, edits[v]);
    sliders_[v].SetDblClkCallback(this, clicks[v]);
  }
  member_ = 0;
  Refresh();
  SetTitle();
  return true;
}

// Returns a reference into the member now shown, so an assignment through it changes edited_
// directly. member_ must be right before the call.
double& CApertureSettingsDlg::Field(Value v) {
  ApertureShape& m = edited_.members[member_];
  switch (v) {
    case kRadius1:
      return m.semiAxisA;
    case kRadius2:
      return m.semiAxisB;
    case kRotation:
      return m.rotation;
    case kDeadZone:
      return m.annulusGap;
    default:
      return m.annulusOuter;
  }
}

// Radii stop at 30 and the other values at 20, or at 300 and 200 in large mode. Rotation has no
// limit of its own here, so callers sort it out before they ask.
double CApertureSettingsDlg::EditLimit(Value v) const {
  const double scale = edited_.largeApertureMode ? 10.0 : 1.0;
  return (v == kRadius1 || v == kRadius2 ? 30.0 : 20.0) * scale;
}

int CApertureSettingsDlg::SliderMax(Value v) const {
  if (v == kRotation) return kRotationSliderMax;
  return static_cast<int>(EditLimit(v) * 10.0);
}

void CApertureSettingsDlg::SetMember(int member) {
  // Asking for the comparison star while it shares the target's aperture shows the target instead.
  // Switching changes only what is shown, so it redraws without starting a publish.
  member_ = member == 1 && !edited_.comparisonUsesTarget ? 1 : 0;
  Refresh();
  SetTitle();
  if (redraw_) redraw_();
}

void CApertureSettingsDlg::SetTitle() {
  const char* title = member_ == 0   ? "Aperture -- Target"
                      : member_ == 1 ? "Aperture -- Comp Star"
                                     : "Unknown Aperture Type";
  SetWindowText(title);
  if (main_ && main_->GetWindow()) main_->GetWindow()->RelayoutNavigationBar();
}

void CApertureSettingsDlg::SetShape(std::int32_t shape) {
  ApertureShape& m = edited_.members[member_];
  m.shape = shape;
  if (shape == kCircularAperture) {
    // A circle has one radius, so the second takes the first at once and stays equal through later
    // edits.
    m.semiAxisB = m.semiAxisA;
    SetDlgItemText(kEditIds[kRadius2], GetDlgItemText(kEditIds[kRadius1]));
  }
  Refresh();
  Changed();
}

void CApertureSettingsDlg::ToggleSameAperture() {
  edited_.comparisonUsesTarget = !edited_.comparisonUsesTarget;
  if (edited_.comparisonUsesTarget)
    AfterSameApertureOn();
  else
    Refresh();
  Changed();
}

void CApertureSettingsDlg::AfterSameApertureOn() {
  // A circle's second radius follows its first; an ellipse keeps its own.
  ApertureShape& target = edited_.members[0];
  if (target.shape == kCircularAperture) target.semiAxisB = target.semiAxisA;
  // The comparison star has no editor of its own while it shares the target. The title and
  // controls read member_, so it is set before they are refreshed.
  member_ = 0;
  SetTitle();
  Refresh();
}

void CApertureSettingsDlg::OnEditKeyUp(Value v) {
  double value = ParseNumber(GetDlgItemText(kEditIds[v]));
  // Only the upper limit is applied: a negative number stays, and rotation is taken as typed.
  if (v != kRotation && value > EditLimit(v)) {
    value = EditLimit(v);
    SetDlgItemText(kEditIds[v], Format("%.0f", value));
  }
  Field(v) = value;
  if (v == kRadius1 && edited_.members[member_].shape == kCircularAperture) {
    Field(kRadius2) = value;
    SetDlgItemText(kEditIds[kRadius2], GetDlgItemText(kEditIds[kRadius1]));
  }
  // Only the sliders are refreshed. RefreshEdits would turn a half-typed "4." into "4.000000"
  // while the user is still typing.
  RefreshSliders();
  Changed();
}

void CApertureSettingsDlg::OnHScroll(int, int position, CWnd* bar) {
  for (int i = 0; i < kValues; ++i) {
    // One handler serves all five sliders and tells them apart by address.
    if (bar != &sliders_[i]) continue;
    const Value v = static_cast<Value>(i);
    // Position 1500 is a rotation of 150 - 90 = 60 degrees; position 41 is a radius of 4.1.
    Field(v) = v == kRotation ? position / 10.0 - 90.0 : position / 10.0;
    if (v == kRadius1 && edited_.members[member_].shape == kCircularAperture) {
      Field(kRadius2) = Field(kRadius1);
      // This path refreshes only the edits, so the second slider has to be moved here.
      sliders_[kRadius2].SetPos(position);
    }
    RefreshEdits();
    Changed();
    return;
  }
}

void CApertureSettingsDlg::OnSliderDoubleClick(Value v) {
  Field(v) = kDefaultValues[v];
  // Both radii have the same default, so the circle stays a circle.
  if (v == kRadius1 && edited_.members[member_].shape == kCircularAperture)
    Field(kRadius2) = kDefaultValues[kRadius2];
  Refresh();
  Changed();
}

void CApertureSettingsDlg::Changed() {
  // Stopping the running timer makes the delay count again from this change, so keys typed 100 ms
  // apart lead to one publish.
  KillTimer(kPublishTimer);
  SetTimer(kPublishTimer, kPublishDelayMs);
  pending_ = true;
  if (redraw_) redraw_();
}

void CApertureSettingsDlg::OnTimer(int id) {
  if (id != kPublishTimer) return CMyDialog::OnTimer(id);
  KillTimer(kPublishTimer);
  Publish();
}

void CApertureSettingsDlg::Publish() {
  pending_ = false;
  double& rotation = edited_.members[member_].rotation;
  // Typed angles can exceed the slider's range; from 270 upwards one turn is taken off, so 300 is
  // published as -60 while 200 stays.
  if (rotation >= 270.0) rotation -= 360.0;
  if (main_) shell::PublishAperture(*main_, edited_);
}

void CApertureSettingsDlg::OnCancel() {
  if (pending_) {
    KillTimer(kPublishTimer);
    // Done before the base class closes the window. It also clears pending_, so the destructor
    // does not publish again.
    Publish();
  }
  CMyDialog::OnCancel();
  if (redraw_) redraw_();
}

void CApertureSettingsDlg::Refresh() {
  CheckRadioButton(kTargetRadio, kCompRadio, member_ == 0 ? kTargetRadio : kCompRadio);
  CheckDlgButton(kSameAperture, edited_.comparisonUsesTarget ? 1 : 0);
  const std::int32_t shape = edited_.members[member_].shape;
  CheckRadioButton(kCircle, kRectangle,
                   shape == kEllipticalAperture    ? kEllipse
                   : shape == kRectangularAperture ? kRectangle
                                                   : kCircle);
  CheckDlgButton(kLargeMode, edited_.largeApertureMode ? 1 : 0);
  // Keeps the radio button in step with SetMember, which refuses the comparison star while the
  // aperture is shared.
  GetDlgItem(kCompRadio)->EnableWindow(!edited_.comparisonUsesTarget);
  // A second radius and a rotation mean nothing for a circle, so their controls are disabled.
  const bool twoAxes = shape != kCircularAperture;
  for (int id : {kRadius2Label, kEditIds[kRadius2], kSliderIds[kRadius2], kRotationLabel,
                 kEditIds[kRotation], kSliderIds[kRotation]})
    GetDlgItem(id)->EnableWindow(twoAxes);
  RefreshEdits();
  RefreshSliders();
}

void CApertureSettingsDlg::RefreshEdits() {
  for (int v = 0; v < kValues; ++v)
    SetDlgItemText(kEditIds[v], Format("%f", Field(static_cast<Value>(v))));
}

void CApertureSettingsDlg::RefreshSliders() {
  for (int i = 0; i < kValues; ++i) {
    const Value v = static_cast<Value>(i);
    // The range depends on the large mode, so it is set again before each position.
    sliders_[i].SetRange(0, SliderMax(v));
    if (v == kRotation) {
      // -60 gives position 300. A typed 300 gives 3900, past the end of the range, but the field
      // keeps its value.
      sliders_[i].SetPos(static_cast<int>(std::trunc((Field(v) + 90.0) * 10.0)));
      continue;
    }
    // Catches values left over from a larger limit: 45 gives 450, above 300, so field and text
    // both become 30.
    if (std::trunc(Field(v) * 10.0) > SliderMax(v)) {
      Field(v) = EditLimit(v);
      SetDlgItemText(kEditIds[v], Format("%f", Field(v)));
    }
    sliders_[i].SetPos(static_cast<int>(std::trunc(Field(v) * 10.0)));
  }
}
