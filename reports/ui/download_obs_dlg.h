#pragma once
// CDownloadObsDlg: the modeless "Download Observations" window (template 402). The user types
// or picks an object name and its source; the query runs on the main dialog's engine and its
// answer is shown in the observation text form.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "reports/recent_object_names.h"

class CExistingObservations;
class CExistingObservationsDlg;

class CDownloadObsDlg : public CMyDialog {
 public:
  static constexpr int kNameCombo = 1361;
  static constexpr int kFromNeocp = 1450;
  static constexpr int kFromDatabase = 1451;
  static constexpr int kConfirmedPageLink = 1323;
  static constexpr int kOkButton = 1002;
  static constexpr int kCancelButton = 1041;
  static constexpr int kEngineTimer = 40;
  static constexpr std::int32_t kSourceNeocp = 0;
  static constexpr std::int32_t kSourceDatabase = 1;

  // What the window asks of the main window.
  struct Links {
    // The main dialog's query engine; null while it has none.
    std::function<CExistingObservations*()> engine;
    // The text form, opened and shown.
    std::function<CExistingObservationsDlg*()> textForm;
  };

  CDownloadObsDlg(Links links, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnTimer(int id) override;

  const RecentObjectNames& RecentNames() const { return names_; }
  std::int32_t Source() const { return source_; }
  const std::string& ObjectName() const { return objectName_; }

 private:
  void RefillNames();
  void SetSource(std::int32_t source);
  void OnNamePicked();
  void OnQueryDone(const platform::Message& message);
  void OnConfirmedObjectsPage();
  void ShowLink();
  void ShowOkButton(bool busy);

  Links links_;
  RecentObjectNames names_;
  std::string objectName_;
  std::int32_t source_ = kSourceNeocp;
};
