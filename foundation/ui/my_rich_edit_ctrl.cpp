#include "foundation/ui/my_rich_edit_ctrl.h"

#include <QCursor>
#include <QTextEdit>

#include <cstdio>

#include "foundation/appearance_settings.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using platform::ui::CharFormat;
using platform::ui::CRichEditCtrl;
using platform::ui::CWnd;

namespace {

constexpr int kContextMenuId = 565;
constexpr int kFaceNameCapacity = 127;
constexpr platform::ui::COLORREF kWhite = 0xFFFFFF;

enum Command : int {
  kUndo = 33272,
  kCut = 33273,
  kCopy = 33274,
  kPaste = 33275,
  kDelete = 33276,
  kSelectAll = 33277,
  kRedo = 33278,
};

CRichEditCtrl* RichEditOf(CWnd* window) {
  return dynamic_cast<CRichEditCtrl*>(window);
}

void AppendToEnd(CRichEditCtrl& edit, std::string_view text) {
  edit.SetSel(-1, -1);
  edit.ReplaceSel(text, false);
}

bool HasSelection(const CRichEditCtrl& edit) {
  int start = 0, end = 0;
  edit.GetSel(start, end);
  return start != end;
}

// The control's own menu replaces the editor's built-in one, for mouse and keyboard alike.
void RouteContextMenuToOwner(QWidget* widget) {
  auto* editor = qobject_cast<QTextEdit*>(widget);
  if (!editor) return;
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(editor, &QWidget::customContextMenuRequested, editor, [editor](const QPoint&) {
    CWnd* owner = CWnd::FromWidget(editor);
    QPoint at = QCursor::pos();
    if (owner) owner->OnContextMenu(owner, platform::ui::Point{at.x(), at.y()});
  });
}

}  // namespace

std::string FormatLogTimestamp(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "[%i/%02i/%02i %02i:%02i:%02i]: ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

CMyRichEditCtrl::CMyRichEditCtrl() : clock_([] { return std::time(nullptr); }) {
  AddClipboardCommands();
}

CMyRichEditCtrl::~CMyRichEditCtrl() = default;

void CMyRichEditCtrl::AddClipboardCommands() {
  AddCommandHandler(kUndo, [this] { Undo(); });
  AddCommandHandler(kRedo, [this] { Redo(); });
  AddCommandHandler(kCut, [this] { Cut(); });
  AddCommandHandler(kCopy, [this] { Copy(); });
  AddCommandHandler(kPaste, [this] { Paste(); });
  AddCommandHandler(kDelete, [this] { Clear(); });
  AddCommandHandler(kSelectAll, [this] { SetSel(0, -1); });
}

void CMyRichEditCtrl::SetFaceName(std::string_view face) {
  faceName_ = std::string(face.substr(0, kFaceNameCapacity));
}

void CMyRichEditCtrl::PreSubclassWindow() {
  CharFormat format = GetDefaultCharFormat();
  format.mask = 0;
  if (applyFace_) {
    format.mask |= platform::ui::CFM_FACE;
    format.face = faceName_;
  }
  if (applySize_) {
    format.mask |= platform::ui::CFM_SIZE;
    format.heightTwips = pointSizeTwips_;
  }
  SetDefaultCharFormat(format);
  LimitText(-1);
  HideScrollBars();
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = platform::ui::CMenu::CreatePopupMenu(*items);
  RouteContextMenuToOwner(GetWidget());
}

void CMyRichEditCtrl::AppendAtEnd(std::string_view text) {
  AppendToEnd(*this, text);
}

void CMyRichEditCtrl::AppendLogLine(std::string_view text, bool withTimestamp) {
  if (withTimestamp) AppendAtEnd(FormatLogTimestamp(clock_()));
  AppendAtEnd(text);
  AppendAtEnd("\r\n");
  ScrollToBottom();
}

void CMyRichEditCtrl::AppendNewLine() {
  AppendAtEnd("\r\n");
  ScrollToBottom();
}

void CMyRichEditCtrl::AppendColoredText(std::string_view text, bool whiteText, COLORREF background,
                                        bool useBackground, unsigned effects) {
  if (!defaultsCaptured_) {
    CharFormat defaults = GetDefaultCharFormat();
    defaultTextColor_ = defaults.textColor;
    defaultBkColor_ = defaults.backColor;
    defaultsCaptured_ = true;
  }
  CharFormat format;
  format.mask = platform::ui::CFM_COLOR | platform::ui::CFM_BACKCOLOR | platform::ui::CFM_BOLD |
                platform::ui::CFM_ITALIC;
  format.effects = effects & (platform::ui::CFE_BOLD | platform::ui::CFE_ITALIC);
  format.textColor = whiteText ? kWhite : defaultTextColor_;
  format.backColor = useBackground ? background : SchemeBackgroundColor(colorScheme_);
  SetSel(-1, -1);
  SetSelectionCharFormat(format);
  ReplaceSel(text, false);
}

void CMyRichEditCtrl::UpdateContextMenuItems() {
  const bool selection = HasSelection(*this);
  contextMenu_->EnableMenuItem(kUndo, CanUndo());
  contextMenu_->EnableMenuItem(kRedo, CanRedo());
  contextMenu_->EnableMenuItem(kCut, selection);
  contextMenu_->EnableMenuItem(kCopy, selection);
  contextMenu_->EnableMenuItem(kPaste, CanPaste());
  contextMenu_->EnableMenuItem(kDelete, selection);
  contextMenu_->EnableMenuItem(kSelectAll, GetTextLength() > 0);
}

void CMyRichEditCtrl::OnContextMenu(CWnd*, platform::ui::Point screen) {
  if (!contextMenu_) return;
  UpdateContextMenuItems();
  if (platform::ui::CMenu* popup = contextMenu_->GetSubMenu(0)) popup->TrackPopupMenu(screen, this);
}

void AppendRichEditText(CWnd* window, std::string_view text) {
  if (CRichEditCtrl* edit = RichEditOf(window)) AppendToEnd(*edit, text);
}

void AppendRichEditLine(CWnd* window, std::string_view text) {
  CRichEditCtrl* edit = RichEditOf(window);
  if (!edit) return;
  AppendToEnd(*edit, text);
  AppendToEnd(*edit, "\r\n");
  edit->ScrollToBottom();
}

void SetRichEditFontConsolas(CWnd* window) {
  CRichEditCtrl* edit = RichEditOf(window);
  if (!edit) return;
  CharFormat format;
  format.mask = platform::ui::CFM_FACE;
  format.face = "Consolas";
  edit->SetDefaultCharFormat(format);
}

void SetRichEditFontSize(CWnd* window, int twips) {
  CRichEditCtrl* edit = RichEditOf(window);
  if (!edit) return;
  CharFormat format;
  format.mask = platform::ui::CFM_SIZE;
  format.heightTwips = twips;
  edit->SetDefaultCharFormat(format);
}
