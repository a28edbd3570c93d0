#include "improc/ui/stack_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "foundation/positional_astronomy.h"
#include "foundation/run_messages.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 341;
constexpr int kStackPlacementVersion = 0x1ffff;
constexpr int kModeButton = 1438;
constexpr int kSpeedPaStartGroup = 1391;
constexpr int kRatesStartGroup = 1392;
constexpr int kSpeedPaLower = 1407, kSpeedPaUpper = 1408;
constexpr int kRatesLower = 1010, kRatesUpper = 1011;
constexpr int kBasicHeight = 250, kAdvancedHeight = 350;
// The stop groups with their labels and edits: shown in advanced mode only.
constexpr int kStopControls[] = {1393, 1440, 1441, 1442, 1443, 1201, 1328,
                                 1439, 1444, 1445, 1446, 1447, 1406, 1329};

// The eight edits and their fields.
struct MotionEdit {
  int id;
  double StackMotionSettings::*field;
};
constexpr MotionEdit kSpeedPaEdits[] = {{1403, &StackMotionSettings::speedStart},
                                        {1404, &StackMotionSettings::paStart},
                                        {1201, &StackMotionSettings::speedStop},
                                        {1328, &StackMotionSettings::paStop}};
constexpr MotionEdit kRateEdits[] = {{1405, &StackMotionSettings::xRateStart},
                                     {1326, &StackMotionSettings::yRateStart},
                                     {1406, &StackMotionSettings::xRateStop},
                                     {1329, &StackMotionSettings::yRateStop}};

// The four fields of one end of the run's motion.
struct MotionEnd {
  double StackMotionSettings::*speed;
  double StackMotionSettings::*pa;
  double StackMotionSettings::*xRate;
  double StackMotionSettings::*yRate;
};
constexpr MotionEnd kEnds[] = {
    {&StackMotionSettings::speedStart, &StackMotionSettings::paStart,
     &StackMotionSettings::xRateStart, &StackMotionSettings::yRateStart},
    {&StackMotionSettings::speedStop, &StackMotionSettings::paStop, &StackMotionSettings::xRateStop,
     &StackMotionSettings::yRateStop},
};

// The injection group.
constexpr int kAmplitudeEdit = 1461, kFwhmEdit = 1462, kSaveInjectedCheck = 1469,
              kContinueCheck = 1470, kInjectButton = 1471;
struct GridEdit {
  int id;
  std::int32_t TargetInjectionParams::*field;
};
constexpr GridEdit kGridEdits[] = {
    {1463, &TargetInjectionParams::xCount},   {1464, &TargetInjectionParams::yCount},
    {1465, &TargetInjectionParams::xSpacing}, {1466, &TargetInjectionParams::ySpacing},
    {1467, &TargetInjectionParams::xCentre},  {1468, &TargetInjectionParams::yCentre}};
constexpr double kProposedAmplitude = 1000.0, kProposedFwhm = 3.0;
constexpr std::int32_t kProposedCount = 3, kProposedSpacing = 100;

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

CStackDlg::CStackDlg(CSkyloomDlg* main, CWnd* parent, StackAlong stack)
    : CMyDialog(kStackPlacementVersion, kTemplate, parent), main_(main), stack_(std::move(stack)) {
  AddCommandHandler(kSpeedPaLower, [this] { CreateStack(true); });
  AddCommandHandler(kSpeedPaUpper, [this] { CreateStack(true); });
  AddCommandHandler(kRatesLower, [this] { CreateStack(false); });
  AddCommandHandler(kRatesUpper, [this] { CreateStack(false); });
  AddCommandHandler(kModeButton, [this] { ToggleMode(); });
  AddCommandHandler(kInjectButton, [this] { InjectTargets(); });
}

bool CStackDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = StackMotionSettings{};
  LoadStackMotionSettings(settings_);
  ShowRecord();
  ShowInjection();
  ApplyMode();
  return true;
}

void CStackDlg::ShowInjection() {
  TargetInjectionParams p = main_ ? main_->targetInjection : TargetInjectionParams{};
  if (p.xCount == 0 && p.yCount == 0) {
    p.amplitude = kProposedAmplitude;
    p.fwhm = kProposedFwhm;
    p.xCount = p.yCount = kProposedCount;
    p.xSpacing = p.ySpacing = kProposedSpacing;
    if (const ImgFrame* first = main_ ? main_->FirstFrame() : nullptr) {
      p.xCentre = first->width() / 2;
      p.yCentre = first->height() / 2;
    }
  }
  SetDlgItemText(kAmplitudeEdit, Fixed(p.amplitude));
  SetDlgItemText(kFwhmEdit, Fixed(p.fwhm));
  for (const GridEdit& e : kGridEdits) SetDlgItemText(e.id, std::to_string(p.*e.field));
  CheckDlgButton(kSaveInjectedCheck, p.saveInjectedFrames ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kContinueCheck, p.continueToTracking ? BST_CHECKED : BST_UNCHECKED);
}

