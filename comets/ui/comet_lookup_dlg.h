#pragma once
// CCometLookupDlg: "Comet Lookup" (template 892), a comet name with the history of the last 20,
// whose observations "Download" asks the results window for.

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"

class CCometObjectDlg;

class CCometLookupDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr int kTemplate = 892;
  static constexpr int kName = 1831;
  static constexpr int kDownload = 1975;

  // The main window's results window, opened when there is none; null when it cannot be.
  using Results = std::function<CCometObjectDlg*()>;
  CCometLookupDlg(platform::ui::CWnd* parent, Results results);

  bool OnInitDialog() override;
  void OnDownload();
  // The results window has the answer: "Download" comes back.
  void DownloadEnded();
  const std::vector<std::string>& History() const { return history_; }

 private:
  void FillCombo();

  Results results_;
  std::vector<std::string> history_;
};
