#pragma once
// CObsCodesDlg: the modeless "Observatory Codes" window (template 517). It keeps the path of the
// local list, verifies it, downloads the list on a worker thread and copies it for Find_Orb.

#include <memory>
#include <string>
#include <thread>

#include "foundation/ui/my_dialog.h"

class CObsCodesDlg : public CMyDialog {
 public:
  static constexpr unsigned kStatusText = 32793;        // lParam 1: the text as it is
  static constexpr unsigned kDownloadFinished = 32820;  // text: the failure, if any

  // server: the Minor Planet Center's scheme and host; findOrbExe: the executable whose folder
  // takes the copy, empty when Find_Orb is not set up.
  CObsCodesDlg(platform::ui::CWnd* parent, std::string server, std::string findOrbExe);
  ~CObsCodesDlg() override;

  bool IsDownloading() const;

  bool OnInitDialog() override;
  void OnOK() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

 private:
  struct Job;
  void OnBrowse();
  void OnVerify();
  void OnDownload();
  void OnCopy();
  std::string FieldPath() const;

  std::string server_, findOrbExe_;
  std::shared_ptr<Job> job_;
  std::thread worker_;
};

// The Find_Orb executable of the settings that the copy goes beside; empty when not set up.
std::string ObsCodesFindOrbExecutable();

// Opens the window, replacing an open one, with the server of the settings.
CObsCodesDlg* OpenObsCodes(std::unique_ptr<CObsCodesDlg>& slot, platform::ui::CWnd* parent,
                           std::string findOrbExe);

// The window modal over parent (a modal window of its own cannot reach a modeless one); the
// window's result.
int RunObsCodesModal(platform::ui::CWnd* parent);
