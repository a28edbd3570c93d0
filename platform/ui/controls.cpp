/*
 * Builds Qt widgets from control templates and puts a Windows-style control interface on top of
 * them. CreateControl makes the widget, applies geometry and state flags, then attaches a wrapper
 * object whose type has to match the widget's class. From then on user actions travel as Qt
 * signals to the parent, mostly as a control id with a notification code, while calls on a wrapper
 * look up its widget, cast it and act on it. If the cast gives null, the call does nothing or
 * returns a neutral value such as 0, -1 or empty text. The widgets hold nearly all the state; only
 * the list's colours and sort order live in its wrapper.
 */
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/qt_color.h"

namespace platform::ui {
namespace {

// Passes the length explicitly, so the view needs no terminating null. Text is UTF-8 on the
// wrapper side and is converted here on its way into Qt.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Gives null when the wrapper has no widget or one of another class. Callers rely on this both as
// a guard and as a test, as when CEdit tries QLineEdit first and then QPlainTextEdit.
template <class W>
W* As(const CWnd* c) {
  return qobject_cast<W*>(c->GetWidget());
}

// Cell colours come from the list's virtual colour hooks at paint time.
class CellColorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The parent is the tree handed over in MakeWidget. The wrapper is looked up at each paint
    // because it is attached only after the delegate has been created.
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromWidget(static_cast<QWidget*>(parent())));
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (list && list->OnGetCellBold(index.row(), index.column())) opt.font.setBold(true);
    // Selected cells skip the colour hooks and keep the style's highlight; the bold hook above
    // applies to them as well.
    if (list && !(opt.state & QStyle::State_Selected)) {
      int row = index.row(), col = index.column();
      painter->fillRect(opt.rect, ToQColor(list->OnGetCellBkColor(row, col)));
      opt.palette.setColor(QPalette::Text, ToQColor(list->OnGetCellTextColor(row, col)));
      // The background is already filled, so the brush is cleared to keep the base paint from
      // covering it.
      opt.backgroundBrush = Qt::NoBrush;
    }
    QStyledItemDelegate::paint(painter, opt, index);
  }
};

// Runs when a signal fires, so the parent is tested then and not when the signal was connected.
// The connected lambdas hold a plain pointer, which means the parent object must outlive the
// widget's signals.
void SendParentCommand(CWnd* parent, int id, int code) {
  if (parent && parent->IsWindow()) parent->SendCommand(id, code);
}

