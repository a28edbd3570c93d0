#pragma once
// CVerifyTrackDlg: the "Verify Track" window (template 289). It shows the current track's
// texts, blinks stacks of consecutive parts of the set along the track in the image viewer
// (through the Blink Stacks window), steps through the navigator's tracks and measures the
// track into the observation list on a worker thread ("Add Observations").

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "foundation/ui/my_dialog.h"
#include "review/verify_track_settings.h"

class CSkyloomDlg;
class CImgViewerDlg;
class CImageManagerDlg;
class CTrackNavigatorDlg;
class CBlinkStacksDlg;
class CSnapshotViewerDlg;
class CObsListADESDlg;
struct TrackRecord;
struct FastTrackRecord;
struct ViewerInfoPanels;

constexpr int kVerifyTrackTemplate = 289;
constexpr int kVerifyTrackPlacementVersion = 0x20000;
// wParam a TrackRecord and lParam its number, or a FastTrackRecord and kFastTrackNumberBase
// plus its number: show the track's stacks and save their snapshots.
constexpr unsigned MSG_VERIFY_TRACK_SHOW = 32809;
// Sent by the measurement thread: wParam the run, lParam its result.
constexpr unsigned MSG_VERIFY_OBSERVATIONS_DONE = 32823;
constexpr std::intptr_t kFastTrackNumberBase = 70000000;

// The other windows, reached through the main window; each may be null.
struct VerifyTrackLinks {
  std::function<CTrackNavigatorDlg*()> navigator;
  // The image viewer, opened when asked.
  std::function<CImgViewerDlg*(bool open)> viewer;
  std::function<CImageManagerDlg*()> imageManager;
  std::function<CBlinkStacksDlg*(bool open)> blinkStacks;
  std::function<CSnapshotViewerDlg*(bool open)> snapshotViewer;
  std::function<CObsListADESDlg*(bool open)> obsList;
  // The next automatic "TRnnnn" name; the counter lives as long as the program.
  std::function<std::string()> nextTrkSub;
};

class CVerifyTrackDlg : public CMyDialog {
 public:
  static constexpr int kTimerProgress = 9;
  struct ObservationRun;

  CVerifyTrackDlg(CSkyloomDlg& main, VerifyTrackLinks links, platform::ui::CWnd* parent);
  // A running measurement is cancelled and delivered before the window goes.
  ~CVerifyTrackDlg() override;

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  // Closing while a measurement runs cancels it; the window goes once it has delivered.
  void EndModeless() override;

  void SetCurrentTrack(TrackRecord* track) { track_ = track; }
  TrackRecord* CurrentTrack() const { return track_; }
  void ShowTrackInfo(const TrackRecord& track);
  void ShowFastTrackInfo(const FastTrackRecord& track);
  // The current track's blink stacks rebuilt, the viewer centred on the first.
  void ShowCurTrack();
  // Stacks part i of n and appends it to the blink window; x, y receive its target.
  void AddBlinkStack(std::int32_t part, std::int32_t parts, std::int32_t& x, std::int32_t& y);
  void ShowBlinkStacks();
  void ShowCurTrack_Snapshot();
  void FillObservationCountCombo();
  // Message 32809.
  void HandleMsgVerifyTrackShow(platform::WPARAM record, platform::LPARAM number);
  void SaveTrackImages(std::int32_t trackNumber, bool fullStack);

  // "Add Observations": the designations asked for (or made up when automatic), then the
  // measurement on a worker thread.
  void AddToADESReport(bool automatic);
  void SetBusyState(bool busy);
  bool Busy() const { return busy_; }
  void RequestCancel() { cancel_ = true; }
  bool CancelRequested() const { return cancel_; }
  // Called on the measuring thread before each part after the first; it may hold the thread
  // there. Set before a measurement starts.
  void SetPartGate(std::function<void(std::int32_t part)> gate) { partGate_ = std::move(gate); }

  const review::VerifyTrackSettings& Settings() const { return settings_; }

 private:
  void RegisterHandlers();
  void FillStackCombo();
  void SaveSettings() const;
  bool SnapshotOnly() const;
  std::int32_t FrameCount() const;
  // Prev (-1), Next (1), Refresh (0).
  void ShowNavigatorTrack(int step);
  void OnPause();
  void OnRateChosen();
  void OnAddObservations();
  // The stack labels of a synthetic track shown by message 32809.
  void LabelTrack(ViewerInfoPanels& panels, const TrackRecord& track) const;
  void ShowSubstackStacks(std::int32_t number, CImgViewerDlg& viewer);
  void ShowFullStack(std::int32_t number, CImgViewerDlg& viewer);
  void ShowFastTrack(const FastTrackRecord& track, std::int32_t number, CImgViewerDlg& viewer);
  void StartObservationThread(std::unique_ptr<ObservationRun> run);
  void ObservationThread(ObservationRun& run, platform::WindowHandle target);
  void OnObservationsDone(ObservationRun& run, bool result);
  // Waits, handling messages, until a running measurement has delivered.
  void FinishMeasurement();
  void StopImageManagerPlayback() const;

  CSkyloomDlg& main_;
  VerifyTrackLinks links_;
  review::VerifyTrackSettings settings_;
  TrackRecord* track_ = nullptr;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> busy_{false};
  std::atomic<std::int32_t> progress_{0};
  bool closePending_ = false;
  bool destroying_ = false;
  std::function<void(std::int32_t part)> partGate_;
  std::thread thread_;
};
