#pragma once
// CSpecifyDirectoryDlg: a modal question for one folder path (template 448); the last
// accepted path is offered again next time.

#include <optional>
#include <string>

#include "foundation/ui/my_dialog.h"

class CSpecifyDirectoryDlg : public CMyDialog {
 public:
  explicit CSpecifyDirectoryDlg(platform::ui::CWnd* parent);

  // The accepted path, or nothing when cancelled.
  static std::optional<std::string> Ask(platform::ui::CWnd* parent);
  const std::string& GetPath() const { return path_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();

  std::string path_;
};
