#pragma once
// CTrackAnalysisDlg: the "Track Analysis" window (template 534): the confidence training data,
// the track list statistics by child instances in mode 4, and the cross match of two trees.

#include <filesystem>
#include <functional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "tracker/cross_match.h"

class CTrackAnalysisDlg : public CMyDialog {
 public:
  struct Links {
    std::filesystem::path childProgram;  // the program that counts one track list (mode 4)
    int childTimeoutMs = 120000;
    std::function<void(const CrossMatchSettings&, CrossMatchCounters&)> crossMatch;
    std::function<void(const std::string&)> openFolder;
  };
  CTrackAnalysisDlg(platform::ui::CWnd* parent, Links links);

  bool OnInitDialog() override;
  const CrossMatchSettings& CrossMatch() const { return crossMatch_; }
  void SetChildProgram(std::filesystem::path program, int timeoutMs) {
    links_.childProgram = std::move(program);
    links_.childTimeoutMs = timeoutMs;
  }

 private:
  void RefreshCount();
  void GenerateStatistics();
  void PerformCrossMatch();
  void SaveFolder(const std::string& folder);

  Links links_;
  CrossMatchSettings crossMatch_;
};
