#pragma once
// CApplyObjectDlg: the modal "Apply Object Data" window (template 618). The user finds the
// object by number or name in the element database, or leaves the orbit to the observations.

#include <optional>
#include <span>
#include <string>

#include "foundation/orbit_record.h"
#include "foundation/ui/my_list_ctrl.h"
#include "platform/ui/dialog.h"

class MPCORB;

class CApplyObjectDlg : public platform::ui::CDialog {
 public:
  static constexpr int kTemplate = 618;

  static constexpr unsigned kMsgDatabaseLoaded = 32774;

  // records: the element database, read while the window is open.
  CApplyObjectDlg(std::span<const OrbitRecord> records, platform::ui::CWnd* parent);
  // The known-object database in place of the records: it tells this window when a load ends,
  // and an empty one starts loading when the window opens.
  void SetDatabase(MPCORB* database) { database_ = database; }

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnOK() override;

  // 0 "Apply from selected object", 1 "Apply from observations" (the start).
  int applyMode = 1;
  std::optional<OrbitRecord> chosenObject;
  std::string designationText;
  std::string nameText;
  std::string numberText;

  CMyListCtrlReg& List() { return list_; }

 private:
  void RegisterCommands();
  void ReadEdits();
  void SearchByNumber();
  void SearchByName();
  void ShowMatches(std::span<const OrbitRecord* const> matches);
  void OnSelectionChanged();
  void ResetChoice();
  void ShowRadios();
  void ErrorBox(const char* text);

  std::span<const OrbitRecord> Records() const;

  std::span<const OrbitRecord> records_;
  MPCORB* database_ = nullptr;
  std::vector<const OrbitRecord*> shown_;
  CMyListCtrlReg list_;
};
