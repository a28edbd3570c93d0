/*
 * Gives two list control classes the same colours, row selection and key handling by forwarding
 * their overrides to ListCtrlBehaviour, then to the base class for keys. Free functions store a
 * list's column widths in a small file per list name and read them back. Two more connect Qt's
 * context-menu signal to the list's own handler and turn the reported screen position into a row
 * index.
 */
#include "foundation/ui/my_list_ctrl.h"

#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/ui/frame_widget.h"

using platform::ui::CListCtrl;
using platform::ui::COLORREF;
using platform::ui::CWnd;
using platform::ui::Point;

namespace {

constexpr std::int32_t kColumnWidthsVersion = 0x1ffff;
constexpr int kMaxSavedColumns = 999;
constexpr int kKeyA = 0x41;

std::string ColumnWidthsFolder() {
  return DataFolderFile("/prefs_list_ctrl");
}

// An empty result stands for no data folder or a name that is not a plain file name; saving and
// loading both return false on it.
std::string ColumnWidthsPath(std::string_view name) {
  std::string folder = ColumnWidthsFolder();
  if (folder.empty() || !IsPlainFileName(name)) return {};
  return folder + "/list_" + std::string(name) + ".dat";
}

}  // namespace

COLORREF ListCtrlBehaviour::CellTextColor(const CListCtrl& list) const {
  return useControlColours_ ? list.GetTextColor() : textColor_;
}

COLORREF ListCtrlBehaviour::CellBkColor(const CListCtrl& list) const {
  return useControlColours_ ? list.GetBkColor() : bkColor_;
}

// Clears the flag as well, since the two cell colour getters ignore these values while it is set.
void ListCtrlBehaviour::UseColours(COLORREF text, COLORREF background) {
  useControlColours_ = false;
  textColor_ = text;
  bkColor_ = background;
}

void ListCtrlBehaviour::SetOwnFont(int height) {
  ownFont_ = true;
  ownFontHeight_ = height;
}

void ListCtrlBehaviour::SelectRow(CListCtrl& list, int row) {
  const int count = list.GetItemCount();
  if (row < 0 || row >= count) return;
  for (int i = 0; i < count; ++i) list.SetItemState(i, 0, platform::ui::LVIS_SELECTED);
  list.SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  // Scrolling to the end first makes the next calls scroll upwards, so the row lands near the top
  // with up to four rows above it. For row 50 of 200, the view goes to 199, then up to 50, 49 and
  // on to 46.
  list.EnsureVisible(count - 1);
  for (int above = 0; above <= 4; ++above) list.EnsureVisible(row - above);
}

