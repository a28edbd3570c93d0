#include "foundation/ui/my_dialog.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "foundation/appearance_settings.h"
#include "foundation/ui/appearance.h"
#include "foundation/window_placement_file.h"
#include "foundation/window_spot.h"
#include "platform/ui/keyboard.h"
#include "resources/resource_tables.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/select_window_dlg.h"
#include "shell/ui/user_guide.h"

using namespace platform::ui;

namespace {

constexpr int kMainDialogTemplate = 102;
constexpr int kImageViewerTemplate = 156;
constexpr int kAutoRunTemplate = 331;
constexpr int kImageManagerTemplate = 386;
constexpr int kStatusTemplate = 390;
constexpr int kHiddenPosition = -32000;
// Below a window's title bar: its menu bar and the headings of a list at its top.
constexpr int kHeadRows = 64;
// How far back the windows a new one was opened from are kept in sight.
constexpr std::size_t kOpenerDepth = 2;

// Function-key commands and the main-window command each stands for.
struct FunctionKey {
  int command;
  int mainCommand;
};
constexpr FunctionKey kFunctionKeys[] = {
    {33714, 33714},  // F2: add images through the image manager
    {33715, 32806},  // F3: view images
    {33716, 32950},  // F4: express mode
    {33717, 33142},  // F5: batch mode
    {33718, 32784},  // F6: synthetic tracker
    {33719, 32866},  // F7: observatory
    {33721, 33895},  // F8: fast tracker
};

bool PlacementSavingOn() {
  CSkyloomDlg* main = GetMainDialog();
  return !main || main->placementSaving;
}

bool Closing() {
  CSkyloomDlg* main = GetMainDialog();
  return main && main->closing;
}

CSelectWindowDlg* NavigationBar() {
  CSkyloomDlg* main = GetMainDialog();
  return main ? main->navigationBar : nullptr;
}

// The first row below the bar's frame.
int NavigationBarBottom(CSelectWindowDlg& bar) {
  if (!bar.IsMeasured()) bar.MeasureHeight();
  return bar.GetFrameRect().top + bar.MeasuredHeight();
}

PlacementRect ToPlacement(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// How far a window's frame reaches past it on each side.
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Known() const { return left || top || right || bottom; }
};

FrameMargins MarginsOf(const CWnd& w) {
  const Rect r = w.GetWindowRect(), f = w.GetFrameRect();
  return {r.left - f.left, r.top - f.top, f.right - r.right, f.bottom - r.bottom};
}

bool Frameless(const CWnd& w) {
  const QWidget* widget = w.GetWidget();
  return !widget || (widget->windowFlags() & Qt::FramelessWindowHint);
}

bool Shown(const CMyDialog& w, const CMyDialog* self) {
  return &w != self && w.IsWindow() && w.IsWindowVisible();
}

// The margins the window manager gives a window of normal size: those of a shown window it has
// framed already, one neither maximized nor minimized first (a maximized frame loses its borders).
FrameMargins ManagerMargins(const CSkyloomDlg& main, const CMyDialog* self) {
  FrameMargins any;
  for (const CMyDialog* w : main.OpenDialogList) {
    if (!Shown(*w, self) || Frameless(*w)) continue;
    const FrameMargins m = MarginsOf(*w);
    if (!m.Known()) continue;
    if (!w->IsZoomed() && !w->IsIconic()) return m;
    if (!any.Known()) any = m;
  }
  return any;
}

// The title bar, the menu and the list headings below it.
PlacementRect HeadOf(const CMyDialog& w) {
  const Rect frame = w.ManagedFrameRect();
  return {frame.left, frame.top, frame.right,
          std::min(frame.bottom, w.GetWindowRect().top + kHeadRows)};
}

bool Open(const CSkyloomDlg& main, const CMyDialog* w) {
  return std::ranges::find(main.OpenDialogList, w) != main.OpenDialogList.end();
}

// The frames of the shown windows but one, the main window and the bar; the image viewers
// apart, as the review windows send the user to look there; the windows it was opened from,
// however far back; and the head of each.
struct OpenFrames {
  OpenFrames(const CSkyloomDlg& main, const CMyDialog* self, const CWnd* bar) {
    std::size_t depth = 0;
    for (const CMyDialog* o = self->Opener(); o && Open(main, o) && depth++ < kOpenerDepth;
         o = o->Opener())
      if (Shown(*o, self) && o->GetTemplateId() != kMainDialogTemplate) {
        openers.push_back(ToPlacement(o->ManagedFrameRect()));
        openerHeads.push_back(HeadOf(*o));
      }
    for (const CMyDialog* w : main.OpenDialogList) {
      if (!Shown(*w, self) || w == bar || w->GetTemplateId() == kMainDialogTemplate) continue;
      const Rect frame = w->ManagedFrameRect();
      (w->GetTemplateId() == kImageViewerTemplate ? viewers : others).push_back(ToPlacement(frame));
      titleBars.push_back({frame.left, frame.top, frame.right, w->GetWindowRect().top});
      heads.push_back(HeadOf(*w));
    }
  }
  std::vector<PlacementRect> viewers, others, titleBars, heads, openers, openerHeads;
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

}  // namespace

bool IsInteractive() {
  CSkyloomDlg* main = GetMainDialog();
  return !main || main->interactive;
}

CMyDialog::CMyDialog(int placementVersion, int templateId, CWnd* parent)
    : CDialog(templateId, parent),
      creationTime_(std::time(nullptr)),
      placementVersion_(placementVersion) {
  for (const FunctionKey& key : kFunctionKeys) {
    int mainCommand = key.mainCommand;
    AddCommandHandler(key.command, [this, mainCommand] { ForwardFunctionKey(mainCommand); });
  }
}

CMyDialog::~CMyDialog() {
  if (created_) SaveWindowPlacement();
  if (CSkyloomDlg* main = GetMainDialog()) main->OpenDialogList.remove(this);
  DestroyWindow();
}

void CMyDialog::ForwardFunctionKey(int mainCommand) {
  CSkyloomDlg* main = GetMainDialog();
  if (!main) return;
  if (CWnd* mainWindow = CWnd::FromHandle(main->GetSafeHwnd()))
    mainWindow->SendCommand(mainCommand);
}

bool CMyDialog::Create(int templateId, CWnd* parent) {
  if (CSkyloomDlg* main = GetMainDialog()) main->OpenDialogList.push_back(this);
  created_ = true;
  if (!CDialog::Create(templateId, parent)) return false;
  RestorePlacement();
  return true;
}

void CMyDialog::RestorePlacement() {
  WindowPlacement saved;
  if (!LoadWindowPlacement(saved)) {
    PlaceInFreeSpot();
    return;
  }
  int show = saved.showCmd;
  if (GetTemplateId() == kAutoRunTemplate || !IsInteractive()) show = SW_HIDE;
  Rect current = GetNormalRect();
  const PlacementRect& n = saved.normalPosition;
  Rect normal{n.left, n.top, n.right, n.bottom};
  if (normal.Width() < current.Width() || normal.Height() < current.Height()) return;
  SetNormalRect(normal);
  CWnd::ShowWindow(show);
}

const CMyDialog* CMyDialog::Opener() const {
  return opener_ ? opener_ : dynamic_cast<const CMyDialog*>(GetParentWindow());
}

bool CMyDialog::ShowWindow(int cmd) {
  // A modal window has no remembered place: it opens in a free spot, as a new window does.
  if (cmd != SW_HIDE && !created_ && IsInteractive() && !IsWindowVisible() && GetWidget() &&
      GetWidget()->isModal())
    PlaceInFreeSpot();
  if (cmd == SW_HIDE) {
    const bool result = CWnd::ShowWindow(cmd);
    CSkyloomDlg* main = GetMainDialog();
    if (MainWindowPort* port = main ? main->GetWindow() : nullptr; port && !Closing())
      port->RelayoutNavigationBar();
    return result;
  }
  if (IsInteractive()) return CWnd::ShowWindow(cmd);
  int mapped = cmd;
  if (cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED || cmd == SW_SHOW || cmd == SW_RESTORE ||
      cmd == SW_SHOWDEFAULT) {
    mapped = SW_SHOWNOACTIVATE;
  }
  bool result = CWnd::ShowWindow(mapped);
  if (cmd != SW_HIDE) {
    SetWindowPos(ZOrder::Keep, kHiddenPosition, kHiddenPosition, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return result;
}

void CMyDialog::PlaceWindow(const Rect& r) {
  if (IsInteractive()) {
    SetWindowPos(ZOrder::Top, r.left, r.top, r.Width(), r.Height(), 0);
  } else {
    SetWindowPos(ZOrder::Keep, kHiddenPosition, kHiddenPosition, r.Width(), r.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CMyDialog::StorePlacement() {
  SaveWindowPlacement();
}

std::string CMyDialog::GetPlacementFilePath(bool createFolder) const {
  return WindowPlacementFilePath(GetTemplateId(), instanceName_, createFolder);
}

void CMyDialog::SaveWindowPlacement() {
  if (placementSaved_ || !IsInteractive() || !IsWindow() || !PlacementSavingOn()) return;
  Rect normal = GetNormalRect();
  WindowPlacement p;
  p.showCmd = IsZoomed() ? SW_SHOWMAXIMIZED : IsIconic() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  p.minPosition = PlacementPoint{-1, -1};
  p.maxPosition = PlacementPoint{-1, -1};
  p.normalPosition = PlacementRect{normal.left, normal.top, normal.right, normal.bottom};
  if (WriteWindowPlacementFile(GetPlacementFilePath(true), p, placementVersion_))
    placementSaved_ = true;
}

bool CMyDialog::LoadWindowPlacement(WindowPlacement& out) const {
  auto p = ReadWindowPlacementFile(GetPlacementFilePath(false), placementVersion_);
  if (!p) return false;
  out = *p;
  return true;
}

// Positions given to SetWindowPos are those of the window rectangle; the title bar and border
// lie outside it. Both the overlap and the new top count the whole frame.
void CMyDialog::AvoidNavigationBar(WindowPos* proposed) {
  CSelectWindowDlg* bar = NavigationBar();
  if (!bar || bar == this || !GetParentWindow() || !bar->IsWindow()) return;
  if (!bar->IsMeasured()) bar->MeasureHeight();
  const Rect w = GetWindowRect();
  const Rect f = GetFrameRect();
  Rect r = proposed ? Rect{proposed->x, proposed->y, proposed->x + proposed->cx,
                           proposed->y + proposed->cy}
                    : w;
  r = Rect{r.left - (w.left - f.left), r.top - (w.top - f.top), r.right + (f.right - w.right),
           r.bottom + (f.bottom - w.bottom)};
  if (Overlaps(r, bar->GetFrameRect())) PlaceBelowNavigationBar(proposed);
}

void CMyDialog::PlaceBelowNavigationBar(WindowPos* proposed) {
  CSelectWindowDlg* bar = NavigationBar();
  if (!bar || bar == this || !bar->IsWindow()) return;
  const Rect w = GetWindowRect();
  int top = NavigationBarBottom(*bar) + (w.top - GetFrameRect().top);
  if (proposed) {
    proposed->y = top;
    return;
  }
  SetWindowPos(ZOrder::Top, w.left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMyDialog::PlaceInFreeSpot() {
  CSkyloomDlg* main = GetMainDialog();
  CSelectWindowDlg* bar = NavigationBar();
  // Hidden mode keeps its windows off the screen.
  if (!main || !IsInteractive() || GetTemplateId() == kMainDialogTemplate || bar == this) {
    PlaceBelowNavigationBar(nullptr);
    return;
  }
  PlacementRect area = ToPlacement(GetMonitorWorkArea());
  if (bar && bar->IsWindow()) area.top = std::max(area.top, NavigationBarBottom(*bar));
  const OpenFrames open(*main, this, bar);
  const Rect w = GetWindowRect(), f = ManagedFrameRect();
  const PlacementRect spot = FindWindowSpot(
      area, f.Width(), f.Height(),
      {open.viewers, open.others, open.titleBars, open.heads, open.openers, open.openerHeads});
  // A window larger than the area is cut to it.
  SetWindowPos(ZOrder::Keep, spot.left + (w.left - f.left), spot.top + (w.top - f.top),
               spot.right - spot.left - (f.Width() - w.Width()),
               spot.bottom - spot.top - (f.Height() - w.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect CMyDialog::ManagedFrameRect() const {
  const CSkyloomDlg* main = GetMainDialog();
  if (!main || Frameless(*this) || MarginsOf(*this).Known()) return GetFrameRect();
  const FrameMargins m = ManagerMargins(*main, this);
  const Rect r = GetWindowRect();
  return {r.left - m.left, r.top - m.top, r.right + m.right, r.bottom + m.bottom};
}

void CMyDialog::OnShowWindow() {
  // Framed only now, a window placed below the bar may reach into it with its title bar.
  if (!Closing() && created_ && IsInteractive()) AvoidNavigationBar(nullptr);
}

bool CMyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ApplyAppearance();
  return true;
}

bool CMyDialog::PreTranslateMessage(platform::Message& m) {
  if (m.id != WM_KEYDOWN || IsControlKeyDown() || IsAltKeyDown()) return false;
  const auto* table = resources::FindAcceleratorTable(707);
  if (!table) return CDialog::PreTranslateMessage(m);
  for (const auto& a : *table) {
    if (a.virtualKey == static_cast<int>(m.wParam)) {
      SendCommand(a.command);
      return true;
    }
  }
  return CDialog::PreTranslateMessage(m);
}

void CMyDialog::OnWindowPosChanging(WindowPos& pos) {
  // Off-screen places of hidden mode stay where they are put.
  if (!Closing() && created_ && IsInteractive()) AvoidNavigationBar(&pos);
}

void CMyDialog::OnWindowPosChanged(const WindowPos&) {
  if (Closing() || GetTemplateId() != kMainDialogTemplate) return;
  CSelectWindowDlg* bar = NavigationBar();
  if (bar && bar->IsWindow() && !IsIconic()) bar->Relayout();
}

void CMyDialog::OnSize(int, int, int) {
  if (Closing() || !created_ || GetTemplateId() == kImageViewerTemplate || IsZoomed() ||
      IsIconic()) {
    return;
  }
  // The frame's lower border counts: the frame ends at the work area's bottom.
  const Rect r = GetWindowRect();
  const int bottom = GetMonitorWorkArea().bottom - (ManagedFrameRect().bottom - r.bottom);
  if (r.bottom > bottom && bottom > r.top) {
    SetWindowPos(ZOrder::Keep, r.left, r.top, r.Width(), bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
}

void CMyDialog::OnActivate(int state, CWnd*, bool) {
  CSkyloomDlg* main = GetMainDialog();
  if (Closing() || !created_ || !main) return;
  auto& list = main->OpenDialogList;
  if (state != WA_INACTIVE && std::find(list.begin(), list.end(), this) == list.end())
    list.push_back(this);
  for (CMyDialog* w : list) w->current_ = false;
  current_ = true;
  // Some window systems add the title bar only once the window is up and active.
  if (state != WA_INACTIVE && IsInteractive()) AvoidNavigationBar(nullptr);
  if (MainWindowPort* port = main->GetWindow()) port->RelayoutNavigationBar();
}

void CMyDialog::OnDestroy() {
  // The placement is taken while the window still exists; the destructor finds it saved.
  if (!created_) return;
  SaveWindowPlacement();
  CSkyloomDlg* main = GetMainDialog();
  if (!main) return;
  main->OpenDialogList.remove(this);
  if (MainWindowPort* port = main->GetWindow(); port && !Closing()) port->RelayoutNavigationBar();
}

void CMyDialog::EndModeless() {
  const int id = GetTemplateId();
  if (!created_ || id == kImageManagerTemplate || id == kStatusTemplate) {
    CDialog::EndModeless();
    return;
  }
  DestroyWindow();
}

bool CMyDialog::OnHelp() {
  OpenUserGuide();
  return true;
}

void CMyDialog::ApplyAppearance() {
  CSkyloomDlg* main = GetMainDialog();
  AppearanceSettings settings = main ? main->appearanceSettings : AppearanceSettings{};
  for (CWnd* child : GetChildren()) {
    const std::string& cls = child->GetClassName();
    if (cls == "Edit") {
      child->SetColors(SchemeTextColor(settings.colorScheme),
                       SchemeBackgroundColor(settings.colorScheme));
    } else if (cls == "RichEdit20W") {
      ApplyRichEditAppearance(child, 1, settings);
    } else if (cls == "SysListView32") {
      Appearance::ApplyToList(child, settings);
    }
  }
}