// The client becomes the Qt parent and so owns the new widget. Initial text is given to the
// constructors before signals are connected, so filling a control from its template sends no
// EN_CHANGE. The kinds handled here must stay in step with MakeWrapper, whose classes cast to
// exactly these widgets.
QWidget* MakeWidget(const ControlTemplate& t, QWidget* client, CWnd* parent) {
  const int id = t.id;
  switch (t.kind) {
    case ControlKind::Static: {
      auto* w = new QLabel(Q(t.text), client);
      w->setWordWrap(true);
      Qt::Alignment a = Qt::AlignVCenter;
      a |= (t.style & CS_CENTER)  ? Qt::AlignHCenter
           : (t.style & CS_RIGHT) ? Qt::AlignRight
                                  : Qt::AlignLeft;
      w->setAlignment(a);
      return w;
    }
    case ControlKind::Edit: {
      if (t.style & CS_MULTILINE) {
        auto* w = new QPlainTextEdit(Q(t.text), client);
        w->setReadOnly(t.style & CS_READONLY);
        QObject::connect(w, &QPlainTextEdit::textChanged,
                         [parent, id] { SendParentCommand(parent, id, EN_CHANGE); });
        return w;
      }
      auto* w = new QLineEdit(Q(t.text), client);
      w->setReadOnly(t.style & CS_READONLY);
      if (t.style & CS_PASSWORD) w->setEchoMode(QLineEdit::Password);
      // The pattern also accepts empty text, so a cleared field still counts as acceptable and
      // editingFinished can still fire. The validator belongs to the line edit and is destroyed
      // with it.
      if (t.style & CS_NUMBER)
        w->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), w));
      QObject::connect(w, &QLineEdit::textChanged,
                       [parent, id] { SendParentCommand(parent, id, EN_CHANGE); });
      QObject::connect(w, &QLineEdit::editingFinished,
                       [parent, id] { SendParentCommand(parent, id, EN_KILLFOCUS); });
      return w;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* w = new QPushButton(Q(t.text), client);
      // In a dialog, Qt would otherwise let a focused button take over as default; with this off,
      // only the template's DefaultButton answers Enter.
      w->setAutoDefault(false);
      w->setDefault(t.kind == ControlKind::DefaultButton);
      QObject::connect(w, &QPushButton::clicked,
                       [parent, id] { SendParentCommand(parent, id, BN_CLICKED); });
      return w;
    }
    case ControlKind::Check: {
      auto* w = new QCheckBox(Q(t.text), client);
      // The clicked signal comes from user clicks and not from setChecked, so CButton::SetCheck
      // sends the parent no BN_CLICKED.
      QObject::connect(w, &QCheckBox::clicked,
                       [parent, id] { SendParentCommand(parent, id, BN_CLICKED); });
      return w;
    }
    case ControlKind::Radio: {
      auto* w = new QRadioButton(Q(t.text), client);
      // Qt's own exclusivity would treat radio buttons under the same parent widget as one group.
      // It is switched off so that the click handler can keep several groups apart by child order
      // and group-start marks.
      w->setAutoExclusive(false);
      QObject::connect(w, &QRadioButton::clicked, [w, parent, id] {
        // A click checks this button and clears the others of its group.
        w->setChecked(true);
        if (parent) {
          auto kids = parent->GetChildren();
          auto self =
              std::find_if(kids.begin(), kids.end(), [w](CWnd* c) { return c->GetWidget() == w; });
          auto isRadio = [](CWnd* c) {
            return qobject_cast<QRadioButton*>(c->GetWidget()) != nullptr;
          };
          // Called only on the clicked button or on a child that isRadio has accepted, so the
          // widget is not null here. Keep isRadio first in the forward loop's condition.
          auto groupStart = [](CWnd* c) {
            return c->GetWidget()->property("varnu_group").toBool();
          };
          if (self != kids.end()) {
            // The group is the unbroken run of radio buttons around the clicked one, cut at each
            // group start. With children A (start), B, C (start), D and a click on B, b steps back
            // to A and stops there, while e stops at C. Only A is cleared; C and D keep their
            // state.
            auto b = self;
            while (b != kids.begin() && isRadio(*(b - 1)) && !groupStart(*b)) --b;
            auto e = self + 1;
            while (e != kids.end() && isRadio(*e) && !groupStart(*e)) ++e;
            for (auto it = b; it != e; ++it)
              if (it != self) static_cast<QRadioButton*>((*it)->GetWidget())->setChecked(false);
          }
        }
        // Sent after the others are cleared, so the parent's handler sees the group in its final
        // state.
        SendParentCommand(parent, id, BN_CLICKED);
      });
      // Kept as a property on the widget because the click handlers of neighbouring buttons read
      // it too.
      w->setProperty("varnu_group", (t.style & CS_GROUPSTART) != 0);
      return w;
    }
    case ControlKind::Group: {
      auto* w = new QGroupBox(Q(t.text), client);
      return w;
    }
    case ControlKind::Combo:
    case ControlKind::ComboList: {
      auto* w = new QComboBox(client);
      w->setEditable(t.kind == ControlKind::Combo);
      // The template text carries the items, separated by bars. Empty parts are dropped, so
      // "Red||Blue" gives two items and not three.
      for (const QString& item : Q(t.text).split('|', Qt::SkipEmptyParts)) w->addItem(item);
      // Qt selects the first item added to an empty combo; this returns it to no selection.
      w->setCurrentIndex(-1);
      // The activated signal reports a choice by the user, so SetCurSel sends no CBN_SELCHANGE. In
      // an editable combo it can still raise CBN_EDITCHANGE through the text it puts in the field.
      QObject::connect(w, QOverload<int>::of(&QComboBox::activated),
                       [parent, id] { SendParentCommand(parent, id, CBN_SELCHANGE); });
      if (w->isEditable())
        QObject::connect(w, &QComboBox::editTextChanged,
                         [parent, id] { SendParentCommand(parent, id, CBN_EDITCHANGE); });
      return w;
    }
    case ControlKind::ListBox: {
      auto* w = new QListWidget(client);
      // Unlike the combo's signal, this one also fires when code moves the current row, so
      // CListBox::SetCurSel can reach the parent as CBN_SELCHANGE.
      QObject::connect(w, &QListWidget::currentRowChanged,
                       [parent, id] { SendParentCommand(parent, id, CBN_SELCHANGE); });
      return w;
    }
    case ControlKind::ListView: {
      auto* w = new QTreeWidget(client);
      w->setRootIsDecorated(false);
      // Equal row heights are what let GetCountPerPage measure the first row and divide.
      w->setUniformRowHeights(true);
      w->setAllColumnsShowFocus(true);
      w->setColumnCount(0);
      w->header()->setStretchLastSection(false);
      w->header()->setSectionsClickable(true);
      w->setSelectionMode((t.style & CS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
      w->setSelectionBehavior(QAbstractItemView::SelectRows);
      // Scrolling by item makes the scroll bar's value a row number. GetTopIndex and EnsureVisible
      // depend on it; with scrolling by pixel they would mix pixels with rows.
      w->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
      w->setItemDelegate(new CellColorDelegate(w));
      // Fires for selection changes made by code as well as by the user; Sort blocks it while it
      // rebuilds the rows.
      QObject::connect(w, &QTreeWidget::itemSelectionChanged,
                       [parent, id] { SendParentCommand(parent, id, LVN_ITEMCHANGED); });
      QObject::connect(w, &QTreeWidget::itemClicked,
                       [parent, id] { SendParentCommand(parent, id, NM_CLICK); });
      QObject::connect(w, &QTreeWidget::itemDoubleClicked,
                       [parent, id] { SendParentCommand(parent, id, NM_DBLCLK); });
      // Header clicks go to the list wrapper and not to the parent. The wrapper is found at click
      // time since it does not exist yet when this is connected.
      QObject::connect(w->header(), &QHeaderView::sectionClicked, [w](int column) {
        if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromWidget(w)))
          list->OnHeaderClicked(column);
      });
      return w;
    }
    case ControlKind::Progress: {
      auto* w = new QProgressBar(client);
      w->setTextVisible(false);
      w->setRange(0, 100);
      w->setValue(0);
      if (t.style & CS_VERTICAL) w->setOrientation(Qt::Vertical);
      return w;
    }
    case ControlKind::Slider: {
      auto* w = new QSlider((t.style & CS_VERTICAL) ? Qt::Vertical : Qt::Horizontal, client);
      // Qt emits actionTriggered once the slider position has moved but before the value follows,
      // so the position is what gets sent. Vertical sliders come through OnHScroll too, and
      // setValue does not trigger this signal.
      QObject::connect(w, &QSlider::actionTriggered, [w, parent](int) {
        if (parent) parent->OnHScroll(TB_THUMBTRACK, w->sliderPosition(), CWnd::FromWidget(w));
      });
      return w;
    }
    case ControlKind::RichEdit: {
      auto* w = new QTextEdit(client);
      w->setAcceptRichText(false);
      w->setReadOnly(t.style & CS_READONLY);
      // IsMultiLine reads this property. The wrap mode cannot stand in for it, because SetWordWrap
      // changes that later.
      w->setProperty("varnu_multiline", (t.style & CS_MULTILINE) != 0);
      w->setLineWrapMode((t.style & CS_MULTILINE) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
      w->setContextMenuPolicy(Qt::DefaultContextMenu);
      QObject::connect(w, &QTextEdit::textChanged,
                       [parent, id] { SendParentCommand(parent, id, EN_CHANGE); });
      return w;
    }
    // The control is a frame with the tab bar as its direct child, which is how TabBarOf finds it.
    // The bar has no tabs at this point, so InsertItem sizes it again later.
    case ControlKind::Tab: {
      auto* w = new QFrame(client);
      w->setFrameShape(QFrame::StyledPanel);
      auto* bar = new QTabBar(w);
      bar->setDrawBase(false);
      bar->setExpanding(false);
      bar->setGeometry(0, 0, t.rect.Width(), bar->sizeHint().height());
      QObject::connect(bar, &QTabBar::currentChanged,
                       [parent, id] { SendParentCommand(parent, id, TCN_SELCHANGE); });
      return w;
    }
  }
  // A kind with no case gets a bare widget, matched by the plain CWnd at the end of MakeWrapper.
  return new QWidget(client);
}

