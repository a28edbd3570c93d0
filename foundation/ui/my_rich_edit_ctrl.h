#pragma once
// CMyRichEditCtrl: the log and text panes. Courier New, no length limit, hidden scroll bars,
// a clipboard context menu (menu 565) and appending of stamped, plain and coloured text.
// The free functions below work on any rich-edit control.

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace platform::ui {
class CMenu;
}

class CMyRichEditCtrl : public platform::ui::CRichEditCtrl {
 public:
  using COLORREF = platform::ui::COLORREF;
  using Clock = std::function<std::time_t()>;

  CMyRichEditCtrl();
  ~CMyRichEditCtrl() override;

  // Read at subclassing.
  void SetApplyFace(bool apply) { applyFace_ = apply; }
  void SetApplySize(bool apply) { applySize_ = apply; }
  void SetPointSize(int twips) { pointSizeTwips_ = twips; }
  void SetFaceName(std::string_view face);
  // The clock of the log timestamps; the system clock unless replaced.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The colour scheme whose background coloured text gets by default; set by the appearance.
  void SetColorScheme(int scheme) { colorScheme_ = scheme; }

  void PreSubclassWindow() override;
  void AppendLogLine(std::string_view text, bool withTimestamp);
  void AppendNewLine();
  void AppendColoredText(std::string_view text, bool whiteText, COLORREF background,
                         bool useBackground, unsigned effects);

  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The loaded context menu (its first popup is shown), null before subclassing.
  platform::ui::CMenu* GetContextMenu() const { return contextMenu_.get(); }

 private:
  void AppendAtEnd(std::string_view text);
  void UpdateContextMenuItems();
  void AddClipboardCommands();

  bool defaultsCaptured_ = false;
  COLORREF defaultTextColor_ = 0;
  COLORREF defaultBkColor_ = 0;
  int pointSizeTwips_ = 200;
  std::string faceName_ = "Courier New";
  bool applyFace_ = true;
  bool applySize_ = false;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
  Clock clock_;
  int colorScheme_ = 0;
};

// "[2024/03/05 07:08:09]: " for the local time of t.
std::string FormatLogTimestamp(std::time_t t);

// Appends at the end, without newline or scrolling.
void AppendRichEditText(platform::ui::CWnd* window, std::string_view text);
// Appends the text and "\r\n", then scrolls to the bottom.
void AppendRichEditLine(platform::ui::CWnd* window, std::string_view text);
void SetRichEditFontConsolas(platform::ui::CWnd* window);
void SetRichEditFontSize(platform::ui::CWnd* window, int twips);