void CStackDlg::InjectTargets() {
  if (!main_ || !main_->FirstFrame()) return;
  TargetInjectionParams p;
  p.amplitude = std::strtod(GetDlgItemText(kAmplitudeEdit).c_str(), nullptr);
  p.fwhm = std::strtod(GetDlgItemText(kFwhmEdit).c_str(), nullptr);
  for (const GridEdit& e : kGridEdits)
    p.*e.field = static_cast<std::int32_t>(std::strtol(GetDlgItemText(e.id).c_str(), nullptr, 10));
  p.saveInjectedFrames = IsDlgButtonChecked(kSaveInjectedCheck) == BST_CHECKED;
  p.continueToTracking = IsDlgButtonChecked(kContinueCheck) == BST_CHECKED;
  const char* refusal = nullptr;
  if (p.amplitude <= 0.0)
    refusal = "The amplitude must be above 0";
  else if (p.fwhm <= 0.0)
    refusal = "The FWHM must be above 0";
  else if (p.xCount < 1 || p.yCount < 1)
    refusal = "The grid needs at least one column and one row";
  if (refusal) {
    platform::MessageBox(GetSafeHwnd(), refusal, "Error", platform::MB_OK);
    return;
  }
  p.xRate = std::strtod(GetDlgItemText(kRateEdits[0].id).c_str(), nullptr);
  p.yRate = std::strtod(GetDlgItemText(kRateEdits[1].id).c_str(), nullptr);
  main_->targetInjection = p;
  // The run closes the viewer and with it this window: the main window starts it later.
  main_->PostToWindow(MSG_START_TARGET_INJECTION, 0, 0);
}

void CStackDlg::ShowRecord() {
  for (const MotionEdit& e : kSpeedPaEdits) SetDlgItemText(e.id, Fixed(settings_.*e.field));
  for (const MotionEdit& e : kRateEdits) SetDlgItemText(e.id, Fixed(settings_.*e.field));
}

void CStackDlg::ApplyMode() {
  const bool basic = settings_.basicMode;
  SetDlgItemText(kModeButton, basic ? "Mode: Basic" : "Mode: Advanced");
  SetDlgItemText(kSpeedPaStartGroup, basic ? "Motion (Speed/PA)" : "Motion (Speed/PA) [Start]");
  SetDlgItemText(kRatesStartGroup,
                 basic ? "Motion (Seconds/Pixel)" : "Motion (Seconds/Pixel) [Start]");
  auto show = [this](int id, bool shown) {
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  };
  for (int id : kStopControls) show(id, !basic);
  show(kSpeedPaLower, !basic);
  show(kRatesLower, !basic);
  show(kSpeedPaUpper, basic);
  show(kRatesUpper, basic);
  const Rect window = GetWindowRect(), client = GetClientRect();
  const int height = basic ? kBasicHeight : kAdvancedHeight;
  MoveWindow(window.left, window.top, window.Width(), window.Height() - client.Height() + height);
}

void CStackDlg::ToggleMode() {
  settings_.basicMode = !settings_.basicMode;
  ApplyMode();
  SaveStackMotionSettings(settings_);
}

void CStackDlg::CreateStack(bool fromSpeed) {
  const ImgFrame* first = main_ ? main_->FirstFrame() : nullptr;
  if (!first) return;
  StackMotionSettings& s = settings_;
  for (const MotionEdit& e : fromSpeed ? std::span(kSpeedPaEdits) : std::span(kRateEdits))
    s.*e.field = std::strtod(GetDlgItemText(e.id).c_str(), nullptr);
  const double scale = first->pixelScale(), rotation = first->orientation();
  const bool mirrored = first->flipped();
  for (const MotionEnd& end : kEnds) {
    if (fromSpeed) {
      const MotionVector m =
          SpeedPAToMotionVector({s.*end.speed, s.*end.pa}, scale, rotation, mirrored);
      s.*end.xRate = m.rateX;
      s.*end.yRate = m.rateY;
    } else {
      const SpeedAndDirection d =
          MotionVectorToSpeedPA({s.*end.xRate, s.*end.yRate}, scale, rotation, mirrored);
      s.*end.speed = d.speed;
      s.*end.pa = d.positionAngle;
    }
  }
  if (s.basicMode) {
    const MotionEnd& start = kEnds[0];
    const MotionEnd& stop = kEnds[1];
    for (auto [to, from] : {std::pair{stop.speed, start.speed},
                            {stop.pa, start.pa},
                            {stop.xRate, start.xRate},
                            {stop.yRate, start.yRate}})
      s.*to = s.*from;
  }
  ShowRecord();
  SaveStackMotionSettings(s);
  if (stack_) stack_(s.xRateStart, s.yRateStart, s.xRateStop, s.yRateStop);
}