// Pairs each kind with the wrapper that can drive the widget MakeWidget builds for it. A wrong
// pairing would still compile, but the wrapper's casts would give null and its calls would quietly
// do nothing.
std::unique_ptr<CWnd> MakeWrapper(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
      return std::make_unique<CStatic>();
    case ControlKind::Edit:
      return std::make_unique<CEdit>();
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Group:
      return std::make_unique<CButton>();
    case ControlKind::Combo:
    case ControlKind::ComboList:
      return std::make_unique<CComboBox>();
    case ControlKind::ListBox:
      return std::make_unique<CListBox>();
    case ControlKind::ListView:
      return std::make_unique<CListCtrl>();
    case ControlKind::Progress:
      return std::make_unique<CProgressCtrl>();
    case ControlKind::Slider:
      return std::make_unique<CSliderCtrl>();
    case ControlKind::RichEdit:
      return std::make_unique<CRichEditCtrl>();
    case ControlKind::Tab:
      return std::make_unique<CTabCtrl>();
  }
  return std::make_unique<CWnd>();
}

}  // namespace

// Gives the Windows class name that CreateControl hands to AttachWidget. Push buttons, check
// boxes, radio buttons and group boxes share "Button", so the name alone does not tell them apart.
const char* ClassNameOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
      return "Static";
    case ControlKind::Edit:
      return "Edit";
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Group:
      return "Button";
    case ControlKind::Combo:
    case ControlKind::ComboList:
      return "ComboBox";
    case ControlKind::ListBox:
      return "ListBox";
    case ControlKind::ListView:
      return "SysListView32";
    case ControlKind::Progress:
      return "msctls_progress32";
    case ControlKind::Slider:
      return "msctls_trackbar32";
    case ControlKind::RichEdit:
      return "RichEdit20W";
    case ControlKind::Tab:
      return "SysTabControl32";
  }
  return "Static";
}

// The parent must not be null, as its client widget is used at once. The caller owns the returned
// wrapper, while the widget belongs to the client in Qt's parent and child tree.
std::unique_ptr<CWnd> CreateControl(const ControlTemplate& t, CWnd* parent) {
  QWidget* client = parent->GetClientWidget();
  QWidget* w = MakeWidget(t, client, parent);
  w->setGeometry(t.rect.left, t.rect.top, t.rect.Width(), t.rect.Height());
  // Puts the group box beneath its siblings, so it does not cover or take clicks from controls
  // placed inside its frame.
  if (t.kind == ControlKind::Group) w->lower();
  // Set explicitly because Qt leaves a child hidden when it is added to a parent that is already
  // showing.
  w->setVisible(!(t.style & CS_HIDDEN));
  w->setEnabled(!(t.style & CS_DISABLED));
  auto wrapper = MakeWrapper(t.kind);
  wrapper->AttachWidget(w, t.id, ClassNameOf(t.kind), parent);
  return wrapper;
}

