#pragma once
// CAddRepoDlg: the "New Repository" question (template 452): a name and its folder, which
// follows the name as it is typed.

#include <string>

#include "foundation/ui/my_dialog.h"

class CAddRepoDlg : public CMyDialog {
 public:
  explicit CAddRepoDlg(platform::ui::CWnd* parent);

  void OnOK() override;
  const std::string& Name() const { return name_; }
  const std::string& Directory() const { return directory_; }

 private:
  void OnNameChanged();

  std::string name_;
  std::string directory_;
};
