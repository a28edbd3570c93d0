#pragma once
// CExpressModeDlg: the "Express Mode" window (template 347). It runs the preparation steps one
// after another on the image set, reloading each step's output folder, and hands the set to
// the automatic run's tracker at the end.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/ui/my_dialog.h"
#include "improc/express_mode_port.h"
#include "review/express_mode_settings.h"

class CSkyloomDlg;

// The step that finishes the chain.
constexpr int kExpressFinishStep = 13;

class CExpressModeDlg : public CMyDialog, public ExpressModePort {
 public:
  CExpressModeDlg(CSkyloomDlg& main, platform::ui::CWnd* parent);
  ~CExpressModeDlg() override;

  // Starts step (0..12) on the step thread, or finishes the chain (13).
  void RunStep(int step);
  // The three files, then the EXPR_PERFORM_* keys during an automatic run.
  void LoadSettings();
  void SaveSettings();
  ExpressModeSettings& Settings() { return settings_; }
  // -1 while idle, 0..12 during the chain, 13 once finished.
  int CurrentStep() const { return step_.load(); }
  bool StepThreadBusy() const { return stepBusy_.load(); }
  void SetLogImageCount(bool on) { logImageCount_ = on; }
  const std::string& StartingFolder() const { return startingFolder_; }

  // Where the chain's end goes in an automatic run; empty: the main window's message 32801.
  std::function<void(platform::WPARAM stage, platform::LPARAM result)> postToAutoRun;

  // ExpressModePort
  platform::WindowHandle Handle() const override { return GetSafeHwnd(); }
  bool ChainInStep() const override;
  bool AbortRequested() const override { return abortRequested_.load(); }

  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;

 private:
  void ShowSwitches();
  void OnSwitch(bool ExpressModeSettings::*flag);
  void OnOpenSettings(int buttonId);
  void OnStart();
  void StartStepThread();
  // A step thread, a run, a plate solve or an add that will report back.
  bool OperationRunning() const;
  void FinishChain();
  // Why the automatic run's tracker cannot use the images the chain left; nothing when it can
  // or when no tracker follows.
  std::optional<std::string> TrackerShortfall() const;
  // The steps' thread (express_mode_steps.cpp).
  void HandlePlateSolve();
  void HandleStepEvalImages();
  void CheckTolerance();
  // Sends the operation's start text and has the main thread start its run.
  void StartOperation(int operation, platform::LPARAM parameter = 0);
  void Next() { postNext_ = true; }
  void Skip(std::string_view text);
  // Back to idle on the main thread; with runCompletes an automatic run gets stage 10.
  void StopChain(bool runCompletes = false);
  // Window messages of the chain.
  void OnStepMessage(platform::Message& message);
  // The step thread's requests; nothing for any other message.
  std::optional<platform::LRESULT> OnChainMessage(platform::Message& message);
  void OnImagesLoaded();
  // Deletes the folder of the step before when the clean-up may; logs what it did.
  void CleanUpPreviousFolder();
  void Abort();
  bool StartPlateSolve();
  // The chain's plate solve ended: an automatic run stops at a failed one with its reason.
  bool StopsAfterPlateSolve();
  // Empty once the operation's run started; else why it cannot run.
  std::string StartRun(int operation, platform::LPARAM parameter);
  // Back to idle with the reason in the log; a command-line run ends with exit code 1.
  void FailChain(std::string_view reason);
  // The run of the step's operation ended without its output.
  void FailOperation();
  void ReturnToIdle();
  void Send(std::string_view text, int level = 0) const;
  void PostToAutoRun(platform::WPARAM stage) const;
  void ResetAndClear() const;
  std::string FirstImageFolder() const;
  bool AutoRunActive() const;
  int CommandLineMode() const;

  CSkyloomDlg& main_;
  ExpressModeSettings settings_;
  ExpressModeSettings stepSettings_;  // the step thread's copy
  std::atomic<int> step_{-1};
  std::atomic<bool> stepBusy_{false};
  std::atomic<bool> abortRequested_{false};
  bool evaluationStarted_ = false;
  bool logImageCount_ = false;
  bool postNext_ = false;           // the step thread's end posts 32812 (0, 0)
  int operation_ = -1;              // the operation whose run was started last
  bool plateSolveStarted_ = false;  // its end is the next report of the step
  std::string startingFolder_;
  std::string previousFolder_;
  std::thread stepThread_;
};