void ListCtrlBehaviour::KeyDown(CListCtrl& list, int key) {
  if (key != kKeyA || !platform::ui::IsControlKeyDown()) return;
  const int count = list.GetItemCount();
  for (int i = 0; i < count; ++i)
    list.SetItemState(i, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
}

void ListCtrlBehaviour::KeyUp(CListCtrl& list, int key, unsigned flags) {
  if (key != platform::ui::VK_DELETE || (flags & platform::ui::KF_ALTDOWN)) return;
  // Posted rather than sent, so the parent acts after this key-up has been handled. The list's
  // handle travels along to tell the parent which list it came from.
  if (platform::ui::CWnd* parent = list.GetParent())
    parent->PostMessage(MSG_LIST_DELETE_KEY, 0,
                        static_cast<platform::LPARAM>(list.GetSafeHwnd().value));
}

COLORREF CMyListCtrlMFC::OnGetCellTextColor(int, int) {
  return behaviour_.CellTextColor(*this);
}
COLORREF CMyListCtrlMFC::OnGetCellBkColor(int, int) {
  return behaviour_.CellBkColor(*this);
}
void CMyListCtrlMFC::SelectRow(int row) {
  ListCtrlBehaviour::SelectRow(*this, row);
}
void CMyListCtrlMFC::OnKeyDown(int key, int repeat, unsigned flags) {
  ListCtrlBehaviour::KeyDown(*this, key);
  CMFCListCtrl::OnKeyDown(key, repeat, flags);
}
void CMyListCtrlMFC::OnKeyUp(int key, int repeat, unsigned flags) {
  ListCtrlBehaviour::KeyUp(*this, key, flags);
  CMFCListCtrl::OnKeyUp(key, repeat, flags);
}

COLORREF CMyListCtrlReg::OnGetCellTextColor(int, int) {
  return behaviour_.CellTextColor(*this);
}
COLORREF CMyListCtrlReg::OnGetCellBkColor(int, int) {
  return behaviour_.CellBkColor(*this);
}
void CMyListCtrlReg::SelectRow(int row) {
  ListCtrlBehaviour::SelectRow(*this, row);
}
void CMyListCtrlReg::OnKeyDown(int key, int repeat, unsigned flags) {
  ListCtrlBehaviour::KeyDown(*this, key);
  CMFCListCtrl::OnKeyDown(key, repeat, flags);
}
void CMyListCtrlReg::OnKeyUp(int key, int repeat, unsigned flags) {
  ListCtrlBehaviour::KeyUp(*this, key, flags);
  CMFCListCtrl::OnKeyUp(key, repeat, flags);
}

// Null when the window is null or is neither of the two list classes.
ListCtrlBehaviour* ListBehaviourOf(platform::ui::CWnd* window) {
  if (auto* mfc = dynamic_cast<CMyListCtrlMFC*>(window)) return &mfc->Behaviour();
  if (auto* reg = dynamic_cast<CMyListCtrlReg*>(window)) return &reg->Behaviour();
  return nullptr;
}

// The file holds the version, the column count and one 32-bit width per column: 20 bytes for three
// columns. A list with no columns, or more than 999, is not saved.
bool SaveListColumnWidths(const CListCtrl& list, std::string_view name) {
  const int columns = list.GetColumnCount();
  if (columns < 1 || columns > kMaxSavedColumns) return false;
  std::string path = ColumnWidthsPath(name);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(ColumnWidthsFolder(), ec);
  ByteWriter out;
  out.Int32(kColumnWidthsVersion);
  out.Int32(columns);
  for (int c = 0; c < columns; ++c) out.Int32(list.GetColumnWidth(c));
  return WriteFileAtomic(path, out.bytes());
}

bool LoadListColumnWidths(CListCtrl& list, std::string_view name) {
  std::string path = ColumnWidthsPath(name);
  if (path.empty()) return false;
  // The limit is the size of the largest file that saving can produce, 8 + 4 * 999 = 4004 bytes.
  auto bytes = ReadWholeFile(path, 8 + 4 * kMaxSavedColumns);
  if (!bytes) return false;
  ByteReader in(*bytes);
  auto version = in.Int32();
  auto count = in.Int32();
  // A missing version or count fails here too. The count must equal the list's present columns, so
  // widths saved for another layout are refused. Checking the remaining bytes before the loop lets
  // it dereference each read and means no width is set from a file that is too short.
  if (version != kColumnWidthsVersion || !count || *count != list.GetColumnCount() || *count < 1 ||
      *count > kMaxSavedColumns || in.remaining() < 4u * *count)
    return false;
  for (int c = 0; c < *count; ++c) list.SetColumnWidth(c, *in.Int32());
  return true;
}

void RouteContextMenuRequests(CWnd& list) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  if (!tree) return;
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The tree is the connection's context, so the connection ends with it; list is held by
  // reference and must live as long. Each call adds a connection, so a second call for the same
  // list would run its handler twice per request.
  QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                   [&list, tree](const QPoint& at) {
                     // For a scroll area, Qt reports this position relative to the viewport, not
                     // the whole widget.
                     const QPoint global = tree->viewport()->mapToGlobal(at);
                     list.OnContextMenu(&list, Point{global.x(), global.y()});
                   });
}

int ContextMenuRowAt(const CWnd& list, Point screen, Point& point) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  if (!tree) return -1;
  point = screen;
  // A position of (-1, -1) marks a request from the keyboard. The menu then opens at the current
  // row, a tenth of its width in: for a row starting at 0 and 300 wide, x is 30 in the viewport.
  if (screen.x == -1 && screen.y == -1) {
    QTreeWidgetItem* current = tree->currentItem();
    if (!current) return -1;
    const QRect r = tree->visualItemRect(current);
    const QPoint at =
        tree->viewport()->mapToGlobal(QPoint(r.left() + r.width() / 10, r.center().y()));
    point = Point{at.x(), at.y()};
    return tree->indexOfTopLevelItem(current);
  }
  const QPoint local = tree->viewport()->mapFromGlobal(QPoint(screen.x, screen.y));
  // The header lies outside the viewport, so a click there gives -1, as does one on the empty
  // space below the rows.
  if (!tree->viewport()->rect().contains(local)) return -1;
  QTreeWidgetItem* item = tree->itemAt(local);
  return item ? tree->indexOfTopLevelItem(item) : -1;
}
