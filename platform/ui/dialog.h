#pragma once
// CDialog: a window built from a dialog template, modeless (Create) or modal (DoModal).

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

class QEventLoop;

namespace platform::ui {

class CDialog : public CWnd {
 public:
  CDialog(int templateId, CWnd* parent);
  ~CDialog() override;

  virtual bool Create(int templateId, CWnd* parent);
  virtual int DoModal();
  // Builds, initialises and shows the window as DoModal does, without running its loop. False
  // when no window is left to run; result then holds what DoModal returns.
  bool StartModal(int& result);
  void EndDialog(int result);
  bool IsModal() const { return modalLoop_ != nullptr; }
  int GetTemplateId() const { return templateId_; }
  CWnd* GetParentWindow() const { return parentWindow_; }

  virtual bool OnInitDialog();
  // Binds the window class's control members to the template's controls.
  virtual void DoDataExchange() {}
  virtual void OnOK();
  virtual void OnCancel();
  // What EndDialog does to a modeless window: hides it.
  virtual void EndModeless();

  bool OnCommand(int id, int code) override;
  void OnClose() override;
  // Enter clicks the focused push button or the default button (IDOK without one); Escape is
  // IDCANCEL.
  bool PreTranslateMessage(platform::Message& message) override;

  void SetDlgItemText(int id, std::string_view text);
  std::string GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, int value, bool isSigned = true);
  int GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int id);
  int GetCheckedRadioButton(int first, int last) const;
  // A control member of the window class takes over the template's control with this id.
  void BindControl(int id, CWnd& control);

  template <class T>
  T* Item(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }

 private:
  bool BuildWindow(int templateId, CWnd* parent, bool modal);

  int templateId_;
  CWnd* parentWindow_;
  QEventLoop* modalLoop_ = nullptr;
  int modalResult_ = 0;
  int defaultButtonId_ = IDOK;
};

}  // namespace platform::ui
