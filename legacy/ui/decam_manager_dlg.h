#pragma once
// CDecamManagerDlg: the "DECam Manager (experimental)" window (template 246). Its settings go
// to decam_conf.dat before each operation; splitting, joining, alignment and the keyword copy
// run one at a time on the window's worker thread, the median CRPIX on the main thread.

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "legacy/decam_composite.h"
#include "legacy/decam_settings.h"

class CDecamManagerDlg : public CMyDialog {
 public:
  // log receives every progress line (from the worker thread too).
  CDecamManagerDlg(platform::ui::CWnd* parent, DecamLog log);
  ~CDecamManagerDlg() override;

  bool OnInitDialog() override;
  bool Busy() const { return busy_; }
  const DecamSettings& Settings() const { return settings_; }

 private:
  enum class Operation { kSplit, kComposite, kKeywords, kAlign };
  bool ValidateSettings();
  void StartOperation(Operation op);
  void ShowSettings();

  DecamSettings settings_;
  DecamLog log_;
  std::vector<DecamDetector> layout_;
  std::thread worker_;
  std::atomic<bool> busy_{false};
};