// ---- CTabCtrl ----
namespace {
// Searches direct children only, so a tab bar nested deeper inside the frame is not mistaken for
// this one. Gives null without a widget or a bar.
QTabBar* TabBarOf(const CWnd* c) {
  QWidget* w = c->GetWidget();
  return w ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
}  // namespace

int CTabCtrl::InsertItem(int index, std::string_view label) {
  QTabBar* bar = TabBarOf(this);
  if (!bar) return -1;
  // The first tab inserted becomes current, which would otherwise reach the parent as
  // TCN_SELCHANGE.
  const QSignalBlocker quiet(bar);
  const int at = bar->insertTab(index, Q(label));
  // The bar's preferred height depends on its tabs, so it is measured again after the insertion.
  bar->resize(GetWidget()->width(), bar->sizeHint().height());
  return at;
}
int CTabCtrl::GetItemCount() const {
  QTabBar* bar = TabBarOf(this);
  return bar ? bar->count() : 0;
}
std::string CTabCtrl::GetItemText(int index) const {
  QTabBar* bar = TabBarOf(this);
  return bar ? bar->tabText(index).toStdString() : std::string();
}
int CTabCtrl::GetCurSel() const {
  QTabBar* bar = TabBarOf(this);
  return bar ? bar->currentIndex() : -1;
}
// Returns the previously current tab, or -1 when the index is out of range and nothing changes.
// Signals are blocked, so only changes not made through this call notify the parent.
int CTabCtrl::SetCurSel(int index) {
  QTabBar* bar = TabBarOf(this);
  if (!bar || index < 0 || index >= bar->count()) return -1;
  const int previous = bar->currentIndex();
  const QSignalBlocker quiet(bar);
  bar->setCurrentIndex(index);
  return previous;
}
int CTabCtrl::GetCurFocus() const {
  return GetCurSel();
}
Rect CTabCtrl::GetItemRect(int index) const {
  QTabBar* bar = TabBarOf(this);
  if (!bar || index < 0 || index >= bar->count()) return {};
  // The tab's rectangle is relative to the bar, so it is shifted by the bar's place in the frame.
  // Right and bottom lie one past the last pixel: a tab at x 10 and 50 wide ends at 60, where
  // QRect::right() would say 59.
  const QRect r = bar->tabRect(index).translated(bar->pos());
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// ---- CButton ----
void CButton::SetCheck(int state) {
  // A state other than BST_CHECKED unchecks. A group box is no QAbstractButton, so the call leaves
  // it alone, and GetCheck reports it as unchecked.
  if (auto* b = As<QAbstractButton>(this)) b->setChecked(state == BST_CHECKED);
}
int CButton::GetCheck() const {
  auto* b = As<QAbstractButton>(this);
  return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// ---- CEdit ----
void CEdit::SetSel(int start, int end) {
  if (auto* e = As<QLineEdit>(this)) {
    int len = static_cast<int>(e->text().size());
    // A negative start means the end of the text, and a negative or too large end is cut to it.
    // For "abcde", (0, -1) selects all five characters, while (-1, -1) becomes start 5 with length
    // 0, a caret at the end.
    if (start < 0) start = len;
    if (end < 0 || end > len) end = len;
    e->setSelection(start, end - start);
  }
}
// Replaces the selection, or inserts at the caret when there is none. In the multi-line case the
// cursor is a copy, but its edits go to the shared document.
void CEdit::ReplaceSel(std::string_view text) {
  if (auto* e = As<QLineEdit>(this))
    e->insert(Q(text));
  else if (auto* p = As<QPlainTextEdit>(this))
    p->textCursor().insertText(Q(text));
}
void CEdit::SetReadOnly(bool readOnly) {
  if (auto* e = As<QLineEdit>(this))
    e->setReadOnly(readOnly);
  else if (auto* p = As<QPlainTextEdit>(this))
    p->setReadOnly(readOnly);
}
void CEdit::LimitText(int maxChars) {
  // Zero or a negative number restores 32767, QLineEdit's default limit. Text that is already
  // longer gets cut.
  if (auto* e = As<QLineEdit>(this)) e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}
int CEdit::GetLineCount() const {
  // Counts paragraphs and not wrapped screen lines; an empty document has one.
  if (auto* p = As<QPlainTextEdit>(this)) return p->blockCount();
  return 1;
}
void CEdit::SetCueBanner(std::string_view text) {
  if (auto* e = As<QLineEdit>(this)) e->setPlaceholderText(Q(text));
}
std::string CEdit::GetCueBanner() const {
  const auto* e = As<QLineEdit>(this);
  return e ? e->placeholderText().toStdString() : std::string();
}

// ---- CComboBox ----
int CComboBox::AddString(std::string_view text) {
  auto* c = As<QComboBox>(this);
  if (!c) return -1;
  // Adding to an empty combo makes Qt select the new item. Restoring the index keeps a combo at -1
  // until something is really chosen.
  int keep = c->currentIndex();
  c->addItem(Q(text));
  c->setCurrentIndex(keep);
  return c->count() - 1;
}
int CComboBox::InsertString(int index, std::string_view text) {
  auto* c = As<QComboBox>(this);
  if (!c) return -1;
  // An index out of range appends, and the position actually used is returned.
  if (index < 0 || index > c->count()) index = c->count();
  c->insertItem(index, Q(text));
  return index;
}
// Returns the number of items left, or -1 when the index is out of range.
int CComboBox::DeleteString(int index) {
  auto* c = As<QComboBox>(this);
  if (!c || index < 0 || index >= c->count()) return -1;
  c->removeItem(index);
  return c->count();
}
void CComboBox::ResetContent() {
  if (auto* c = As<QComboBox>(this)) c->clear();
}
int CComboBox::GetCount() const {
  auto* c = As<QComboBox>(this);
  return c ? c->count() : 0;
}
int CComboBox::GetCurSel() const {
  auto* c = As<QComboBox>(this);
  return c ? c->currentIndex() : -1;
}
int CComboBox::SetCurSel(int index) {
  auto* c = As<QComboBox>(this);
  if (!c) return -1;
  // An index out of range clears the selection and reports -1, so passing -1 is the way to
  // deselect.
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return -1;
  }
  c->setCurrentIndex(index);
  return index;
}
std::string CComboBox::GetLBText(int index) const {
  auto* c = As<QComboBox>(this);
  return c && index >= 0 && index < c->count() ? c->itemText(index).toStdString() : std::string();
}
int CComboBox::FindStringExact(std::string_view text) const {
  auto* c = As<QComboBox>(this);
  // MatchFixedString compares the whole text but ignores case, so "red" finds "Red".
  return c ? c->findText(Q(text), Qt::MatchFixedString) : -1;
}
void CComboBox::SetItemData(int index, std::intptr_t data) {
  // Stored as a 64-bit integer, wide enough for a pointer-sized value. GetItemData turns it back
  // and gives 0 for an item that never had data.
  if (auto* c = As<QComboBox>(this)) c->setItemData(index, QVariant::fromValue<qlonglong>(data));
}
std::intptr_t CComboBox::GetItemData(int index) const {
  auto* c = As<QComboBox>(this);
  return c ? static_cast<std::intptr_t>(c->itemData(index).toLongLong()) : 0;
}

// ---- CListBox ----
int CListBox::AddString(std::string_view text) {
  auto* l = As<QListWidget>(this);
  if (!l) return -1;
  l->addItem(Q(text));
  return l->count() - 1;
}
int CListBox::DeleteString(int index) {
  auto* l = As<QListWidget>(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  // takeItem only detaches the item and passes ownership to the caller, so it must be deleted
  // here.
  delete l->takeItem(index);
  return l->count();
}
void CListBox::ResetContent() {
  if (auto* l = As<QListWidget>(this)) l->clear();
}
int CListBox::GetCount() const {
  auto* l = As<QListWidget>(this);
  return l ? l->count() : 0;
}
int CListBox::GetCurSel() const {
  auto* l = As<QListWidget>(this);
  return l ? l->currentRow() : -1;
}
int CListBox::SetCurSel(int index) {
  auto* l = As<QListWidget>(this);
  if (!l) return -1;
  l->setCurrentRow(index);
  return index;
}
std::string CListBox::GetText(int index) const {
  auto* l = As<QListWidget>(this);
  return l && l->item(index) ? l->item(index)->text().toStdString() : std::string();
}

// ---- CProgressCtrl ----
void CProgressCtrl::SetRange32(int low, int high) {
  // A high end below the low one is raised to it, so (10, 5) becomes 10 to 10.
  if (auto* p = As<QProgressBar>(this)) p->setRange(low, std::max(low, high));
}
void CProgressCtrl::GetRange(int& low, int& high) const {
  auto* p = As<QProgressBar>(this);
  low = p ? p->minimum() : 0;
  high = p ? p->maximum() : 0;
}
int CProgressCtrl::SetPos(int position) {
  auto* p = As<QProgressBar>(this);
  if (!p) return 0;
  int old = p->value();
  // QProgressBar ignores a value outside its range, so it is clamped first: with 0 to 100, 150
  // fills the bar instead of leaving it where it was.
  p->setValue(std::clamp(position, p->minimum(), p->maximum()));
  return old;
}
int CProgressCtrl::GetPos() const {
  auto* p = As<QProgressBar>(this);
  // After a reset Qt holds a value one below the minimum. Changing the range from 0..100 to 50..80
  // at position 30 leaves 49, which is reported as 50.
  return p ? std::max(p->value(), p->minimum()) : 0;
}

// ---- CSliderCtrl ----
void CSliderCtrl::SetRange(int low, int high) {
  if (auto* s = As<QSlider>(this)) s->setRange(low, high);
}
void CSliderCtrl::SetPos(int position) {
  if (auto* s = As<QSlider>(this)) s->setValue(position);
}
int CSliderCtrl::GetPos() const {
  auto* s = As<QSlider>(this);
  return s ? s->sliderPosition() : 0;  // already moved while its scroll message runs
}
int CSliderCtrl::GetRangeMin() const {
  auto* s = As<QSlider>(this);
  return s ? s->minimum() : 0;
}
int CSliderCtrl::GetRangeMax() const {
  auto* s = As<QSlider>(this);
  return s ? s->maximum() : 0;
}

// ---- CListCtrl ----
namespace {
QTreeWidget* Tree(const CWnd* c) {
  return qobject_cast<QTreeWidget*>(c->GetWidget());
}
// A shown column widens to a cell it would cut off; a hidden one (width 0) stays hidden.
// The width is what the view's own delegate asks for the cell: the text's laid-out width,
// rounded up, with the style's margins (the advance in whole pixels can fall a pixel short).
void WidenToCell(QTreeWidget* t, int row, int column) {
  const int width = t->columnWidth(column);
  // A row or column that does not exist gives an invalid index with empty text, so the function
  // returns early.
  const QModelIndex index = t->model()->index(row, column);
  if (width <= 0 || index.data().toString().isEmpty()) return;
  QStyleOptionViewItem option;
  option.initFrom(t);
  option.font = t->font();
  const int needed = t->itemDelegateForIndex(index)->sizeHint(option, index).width();
  if (needed > width) t->setColumnWidth(column, needed);
}
// The view lays its rows out lazily; scrolling by rows needs the layout now.
QTreeWidget* LaidOut(const CWnd* c) {
  QTreeWidget* t = Tree(c);
  if (t) t->doItemsLayout();
  return t;
}
}  // namespace

int CListCtrl::InsertColumn(int column, std::string_view heading, int width) {
  QTreeWidget* t = Tree(this);
  if (!t) return -1;
  int n = t->columnCount();
  if (column < 0 || column > n) column = n;
  QStringList labels;
  // Qt adds the new column at the end, so the headings are shifted by hand: inserting B at 1 into
  // A, C gives A, B, C. Cell texts of rows already present keep their column numbers.
  for (int i = 0; i < n; ++i) labels << t->headerItem()->text(i);
  labels.insert(column, Q(heading));
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  // A width of zero or less hides the column; a positive one is raised so that the heading fits.
  t->setColumnWidth(column, width > 0 ? std::max(width, t->header()->sectionSizeHint(column)) : 0);
  return column;
}
void CListCtrl::FitColumnsToContent() {
  QTreeWidget* t = Tree(this);
  if (!t) return;
  // Hidden columns are skipped, since fitting them would make them visible.
  for (int c = 0; c < t->columnCount(); ++c)
    if (t->columnWidth(c) > 0) t->resizeColumnToContents(c);
}
int CListCtrl::GetColumnCount() const {
  QTreeWidget* t = Tree(this);
  return t ? t->columnCount() : 0;
}
void CListCtrl::SetColumnHeading(int column, std::string_view heading) {
  QTreeWidget* t = Tree(this);
  if (!t || column < 0 || column >= t->columnCount()) return;
  t->headerItem()->setText(column, Q(heading));
  if (t->columnWidth(column) > 0)
    t->setColumnWidth(column,
                      std::max(t->columnWidth(column), t->header()->sectionSizeHint(column)));
}
std::string CListCtrl::GetColumnHeading(int column) const {
  QTreeWidget* t = Tree(this);
  if (!t || column < 0 || column >= t->columnCount()) return {};
  return t->headerItem()->text(column).toStdString();
}
int CListCtrl::GetColumnWidth(int column) const {
  QTreeWidget* t = Tree(this);
  return t ? t->columnWidth(column) : 0;
}
void CListCtrl::SetColumnWidth(int column, int width) {
  // Takes the width as given, without the heading minimum that InsertColumn applies; 0 hides the
  // column.
  if (QTreeWidget* t = Tree(this)) t->setColumnWidth(column, width);
}
int CListCtrl::InsertItem(int index, std::string_view text) {
  QTreeWidget* t = Tree(this);
  if (!t) return -1;
  int n = t->topLevelItemCount();
  if (index < 0 || index > n) index = n;
  auto* item = new QTreeWidgetItem;
  item->setText(0, Q(text));
  // The tree owns the item from here on. The widening has to come after, because it measures the
  // cell through the model.
  t->insertTopLevelItem(index, item);
  WidenToCell(t, index, 0);
  return index;
}
bool CListCtrl::SetItemText(int row, int column, std::string_view text) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  if (!item) return false;
  item->setText(column, Q(text));
  // An item can hold text for a column the tree does not have yet, but only an existing column can
  // be widened.
  if (column < t->columnCount()) WidenToCell(t, row, column);
  return true;
}
std::string CListCtrl::GetItemText(int row, int column) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  return item ? item->text(column).toStdString() : std::string();
}
bool CListCtrl::SetItemToolTip(int row, int column, std::string_view text) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  if (!item) return false;
  item->setToolTip(column, Q(text));
  return true;
}
std::string CListCtrl::GetItemToolTip(int row, int column) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  return item ? item->toolTip(column).toStdString() : std::string();
}
bool CListCtrl::DeleteItem(int row) {
  QTreeWidget* t = Tree(this);
  if (!t || row < 0 || row >= t->topLevelItemCount()) return false;
  // The taken item no longer belongs to the tree, so it is deleted here.
  delete t->takeTopLevelItem(row);
  return true;
}
void CListCtrl::DeleteAllColumns() {
  if (QTreeWidget* t = Tree(this)) {
    t->clear();
    t->setColumnCount(0);
    t->setHeaderLabels({});
  }
}
void CListCtrl::DeleteAllItems() {
  if (QTreeWidget* t = Tree(this)) t->clear();
}
int CListCtrl::GetItemCount() const {
  QTreeWidget* t = Tree(this);
  return t ? t->topLevelItemCount() : 0;
}
bool CListCtrl::SetItemData(int row, std::intptr_t data) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  if (!item) return false;
  // Kept on column 0 under UserRole, the same place Sort reads the values it hands to
  // OnCompareItems.
  item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  return true;
}
std::intptr_t CListCtrl::GetItemData(int row) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  return item ? static_cast<std::intptr_t>(item->data(0, Qt::UserRole).toLongLong()) : 0;
}
bool CListCtrl::SetItemState(int row, unsigned state, unsigned mask) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  if (!item) return false;
  // Only states named in the mask are touched. With both in the mask and just LVIS_FOCUSED in the
  // state, the row is deselected and becomes current. Focus is given but not taken away here, and
  // NoUpdate keeps the move from altering the selection.
  if (mask & LVIS_SELECTED) item->setSelected(state & LVIS_SELECTED);
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
    t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  return true;
}
unsigned CListCtrl::GetItemState(int row, unsigned mask) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* item = t ? t->topLevelItem(row) : nullptr;
  if (!item) return 0;
  unsigned s = 0;
  if (item->isSelected()) s |= LVIS_SELECTED;
  if (t->currentItem() == item) s |= LVIS_FOCUSED;
  return s & mask;
}
int CListCtrl::GetSelectedCount() const {
  QTreeWidget* t = Tree(this);
  return t ? static_cast<int>(t->selectedItems().size()) : 0;
}
// The search begins after start, so -1 begins at the top and each result can be passed back in.
// With rows 2 and 5 selected, starts of -1, 2 and 5 give 2, 5 and -1. Flags other than
// LVNI_SELECTED have no effect.
int CListCtrl::GetNextItem(int start, int flags) const {
  QTreeWidget* t = Tree(this);
  if (!t) return -1;
  for (int i = start + 1; i < t->topLevelItemCount(); ++i) {
    if (!(flags & LVNI_SELECTED) || t->topLevelItem(i)->isSelected()) return i;
  }
  return -1;
}
int CListCtrl::GetTopIndex() const {
  QTreeWidget* t = LaidOut(this);
  if (!t || t->topLevelItemCount() == 0) return 0;
  return t->verticalScrollBar()->value();
}
int CListCtrl::GetCountPerPage() const {
  QTreeWidget* t = LaidOut(this);
  if (!t || t->topLevelItemCount() == 0) return 0;
  int rowHeight = std::max(1, t->sizeHintForRow(0));
  // Counts whole rows only: a view 205 pixels high with rows of 20 holds 10. The result is at
  // least 1 once there are rows, even in a tiny view.
  return std::max(1, t->viewport()->height() / rowHeight);
}
bool CListCtrl::EnsureVisible(int row) {
  QTreeWidget* t = Tree(this);
  if (!t || row < 0 || row >= t->topLevelItemCount()) return false;
  // Reading the top row also forces the layout, which brings the scroll bar's range up to date
  // before it is set below.
  int top = GetTopIndex();
  int page = GetCountPerPage();
  // Scrolls as little as possible. With top 0 and a page of 10, row 15 gives top 6, so rows 6 to
  // 15 show; a row already in view leaves the position alone.
  if (row < top)
    top = row;
  else if (row >= top + page)
    top = row - page + 1;
  t->verticalScrollBar()->setValue(top);
  return true;
}
void CListCtrl::SetBkColor(COLORREF color) {
  bkColor_ = color;
  if (QTreeWidget* t = Tree(this)) {
    QPalette p = t->palette();
    // The palette colours the area outside the cells. The cells themselves are filled by the
    // delegate from OnGetCellBkColor, which by default returns the colour stored above.
    p.setColor(QPalette::Base, ToQColor(color));
    t->setPalette(p);
  }
}
COLORREF CListCtrl::GetBkColor() const {
  return bkColor_;
}
void CListCtrl::SetTextColor(COLORREF color) {
  textColor_ = color;
  if (QTreeWidget* t = Tree(this)) {
    QPalette p = t->palette();
    p.setColor(QPalette::Text, ToQColor(color));
    t->setPalette(p);
  }
}
COLORREF CListCtrl::GetTextColor() const {
  return textColor_;
}
void CListCtrl::SetFontHeight(int height) {
  QTreeWidget* t = Tree(this);
  if (!t || height <= 0) return;
  QFont f = t->font();
  f.setPixelSize(height);
  t->setFont(f);
  // Existing cells are measured again in the new font. Columns only grow here; a smaller font does
  // not narrow them.
  for (int row = 0; row < t->topLevelItemCount(); ++row)
    for (int column = 0; column < t->columnCount(); ++column) WidenToCell(t, row, column);
}
int CListCtrl::GetFontHeight() const {
  QTreeWidget* t = Tree(this);
  if (!t) return 0;
  // Qt reports a pixel size of -1 for a font set in points, so the measured height is used then.
  return t->font().pixelSize() > 0 ? t->font().pixelSize() : QFontMetrics(t->font()).height();
}
// The colour and bold hooks are asked only while painting, so call this after changing whatever an
// override bases its answers on.
void CListCtrl::RedrawItems() {
  if (QTreeWidget* t = Tree(this)) t->viewport()->update();
}
COLORREF CListCtrl::OnGetCellTextColor(int, int) {
  return textColor_;
}
bool CListCtrl::OnGetCellBold(int, int) {
  return false;
}

