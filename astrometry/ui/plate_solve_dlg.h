#pragma once
// CPlateSolveDlg: the modeless "Plate Solve Images" window (template 187). It edits its own copy
// of the plate-solve settings, starts and aborts runs, and removes plate solutions from the
// image files on a thread of its own.

#include <atomic>
#include <functional>
#include <thread>

#include "astrometry/plate_solve_settings.h"
#include "astrometry/ui/plate_solve_password_prompt.h"
#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;
struct PlateSolveState;

// What the window reaches of the main window's other windows.
struct PlateSolveWindowLinks {
  std::function<void()> clearLog;          // empties the progress window, when there is one
  std::function<void()> refreshImageList;  // the image manager's entries from their headers
};

class CPlateSolveDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionPlateSolve = 0x2000a;

  CPlateSolveDlg(CSkyloomDlg* main, PlateSolveWindowLinks links);
  ~CPlateSolveDlg() override;

  const PlateSolveSettings& Settings() const { return settings_; }
  bool PerObservatory() const { return perObservatory_; }
  bool RemovingWcs() const { return removingWcs_; }

  bool WriteSettingsFile(bool perObservatory);
  // Replaces the question for the service password.
  void SetPasswordPrompt(PlateSolvePasswordPrompt prompt) { askPassword_ = std::move(prompt); }
  // The end of a run: Start again and the controls enabled.
  void OnRunFinished();

  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  void ShowSettings();
  void UpdateSearchControls(bool enabled);
  void EnableAll(bool enabled);
  void ReadControls();
  bool ValidateAndSave();
  void OnDefaults();
  void OnUniqueToObservatory();
  void OnStartAbort();
  bool EnsureServicePassword(PlateSolveState& state);
  void OnRemoveWcs();
  void OnRemovalDone();
  void ToggleFlag(bool& flag);
  bool HasImages() const;
  void Log(const char* text) const;

  CSkyloomDlg* main_;
  PlateSolveWindowLinks links_;
  PlateSolveSettings settings_;
  PlateSolvePasswordPrompt askPassword_ = AskPlateSolvePassword;
  bool perObservatory_ = false;
  std::atomic<bool> removingWcs_{false};
  std::thread removalThread_;
};
