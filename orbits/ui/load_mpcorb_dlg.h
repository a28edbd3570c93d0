#pragma once
// CLoadMPCORBDlg: the modeless "Known Object Database" window (template 161). It edits the
// known-object settings, starts the element downloads and the verifying reload of the
// database, and logs what they do. While it exists the downloads reach it through their link.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "orbits/element_update_hosts.h"
#include "orbits/known_object_settings.h"

class MPCORB;
class ElementsComet;

class CLoadMPCORBDlg : public CMyDialog, public DatabaseWindowPort {
 public:
  CLoadMPCORBDlg(platform::ui::CWnd* parent, MPCORB& database, ElementUpdates& updates);
  ~CLoadMPCORBDlg() override;

  const KnownObjectSettings& Settings() const { return settings_; }
  CMyRichEditCtrl& Log() { return log_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

  // DatabaseWindowPort
  void AppendLog(std::string_view text) override;
  void RecordDownload(ElementFile file, std::int64_t secondsSince1970) override;
  void EnableDatabaseButtons() override;

 private:
  void ShowSettings();
  void ShowDates();
  void EnableInstanceCount();
  // The custom element file of the edit, at most 4095 characters.
  void ReadPath();
  // Reads the edits into the record in order; false after the box of the first bad value.
  bool Validate();
  // Validates, disables the three buttons and saves; false when a value was refused.
  bool PrepareCommand();
  void OnDownloadAsteroids();
  void OnDownloadComets();
  void OnVerify();
  void OnLoadEnd(platform::LPARAM result);
  // The failed load's box: the files looked for and what to do.
  std::string LoadFailureText() const;
  void EnableButtons(bool enable);

  MPCORB& database_;
  ElementUpdates& updates_;
  KnownObjectSettings settings_{};
  bool verifying_ = false;
  CMyRichEditCtrl log_;
};

// The Settings menu's "&Known Objects" and message 32858: a new window in place of an open one.
CLoadMPCORBDlg* OpenKnownObjectDatabase(std::unique_ptr<CLoadMPCORBDlg>& slot,
                                        platform::ui::CWnd* parent, MPCORB& database,
                                        ElementUpdates& updates);
