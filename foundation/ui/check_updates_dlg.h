#pragma once
// CCheckUpdatesDlg: the modeless "Check for Updates" window (template 735). On opening it
// fetches the version file on a worker thread and logs whether a newer version exists.

#include <memory>
#include <string>
#include <thread>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CCheckUpdatesDlg : public CResizingDialog {
 public:
  static constexpr unsigned kVersionFileArrived = 32792;
  static constexpr unsigned kLogLine = 32793;  // lParam 0 stamped, 1 as it is

  // serviceUrl is the update service's scheme and host; webSite is shown and named.
  CCheckUpdatesDlg(platform::ui::CWnd* parent, std::string serviceUrl, std::string path,
                   std::string webSite);
  ~CCheckUpdatesDlg() override;

  bool IsBusy() const;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

 private:
  struct Job;
  void StartFetch();
  void EvaluateVersionFile();

  CMyRichEditCtrl log_;
  std::string serviceUrl_, path_, webSite_;
  std::shared_ptr<Job> job_;
  std::thread worker_;
};

// The main menu's "Check for Updates...": replaces any open instance, with the hosts from the
// settings.
CCheckUpdatesDlg* OpenCheckUpdates(std::unique_ptr<CCheckUpdatesDlg>& slot,
                                   platform::ui::CWnd* parent);
