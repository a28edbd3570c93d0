#pragma once
// COpenCLChooserDlg: the modeless "GPU Acceleration" window (template 130): CPU-only or OpenCL
// processing, the device, the CPU threads, the kernels' memory model, and the device
// self-test, which runs on a worker thread and posts its lines back to the window.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CSkyloomDlg;

class COpenCLChooserDlg : public CBaseDialog {
 public:
  explicit COpenCLChooserDlg(CSkyloomDlg* main);
  ~COpenCLChooserDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnOK() override;

  // A stamped line in the log control and in "/log_opencl_test.txt".
  void Log(std::string_view text);
  void AppendLog(std::string_view text);
  void FillThreadList(int count);
  void FillDeviceList();
  // The note under the list while the chosen device is a processor.
  void ShowDeviceNote();
  void UpdateControls();
  void SaveSettings();
  // "Test Device": saves the settings, then starts the self-test unless one is running.
  void RunSelfTest();

  bool SelfTestRunning() const { return testThread_.joinable() && !testDone_; }
  // The verdict of the last finished self-test.
  std::optional<bool> LastSelfTestResult() const { return lastResult_; }
  // The largest frame stack the self-test may allocate (smaller sets for tests).
  void SetSelfTestFrameStackLimit(std::uint64_t bytes) { frameStackLimit_ = bytes; }

  bool CpuOnly() const { return cpuOnly_ != 0; }
  bool PrivateMemory() const { return privateMemory_ != 0; }
  bool PreprocessOnCpu() const { return preprocessOnCpu_ != 0; }
  std::int32_t ThreadCount() const { return threadCount_; }

 private:
  void OnEnableGpu();
  void OnThreadSelected();
  void OnSelfTestDone(bool passed);
  void JoinSelfTest();

  std::int32_t threadCount_ = 1;
  std::uint8_t deviceListFilled_ = 0;
  std::vector<bool> processorDevices_;  // by list entry
  std::uint8_t preprocessOnCpu_ = 0;
  std::uint8_t privateMemory_ = 1;
  std::uint8_t cpuOnly_ = 1;
  CSkyloomDlg* main_;
  CMyRichEditCtrl log_;
  std::uint64_t frameStackLimit_;
  std::thread testThread_;
  std::atomic<bool> stopTest_{false};
  bool testDone_ = true;
  std::optional<bool> lastResult_;
};

// The main menu's "&GPU Acceleration": replaces the window in slot with a new one, shown.
COpenCLChooserDlg* OpenOpenCLChooser(std::unique_ptr<COpenCLChooserDlg>& slot, CSkyloomDlg* main);
