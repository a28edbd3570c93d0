#pragma once
// Typed controls of the window layer. A dialog creates one from every control of its template;
// a window class may bind its own member of a derived class in its place (BindControl).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

namespace platform::ui {

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CStatic : public CWnd {};

class CButton : public CWnd {
 public:
  void SetCheck(int state);
  int GetCheck() const;
};

class CEdit : public CWnd {
 public:
  void SetSel(int start, int end);
  void ReplaceSel(std::string_view text);
  void SetReadOnly(bool readOnly);
  void LimitText(int maxChars);
  int GetLineCount() const;
  // The grey hint an empty single-line edit shows.
  void SetCueBanner(std::string_view text);
  std::string GetCueBanner() const;
};

class CComboBox : public CWnd {
 public:
  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::string GetLBText(int index) const;
  int FindStringExact(std::string_view text) const;
  void SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;
};

class CListBox : public CWnd {
 public:
  int AddString(std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::string GetText(int index) const;
};

class CProgressCtrl : public CWnd {
 public:
  void SetRange32(int low, int high);
  void GetRange(int& low, int& high) const;
  int SetPos(int position);
  int GetPos() const;
};

class CSliderCtrl : public CWnd {
 public:
  void SetRange(int low, int high);
  void SetPos(int position);
  int GetPos() const;
  int GetRangeMin() const;
  int GetRangeMax() const;
};

constexpr unsigned LVIS_SELECTED = 0x0002;
constexpr unsigned LVIS_FOCUSED = 0x0001;
constexpr int LVNI_SELECTED = 0x0002;

// Report-view list control, with the cell-colour and sort hooks of an extended list.
class CListCtrl : public CWnd {
 public:
  // A column is never narrower than its heading; a width of 0 keeps it hidden. A shown column
  // widens to any cell it would cut off.
  int InsertColumn(int column, std::string_view heading, int width);
  // Each shown column as wide as its heading and its widest cell, so that nothing is cut off.
  void FitColumnsToContent();
  int GetColumnCount() const;
  void SetColumnHeading(int column, std::string_view heading);
  std::string GetColumnHeading(int column) const;
  // The rows go with the columns.
  void DeleteAllColumns();
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  int InsertItem(int index, std::string_view text);
  bool SetItemText(int row, int column, std::string_view text);
  std::string GetItemText(int row, int column) const;
  // Shown whole when the pointer rests on the cell.
  bool SetItemToolTip(int row, int column, std::string_view text);
  std::string GetItemToolTip(int row, int column) const;
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const;
  bool SetItemData(int row, std::intptr_t data);
  std::intptr_t GetItemData(int row) const;
  bool SetItemState(int row, unsigned state, unsigned mask);
  unsigned GetItemState(int row, unsigned mask) const;
  int GetSelectedCount() const;
  int GetNextItem(int start, int flags) const;
  // Scrolls so that the row is fully visible, moving the view as little as possible.
  bool EnsureVisible(int row);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  void SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  // Font of the cells by character-cell height in pixels; 0 keeps the current font.
  void SetFontHeight(int height);
  int GetFontHeight() const;
  void RedrawItems();

  virtual COLORREF OnGetCellTextColor(int row, int column);
  virtual COLORREF OnGetCellBkColor(int row, int column);
  // Cells drawn in the bold variant of the list's font.
  virtual bool OnGetCellBold(int row, int column);
  virtual int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column);
  // Keeps the selected rows selected and marks the column in the header.
  virtual void Sort(int column, bool ascending);
  // A click sorts ascending; a further click on the sorted column reverses it.
  void OnHeaderClicked(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

 private:
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  COLORREF bkColor_ = 0xFFFFFF;
  COLORREF textColor_ = 0x000000;
};

class CMFCListCtrl : public CListCtrl {};

constexpr unsigned CFM_BOLD = 0x00000001;
constexpr unsigned CFM_ITALIC = 0x00000002;
constexpr unsigned CFM_SIZE = 0x80000000;
constexpr unsigned CFM_COLOR = 0x40000000;
constexpr unsigned CFM_FACE = 0x20000000;
constexpr unsigned CFM_BACKCOLOR = 0x04000000;
constexpr unsigned CFE_BOLD = 0x0001;
constexpr unsigned CFE_ITALIC = 0x0002;
constexpr unsigned CFE_AUTOCOLOR = 0x40000000;

struct CharFormat {
  unsigned mask = 0;
  unsigned effects = 0;
  int heightTwips = 0;
  COLORREF textColor = 0;
  COLORREF backColor = 0xFFFFFF;
  std::string face;
};

class CRichEditCtrl : public CWnd {
 public:
  CharFormat GetDefaultCharFormat() const;
  void SetDefaultCharFormat(const CharFormat& format);
  void SetSelectionCharFormat(const CharFormat& format);
  void SetBackgroundColor(COLORREF color);
  COLORREF GetBackgroundColor() const;
  // -1, -1 puts the caret at the end.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(std::string_view text, bool canUndo = false);
  int GetTextLength() const;
  void ScrollToBottom();
  void LimitText(int maxChars);
  void HideScrollBars();
  // Off: long lines scroll sideways instead of wrapping at the control's width.
  void SetWordWrap(bool wrap);
  // The system's fixed-pitch font at the current size, for text laid out in columns.
  void SetFixedPitchFont();
  bool IsMultiLine() const;
  bool CanUndo() const;
  bool CanRedo() const;
  bool CanPaste() const;
  void Undo();
  void Redo();
  void Cut();
  void Copy();
  void Paste();
  void Clear();
};

// Tab strip along the top of its rectangle; the rest is the display area of the pages, which
// are child windows of the control. A change of tab by the user sends TCN_SELCHANGE.
class CTabCtrl : public CWnd {
 public:
  int InsertItem(int index, std::string_view label);
  int GetItemCount() const;
  std::string GetItemText(int index) const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetCurFocus() const;
  // In the control's client coordinates.
  Rect GetItemRect(int index) const;
};

// Builds the control of a template entry inside a window's client area.
std::unique_ptr<CWnd> CreateControl(const ControlTemplate& control, CWnd* parent);
const char* ClassNameOf(ControlKind kind);

}  // namespace platform::ui
