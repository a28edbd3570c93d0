#pragma once
// CGenStatsDlg: the "Generate Discovery Statistics" window (template 345). "Download..." keeps
// the existing observations of each object of a list under stats_gen/ of the data folder;
// "Process..." runs the modified orbit program on each observation file of a folder and writes
// generated_statistics.csv. Its two paths are kept in conf_stats_gen.dat.

#include <functional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "legacy/discovery_stats.h"

class CExistingObservations;

class CGenStatsDlg : public CMyDialog {
 public:
  static constexpr int kListPath = 1324;
  static constexpr int kBrowseList = 1133;
  static constexpr int kFolder = 1180;
  static constexpr int kBrowseFolder = 1135;
  static constexpr int kDownload = 1049;
  static constexpr int kProcess = 1022;

  struct Links {
    // The main dialog's existing-observations engine; null without one.
    std::function<CExistingObservations*()> engine;
    // The main window's progress window: 0 open, 1 lower and 2 upper bound, 4 position,
    // 5 close; its caption; whether the user cancelled it.
    std::function<void(int command, int value)> progress;
    std::function<void(const std::string& caption)> progressCaption;
    std::function<bool()> cancelled;
  };

  CGenStatsDlg(platform::ui::CWnd* parent, Links links);
  bool OnInitDialog() override;

  const DiscoveryStatsGenerator& Generator() const { return generator_; }

 private:
  void SaveSettings();
  void Download();
  void OnObjectDownloaded(bool ok);
  void Process();
  void Progress(int command, int value) const;

  Links links_;
  DiscoveryStatsGenerator generator_;
};