COLORREF CListCtrl::OnGetCellBkColor(int, int) {
  return bkColor_;
}
// Overrides get the item data of two rows and the column, and return a negative, zero or positive
// number for ascending order. Sort reverses it for descending, so an override should not. The
// default calls all rows equal, which leaves their order as it was.
int CListCtrl::OnCompareItems(std::intptr_t, std::intptr_t, int) {
  return 0;
}
void CListCtrl::OnHeaderClicked(int column) {
  // A click on the sorted column flips its direction; another column starts ascending.
  Sort(column, column == sortColumn_ ? !sortAscending_ : true);
}

// Orders the rows once by OnCompareItems and remembers the column and direction for the next
// header click. Rows added later are not placed in order until this runs again.
void CListCtrl::Sort(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  QTreeWidget* t = Tree(this);
  if (!t) return;
  t->header()->setSortIndicatorShown(true);
  t->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // Rows are taken out and put back in order; a sort changes no selection.
  const QSignalBlocker blocker(t);
  // Remembered first, because taking rows out makes the tree move its current item.
  QTreeWidgetItem* current = t->currentItem();
  std::vector<std::pair<QTreeWidgetItem*, bool>> items;
  while (t->topLevelItemCount() > 0) {
    // Read before the row is taken, since a detached item loses its selection.
    const bool selected = t->topLevelItem(0)->isSelected();
    items.emplace_back(t->takeTopLevelItem(0), selected);
  }
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    int c = OnCompareItems(static_cast<std::intptr_t>(a.first->data(0, Qt::UserRole).toLongLong()),
                           static_cast<std::intptr_t>(b.first->data(0, Qt::UserRole).toLongLong()),
                           column);
    // Descending flips the test instead of reversing the result, so equal rows keep their earlier
    // order both ways. Rows a=2, b=1, c=2 become b, a, c ascending and a, c, b descending.
    return ascending ? c < 0 : c > 0;
  });
  for (const auto& item : items) t->addTopLevelItem(item.first);
  // Current row first and selection after, once all rows are back in the tree. NoUpdate keeps the
  // first step from selecting anything.
  if (current) t->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  for (const auto& item : items) item.first->setSelected(item.second);
  t->viewport()->update();
}

