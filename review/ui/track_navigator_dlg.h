#pragma once
// CTrackNavigatorDlg: the "Track - Navigator" window (template 133, menu 211). It lists the
// first frame's tracks, which it reads and edits in place, and shows the selected one in the
// image viewer and the other review windows.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/ui/resizing_dialog.h"
#include "imagemodel/ephemeris_point.h"
#include "review/altaz_filter.h"
#include "review/track_list_rows.h"
#include "review/track_navigator_settings.h"
#include "review/ui/my_trk_list_ctrl.h"
#include "review/ui/track_navigator_confidence.h"
#include "review/ui/track_navigator_known_objects.h"
#include "tracker/files_written.h"

class CSkyloomDlg;
class CImgViewerDlg;
class CTrackFilterDlg;
class CSettingsTrackNavigatorDlg;
class CVerifyTrackDlg;
class CBlinkStacksDlg;
class ImgFrame;

constexpr int kTrackNavigatorTemplate = 133;

// The windows the navigator drives, reached through the main window.
struct TrackNavigatorLinks {
  // The open image viewer, or a new one; null when none can be opened.
  std::function<CImgViewerDlg*()> openViewer;
  // The Track - Combine window restacks on the shown track; Track - Positions refills.
  std::function<void(TrackRecord&)> showCombine;
  std::function<void(TrackRecord&)> showPositions;
  review::KnownObjectLookup knownObject;
  // The ephemeris point attached to the image manager's first entry, if any.
  std::function<std::optional<EphemerisPoint>()> firstEphemeris;
  // A new Track File Information window in place of an open one.
  std::function<void()> openMetadata;
  // Opens (true) the "Compute Confidence" progress window, or closes it; the open one.
  std::function<CProgressComputeConfidenceDlg*(bool open)> confidenceProgress;
  // The verify window destroyed and, with create, made anew.
  std::function<CVerifyTrackDlg*(bool create)> verifyWindow;
  // The verify window that exists, or null.
  std::function<CVerifyTrackDlg*()> liveVerifyWindow;
  // The Blink Stacks window that exists, or null.
  std::function<CBlinkStacksDlg*()> blinkStacks;
  // The ADES list window, none when there is none.
  std::function<platform::WindowHandle()> obsListWindow;
  // The existing-observations window, opened when needed, shows a query's response.
  std::function<void(platform::LPARAM tag)> showExistingObservations;
  // A command-line track-file job: its tracks rated and matched, or its match that cannot be.
  std::function<void()> finishTrackFileJob;
  std::function<void(std::string_view reason)> failTrackFileJob;
};

class CTrackNavigatorDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionTrackNavigator = 0x1FFFF;
  static constexpr int kTimerSelection = 35;

  CTrackNavigatorDlg(CSkyloomDlg& main, TrackNavigatorLinks links, platform::ui::CWnd* parent);
  ~CTrackNavigatorDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // Rows for the unfiltered tracks, numbered in list order, in the current sort order.
  void RefreshList();
  void UpdateCounterText();
  // After a tracker search that was cut short: how far it came.
  std::string SearchNote() const;
  TrackRecord* GetSelectedTrack() const;
  // With select the row becomes the only selected one first.
  void ShowTrack(bool select, int row);
  void SelectNextTrack();
  void SelectPreviousTrack();
  // Selects a row and scrolls it into view; rows outside the list are ignored.
  void SelectRow(int row);
  // Lists the first frame's tracks by their distance from a pixel position and shows the
  // nearest.
  void ShowTrackNearestTo(double x, double y);
  void ReselectLastTrack();
  // Hides the tracks the saved track filter hides.
  void ApplyTrackFilter();
  void DeleteSelectedTracks();
  // "Verify Tracks", a double click, "Verify Track": the verify window on the selected track.
  void OpenVerifyTrack();
  // Empty paths are skipped; maxCount -1 takes every track.
  FilesWritten SaveTrackFiles(std::string_view allPath, std::string_view knownPath,
                              std::string_view otherPath, int maxCount);

  // True (refused) without the images' pixels; with show after the box that says so.
  bool RequireFitsImages(bool show);
  // Deletes the tracks off the image or on a pixel below 0.8 of the background.
  void ApplyAutoMask();
  // Confidence of every track on worker threads; returns at once.
  // False when it did not start (refused, or nothing to compute).
  bool ComputeAllConfidence(const TrackerSettings& settings);
  // Sets the chain flag and posts the chain's first step.
  void StartPostRunChain();
  bool PostRunChainActive() const { return postRunChain_; }
  // True when started: the result comes by messages.
  bool StartKnownObjectMatch();
  // The request for the first frame's time to the orbit database.
  void StartPositionComputation();
  // Command 32857 of the list: the selected track's known object's observations.
  void DownloadObservations();
  // Command 33315 of the list: observations of the selected tracks into the ADES list.
  void CreateObservationsCommand();
  void CreateTrackObservation(TrackRecord& track, platform::WindowHandle obsList);
  const NavigatorKnownObjects& KnownObjectMatch() const { return knownObjects_; }
  // Into the folder of the image set's first entry, named by the UTC time.
  void SaveTimestampedTracks();
  // "Export to CSV...": with measurements on a worker thread, else at once.
  void ExportCsvCommand();
  bool CsvExportRunning() const { return csvExporting_; }

  bool Busy() const {
    return creatingObservations_ || matchingKnownObjects_ || computingConfidence_;
  }
  // The busy box when a worker runs.
  bool RefuseWhileBusy();
  void RememberSelectedTrack();
  void SetSelectionByProgram(bool on) { selectionByProgram_ = on; }
  const TrackRecord* LastSelectedTrack() const { return lastSelected_; }
  const review::TrackNavigatorSettings& Settings() const { return settings_; }
  const review::KnownObjectLookup& KnownObjects() const { return links_.knownObject; }
  CMyTrkListCtrl& List() { return list_; }
  CTrackFilterDlg* TrackFilterWindow() const { return filterWindow_.get(); }
  CSettingsTrackNavigatorDlg* SettingsWindow() const { return settingsWindow_.get(); }

 private:
  friend class NavigatorConfidence;
  friend class NavigatorKnownObjects;
  // The tracker-completion settings as last saved.
  static TrackerSettings CompletionSettings();
  void OnPostRunChainStep(int step);
  void PostChainStep(int step);
  void OnAutoRunStage(platform::WPARAM stage);
  // Ends a command-line track-file job whose chain cannot go on; nothing outside one.
  void FailTrackFileJob(std::string_view reason);
  void AnswerConfidence(review::ConfidenceAnswer answer);
  void AddTrackRow(TrackRecord& track);
  void OnItemChanged();
  void OnSaveTracks();
  void RegisterCsvExport();
  void OnCsvExportDone(bool ok);
  void OnSettings();
  void OnApplyFilter();
  void OnToggleAltAzFilter();
  void OnFindBySky();
  void OnFindByPixel();
  // Distances are set: the nearest track comes first and is shown.
  void ShowNearestTrack();
  void OnFindByEphemeris();
  void OnLoadStarCatalog();
  void OnEvaluatePd();
  void OnEvaluatePfa();
  void OnViewMetadata();
  void OnElementMessage(platform::Message& m);
  void OnKnownObjectMatchDone();
  void OnLoadKnownObjects();
  void OnObservationsDownloaded(const platform::Message& answer);
  // The worker of Create Observations and what it asks of the main thread.
  void CreateObs_SelectedTracks();
  platform::WindowHandle ObsListHandle() const;
  bool VerifyWindowExists() const;
  // A set without images: the verify window adds each marked track's stored observations.
  void AddSnapshotObservations(ImgFrame& first);
  void ReportFromWorker(std::string_view text);
  void MarkSelectedTracks();
  void ReportMessage(std::string_view text);
  // The main dialog's stars, loaded first from the local copy when the settings say so; false
  // after a box that says where to load them.
  bool HaveStarCatalog();
  bool Unattended() const;

  CSkyloomDlg& main_;
  TrackNavigatorLinks links_;
  CMyTrkListCtrl list_;
  review::TrackNavigatorSettings settings_;
  std::unique_ptr<CSettingsTrackNavigatorDlg> settingsWindow_;
  std::unique_ptr<CTrackFilterDlg> filterWindow_;
  // Compared with the rows' tracks only, never read: it may name a track already gone.
  TrackRecord* lastSelected_ = nullptr;
  bool selectionByProgram_ = false;
  bool selectionPending_ = false;
  int itemChanges_ = 0;
  std::atomic<bool> creatingObservations_{false};
  std::thread observationWorker_;
  bool matchingKnownObjects_ = false;
  bool computingConfidence_ = false;
  bool distanceValid_ = false;
  review::AltAzFilter altAzFilter_;
  bool postRunChain_ = false;
  std::atomic<bool> csvExporting_{false};
  std::thread csvWorker_;
  // Last: they wait for their workers while the rest of the navigator still stands.
  NavigatorKnownObjects knownObjects_{*this};
  NavigatorConfidence confidence_{*this};
};
