#pragma once
// CCometObjectDlg: "Comet Results" (template 890), one page of the observations COBS holds for
// a comet, newest first, and every field of the selected one. The download runs on a thread of
// its own that only posts 32818 back.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "comets/cobs_observations.h"
#include "comets/ui/my_list_ctrl_comet_object.h"
#include "foundation/ui/resizing_dialog.h"

class CCometObjectDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr int kTemplate = 890;
  static constexpr int kPrevious = 1049;
  static constexpr int kNext = 1054;
  static constexpr int kStatus = 1559;
  static constexpr int kResults = 1145;
  static constexpr int kDetails = 1544;
  static constexpr unsigned kResultsReady = 32818;

  struct Links {
    std::string service;  // scheme and host of the comet-observation database
    HttpGetLimits limits;
    bool interactive = true;
    std::function<void()> downloadEnded;  // the lookup window's button comes back
  };

  CCometObjectDlg(platform::ui::CWnd* parent, Links links);
  ~CCometObjectDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void RequestObject(const std::string& designation, int page);
  void SetRequest(const std::string& designation, int page);
  bool Busy() const { return busy_; }
  const std::vector<CometObsEntry>& Observations() const { return entries_; }
  const CobsPageInfo& Page() const { return info_; }
  CMyListCtrlCometObject& Results() { return results_; }
  CMyListCtrlMFC& Details() { return details_; }

 private:
  void OnObservationsDownloaded();
  bool ReadResult();
  void AddObservationRow(const CometObsEntry& entry);
  void ShowObservationDetails();
  void JoinWorker();

  Links links_;
  std::string designation_;
  int requestedPage_ = 1;
  std::atomic<bool> busy_ = false;
  std::atomic<bool> succeeded_ = false;
  CobsPageInfo info_;
  std::vector<CometObsEntry> entries_;
  std::thread worker_;
  CMyListCtrlCometObject results_;
  CMyListCtrlMFC details_;
};
