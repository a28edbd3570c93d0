#include "foundation/ui/appearance.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "foundation/appearance_settings.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "platform/ui/controls.h"

using platform::ui::CharFormat;
using platform::ui::CWnd;

namespace {

constexpr int kTwipsPerPoint = 20;

void ApplyListAppearance(CWnd* window, const AppearanceSettings& settings) {
  ListCtrlBehaviour* behaviour = ListBehaviourOf(window);
  if (!behaviour) return;
  auto* list = static_cast<platform::ui::CListCtrl*>(window);
  const int scheme = settings.colorScheme;
  list->SetBkColor(SchemeBackgroundColor(scheme));
  behaviour->UseColours(SchemeTextColor(scheme), SchemeBackgroundColor(scheme));
  list->Invalidate(true);
  list->SetFontHeight(settings.listFontHeight);
  behaviour->SetOwnFont(settings.listFontHeight);
  list->RedrawItems();
}

void ApplyRichEditColours(CWnd* window, const AppearanceSettings& settings) {
  auto* edit = dynamic_cast<platform::ui::CRichEditCtrl*>(window);
  if (!edit) return;
  const int scheme = settings.colorScheme;
  if (auto* mine = dynamic_cast<CMyRichEditCtrl*>(edit)) mine->SetColorScheme(scheme);
  edit->SetBackgroundColor(SchemeBackgroundColor(scheme));
  CharFormat format;
  format.mask = platform::ui::CFM_COLOR;
  format.textColor = SchemeTextColor(scheme);
  if (edit->IsMultiLine()) {
    format.mask |= platform::ui::CFM_SIZE;
    format.heightTwips = settings.textBoxFontSize * kTwipsPerPoint;
  }
  edit->SetSel(0, -1);
  edit->SetSelectionCharFormat(format);
  edit->SetDefaultCharFormat(format);
  edit->SetSel(-1, -1);
}

}  // namespace

Appearance::Appearance(AppearanceSettings& settings) : settings_(&settings) {
  CreateBackgroundBrush();
}

void Appearance::CreateBackgroundBrush() {
  brush_ = SchemeBackgroundColor(settings_->colorScheme);
}

Appearance::COLORREF Appearance::EditTextColor() const {
  return SchemeTextColor(settings_->colorScheme);
}

Appearance::COLORREF Appearance::EditBkColor() const {
  return SchemeBackgroundColor(settings_->colorScheme);
}

void Appearance::ApplyToList(CWnd* list) const {
  ApplyToList(list, *settings_);
}

void Appearance::ApplyToList(CWnd* list, const AppearanceSettings& settings) {
  ApplyListAppearance(list, settings);
}

void Appearance::ApplyToEdit(CWnd* edit) const {
  QWidget* widget = edit ? edit->GetWidget() : nullptr;
  if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget)) return;
  edit->SetColors(EditTextColor(), brush_);
  edit->Invalidate(true);
}

bool Appearance::Save() const {
  return SaveAppearanceSettings(*settings_);
}

void Appearance::SetColorScheme(int scheme, const ChangeHooks& hooks) {
  settings_->colorScheme = scheme;
  CreateBackgroundBrush();
  Retheme(hooks);
}

void Appearance::Retheme(const ChangeHooks& hooks) const {
  if (hooks.rethemeOpenWindows) hooks.rethemeOpenWindows();
  Save();
  if (hooks.updateMenuChecks) hooks.updateMenuChecks();
}

void ApplyRichEditAppearance(CWnd* control, int mode, const AppearanceSettings& settings) {
  if (!control) return;
  switch (mode) {
    case 0:
      Appearance::ApplyToList(control, settings);
      break;
    case 1:
      ApplyRichEditColours(control, settings);
      break;
    case 2:
      control->Invalidate(true);
      break;
    default:
      break;
  }
}
