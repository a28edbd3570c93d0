#pragma once
// CStatCollectorDlg: the "Stat Collector" window (template 433). "Start" would drive the other
// astrometry program's windows, which exist on Windows only: here it stops where that
// program's main window is not found. "Load" compares the program's log with the program's own
// measurements and the catalog, into two files of the data folder.

#include <functional>
#include <optional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "legacy/stat_collector.h"

class CStatCollectorDlg : public CMyDialog {
 public:
  struct Links {
    // The stars and plate solution of the first frame and the measurement at a position;
    // the message that says what is missing otherwise.
    std::function<std::optional<std::string>(std::vector<CatalogStar>&, WCSSolution&, int& width,
                                             int& height)>
        reference;
    MeasureAt measure;
  };
  CStatCollectorDlg(platform::ui::CWnd* parent, Links links);
  bool OnInitDialog() override;

 private:
  void Start();
  void Load();

  StatCollectorSettings settings_;
  Links links_;
};
