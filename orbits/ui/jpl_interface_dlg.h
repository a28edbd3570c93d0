#pragma once
// CJPLInterfaceDlg: the modeless "JPL Horizons Interface" window (template 657, menu 659). It
// asks Horizons for an observer ephemeris of one target seen from the active observatory and
// hands the answer to the image set or the session planner; it also fetches the major-body
// list and lets the user pick one of several matching records.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "orbits/horizons_lists.h"
#include "orbits/jpl_interface_settings.h"
#include "reports/recent_object_names.h"

struct Observatory;
class CJPLSelectRecordDlg;

class CJPLInterfaceDlg : public CBaseDialog {
 public:
  static constexpr int kPlacementVersion = 0x20001;
  static constexpr int kTemplate = 657;
  static constexpr unsigned kLogText = 32793;  // lParam 1: appended unchanged
  static constexpr unsigned kResponseReady = 32792;
  static constexpr int kLookupCombo = 1787;
  static constexpr int kTargetCombo = 1804;
  static constexpr int kTleText = 1795;
  static constexpr int kLog = 1377;
  static constexpr int kCheckObject = 1843;
  static constexpr int kCmdMajorBody = 33552;
  static constexpr int kCmdAttachDataset = 33554;
  static constexpr int kCmdAttachPlanner = 33555;
  static constexpr int kCmdClose = 57602;

  // What the window reaches of the main window.
  struct Links {
    std::function<const Observatory*()> observatory;  // the active one, null for none
    // The mid-exposure times of the image set in order; nothing without an image manager.
    std::function<std::optional<std::vector<double>>()> imageTimes;
    std::function<void(const std::string& path)> attachToDataset;
    // The open planner's range ("YYYY-MM-DD HH:MM:SS" and minutes); nothing without a planner,
    // false for invalid inputs.
    std::function<std::optional<bool>(std::string& start, std::string& stop, int& step)>
        plannerRange;
    std::function<void(const std::string& path)> showInPlanner;  // opens one when needed
    std::function<void()> showMajorBodies;
    std::function<std::string()> server;  // null: the host of service_hosts.txt
  };

  CJPLInterfaceDlg(platform::ui::CWnd* parent, Links links);
  ~CJPLInterfaceDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

  void RunEphemerisQuery(int kind, const std::string& start, const std::string& stop,
                         int stepMinutes, bool repeat);
  void OnCheckObject();
  void OnAttachDataset();
  void OnAttachPlanner();
  void OnMajorBodyLookup();
  // The major-body list's choice: the ID as a major-body target.
  void ApplyTargetId(int id);
  // The record list's choice: the record as a number, and the last query again.
  void ChooseRecord(const std::string& recordNumber);

  bool IsBusy() const;
  int QueryKind() const { return queryKind_; }
  const RecentObjectNames& RecentTargets() const { return recent_; }
  const std::vector<HorizonsRecord>& Records() const { return records_; }
  CJPLSelectRecordDlg* RecordSelection() const;

 private:
  struct Job;
  struct LastQuery {
    int kind = kQueryNone;
    std::string start, stop;
    int step = 0;
  };
  void Log(std::string_view text);
  void FillRecentTargets();
  void EnableForLookupType(int type);
  void SetLookupType(int type);
  void OnLookupTypeChosen();
  void OnRecentTargetChosen();
  // The command lines of the current target, nothing after logging why.
  std::optional<std::string> CommandLines();
  bool WriteRequest(const std::string& text);
  void StartQuery();
  void OnResponseReady();
  void AttachResponseToDataset();
  void CloseRecordSelection();

  Links links_;
  JplInterfaceSettings settings_;
  RecentObjectNames recent_;
  std::vector<HorizonsRecord> records_;
  std::unique_ptr<CJPLSelectRecordDlg> selectRecord_;
  CMyRichEditCtrl log_;
  CMyRichEditCtrl tle_;
  int queryKind_ = kQueryNone;
  LastQuery last_;
  std::shared_ptr<Job> job_;
  std::thread worker_;
};