// ---- CRichEditCtrl ----
namespace {
QTextEdit* Rich(const CWnd* c) {
  return qobject_cast<QTextEdit*>(c->GetWidget());
}

// Copies only the fields named in the mask; the rest stay as in the base. Heights are in twips,
// twenty to a point, so 200 gives 10 points. A zero height or an empty face is ignored even when
// masked.
QTextCharFormat ToQt(const CharFormat& f, const QTextCharFormat& base) {
  QTextCharFormat q = base;
  if (f.mask & CFM_BOLD) q.setFontWeight((f.effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (f.mask & CFM_ITALIC) q.setFontItalic(f.effects & CFE_ITALIC);
  if (f.mask & CFM_COLOR) q.setForeground(ToQColor(f.textColor));
  if (f.mask & CFM_BACKCOLOR) q.setBackground(ToQColor(f.backColor));
  if ((f.mask & CFM_SIZE) && f.heightTwips > 0) q.setFontPointSize(f.heightTwips / 20.0);
  if ((f.mask & CFM_FACE) && !f.face.empty()) q.setFontFamilies({QString::fromStdString(f.face)});
  return q;
}
}  // namespace

CharFormat CRichEditCtrl::GetDefaultCharFormat() const {
  CharFormat f;
  QTextEdit* e = Rich(this);
  if (!e) return f;
  f.mask = CFM_COLOR | CFM_BACKCOLOR | CFM_SIZE | CFM_FACE | CFM_BOLD | CFM_ITALIC;
  QFont font = e->document()->defaultFont();
  f.face = font.family().toStdString();
  // The added half rounds to the nearest twip: 8.25 points give 165.
  f.heightTwips = static_cast<int>(font.pointSizeF() * 20.0 + 0.5);
  f.effects = (font.bold() ? CFE_BOLD : 0) | (font.italic() ? CFE_ITALIC : 0);
  f.textColor = FromQColor(e->palette().color(QPalette::Text));
  f.backColor = FromQColor(e->palette().color(QPalette::Base));
  return f;
}

// Changes the look of text that has no format of its own; text with an explicit format keeps it.
// The background mask is not read here, as SetBackgroundColor handles that.
void CRichEditCtrl::SetDefaultCharFormat(const CharFormat& f) {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QFont font = e->document()->defaultFont();
  if ((f.mask & CFM_FACE) && !f.face.empty()) {
    font.setFamily(QString::fromStdString(f.face));
    // The Windows fixed-pitch faces are rarely installed here; the hint picks a local one.
    const bool fixed = f.face == "Courier New" || f.face == "Consolas" || f.face == "Courier" ||
                       f.face == "Lucida Console";
    font.setStyleHint(fixed ? QFont::TypeWriter : QFont::AnyStyle);
    font.setFixedPitch(fixed);
  }
  if ((f.mask & CFM_SIZE) && f.heightTwips > 0) font.setPointSizeF(f.heightTwips / 20.0);
  if (f.mask & CFM_BOLD) font.setBold(f.effects & CFE_BOLD);
  if (f.mask & CFM_ITALIC) font.setItalic(f.effects & CFE_ITALIC);
  // The document and the widget get the same font so that they stay in agreement.
  e->document()->setDefaultFont(font);
  e->setFont(font);
  if (f.mask & CFM_COLOR) {
    QPalette p = e->palette();
    p.setColor(QPalette::Text, ToQColor(f.textColor));
    e->setPalette(p);
  }
}

void CRichEditCtrl::SetSelectionCharFormat(const CharFormat& f) {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QTextCursor c = e->textCursor();
  c.mergeCharFormat(ToQt(f, QTextCharFormat()));
  // The typing format is merged as well, because ReplaceSel inserts with it. To append coloured
  // text, call SetSel first, then this, then ReplaceSel; moving the caret afterwards would pick up
  // the format found there.
  e->mergeCurrentCharFormat(ToQt(f, QTextCharFormat()));
}

void CRichEditCtrl::SetBackgroundColor(COLORREF color) {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QPalette p = e->palette();
  p.setColor(QPalette::Base, ToQColor(color));
  e->setPalette(p);
}

COLORREF CRichEditCtrl::GetBackgroundColor() const {
  QTextEdit* e = Rich(this);
  return e ? FromQColor(e->palette().color(QPalette::Base)) : 0xFFFFFF;
}

void CRichEditCtrl::SetSel(int start, int end) {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QTextCursor c = e->textCursor();
  // Qt counts a closing paragraph mark even in an empty document, so one is taken off. With
  // "hello" the length is 5: (2, 99) selects 2 to 5, and (-1, -1) puts the caret at the end.
  int len = std::max(0, e->document()->characterCount() - 1);
  if (start < 0) start = len;
  if (end < 0 || end > len) end = len;
  start = std::min(start, len);
  c.setPosition(start);
  // Keeping the anchor is what turns the second move into a selection from start to end.
  c.setPosition(end, QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

void CRichEditCtrl::GetSel(int& start, int& end) const {
  QTextEdit* e = Rich(this);
  start = end = 0;
  if (!e) return;
  // Start is never greater than end, whichever way the user dragged; equal values mean a bare
  // caret.
  start = e->textCursor().selectionStart();
  end = e->textCursor().selectionEnd();
}

void CRichEditCtrl::ReplaceSel(std::string_view text, bool canUndo) {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QString s = Q(text);
  // A line break counts as one position in the document, so "Hi\r\nYou" adds six positions, not
  // seven.
  s.replace("\r\n", "\n");
  QTextCursor c = e->textCursor();
  QTextDocument* doc = e->document();
  bool undo = doc->isUndoRedoEnabled();
  // Switching undo off also empties Qt's undo history, so an insertion with canUndo false drops
  // the earlier steps too. The former setting is put back afterwards, which keeps undo off if it
  // was off before.
  if (!canUndo) doc->setUndoRedoEnabled(false);
  c.insertText(s, e->currentCharFormat());
  if (!canUndo) doc->setUndoRedoEnabled(undo);
  // Moves the visible caret behind the inserted text, so repeated calls append one after another.
  e->setTextCursor(c);
}

int CRichEditCtrl::GetTextLength() const {
  QTextEdit* e = Rich(this);
  return e ? std::max(0, e->document()->characterCount() - 1) : 0;
}

void CRichEditCtrl::ScrollToBottom() {
  if (QTextEdit* e = Rich(this))
    e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
}

void CRichEditCtrl::LimitText(int) {}

// Only the bars disappear; the text can still be scrolled by code, as ScrollToBottom does.
void CRichEditCtrl::HideScrollBars() {
  if (QTextEdit* e = Rich(this)) {
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
}

void CRichEditCtrl::SetWordWrap(bool wrap) {
  if (QTextEdit* e = Rich(this))
    e->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}
void CRichEditCtrl::SetFixedPitchFont() {
  QTextEdit* e = Rich(this);
  if (!e) return;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Keeps the current text size. A font set in pixels has no point size, and then the system
  // font's own size stays.
  if (const double size = e->document()->defaultFont().pointSizeF(); size > 0)
    font.setPointSizeF(size);
  e->document()->setDefaultFont(font);
  e->setFont(font);
}
bool CRichEditCtrl::IsMultiLine() const {
  QTextEdit* e = Rich(this);
  return e && e->property("varnu_multiline").toBool();
}

bool CRichEditCtrl::CanUndo() const {
  QTextEdit* e = Rich(this);
  return e && e->document()->isUndoAvailable();
}
bool CRichEditCtrl::CanRedo() const {
  QTextEdit* e = Rich(this);
  return e && e->document()->isRedoAvailable();
}
bool CRichEditCtrl::CanPaste() const {
  QTextEdit* e = Rich(this);
  if (!e || e->isReadOnly()) return false;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // Pasting is offered only for non-empty text, in keeping with the control accepting no rich
  // text.
  return data && data->hasText() && !data->text().isEmpty();
}
void CRichEditCtrl::Undo() {
  if (QTextEdit* e = Rich(this)) e->undo();
}
void CRichEditCtrl::Redo() {
  if (QTextEdit* e = Rich(this)) e->redo();
}
void CRichEditCtrl::Cut() {
  if (QTextEdit* e = Rich(this)) e->cut();
}
void CRichEditCtrl::Copy() {
  if (QTextEdit* e = Rich(this)) e->copy();
}
void CRichEditCtrl::Paste() {
  if (QTextEdit* e = Rich(this)) e->paste();
}
void CRichEditCtrl::Clear() {
  // Removes the selection without touching the clipboard, and does nothing when no text is
  // selected.
  if (QTextEdit* e = Rich(this)) e->textCursor().removeSelectedText();
}

}  // namespace platform::ui
