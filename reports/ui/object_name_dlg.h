#pragma once
// CObjectNameDlg: the modal "Object Name" window (template 645) that asks for the name under
// which observations are stored.

#include <string>

#include "foundation/ui/my_dialog.h"

class CObjectNameDlg : public CMyDialog {
 public:
  explicit CObjectNameDlg(platform::ui::CWnd* parent);

  // Set by the caller before the window opens; holds the name after OK.
  std::string name;

  bool OnInitDialog() override;
  void OnOK() override;
};
