#pragma once
// CImageManagerDlg: the modeless "Image Manager" window (template 386) that holds the image
// set as a list of ImgMgrEntry records, one list row per entry in the same order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "imagemodel/image_ephemerides.h"
#include "imagemodel/image_file_adder.h"
#include "imagemodel/image_manager_entry.h"
#include "imagemodel/image_manager_settings.h"
#include "imagemodel/ui/fits_header_dlg.h"
#include "imagemodel/ui/image_manager_list_ctrl.h"
#include "imagemodel/ui/select_by_filter_dlg.h"
#include "viewer/ui/img_info_ctrl.h"

class CSkyloomDlg;

constexpr unsigned MSG_FILES_ADDED = 32850;
constexpr unsigned MSG_ONLINE_ORBIT_RESULT = 32838;
constexpr int kImageManagerTemplate = 386;
constexpr int kImageManagerList = 1145;

inline constexpr std::string_view kActiveSessionAddText =
    "Cannot add files to an active session.\r\nPlease reset the current session to add new "
    "files.\r\nGo to Image Manager->List->Reset";

// What the Exclude Images dialog decided.
struct ExcludeChoice {
  enum class Method { kStride, kInterval } method = Method::kStride;
  int stride = 1;
  double intervalSeconds = 0.0;
};

class CImageManagerDlg : public CResizingDialog, public ImageAddSink {
 public:
  // Hooks for the parts of the program the manager hands work to; each is empty until the
  // part that owns it installs one.
  struct Seams {
    std::function<std::optional<ExcludeChoice>(CImageManagerDlg&)> runExcludeDialog;
    std::function<std::vector<std::string>(CImageManagerDlg&)> chooseImageFiles;
    std::function<int()> loadedFrameCount;
    // The viewer's display of the selected positions.
    std::function<void(std::span<const int>)> showSelection;
    // The channel selector and viewer display that Select by Filter feeds.
    ChannelFeed channelFeed;
    // An ephemeris was attached to the entries.
    std::function<void()> ephemerisAttached;
    // An ephemeris could not be attached (no images, or a result that cannot be read).
    std::function<void()> ephemerisFailed;
    // "Attach from JPL Horizons": opens the Horizons window; the item is greyed without it.
    std::function<void()> openHorizons;
    // "Attach from Find_Orb": opens the window the orbit is computed in; greyed without it.
    std::function<void()> attachFindOrb;
  };

  static constexpr int kTimerAnimate = 1;
  static constexpr int kTimerSelection = 34;

  CImageManagerDlg(CSkyloomDlg* main, platform::ui::CWnd* parent,
                   ImageFileAdderOptions addOptions = {});
  ~CImageManagerDlg() override;

  Seams& seams() { return seams_; }

  // The set.
  void RefreshEntries();
  void AppendEntry(int row, const std::string& path) override;
  void PurgeRemovedEntries();
  void RemoveSelected();
  void OnRemoveSelected();
  void OnRemoveUnselected();
  void RemoveFlagged();
  void OnClearList();
  // Reset: the main dialog's run is reset, which ends the session; refused while it is busy.
  bool OnReset();
  void OnResetAndClear();
  void KeepEveryNth(int n);
  void ExcludeByInterval(double seconds);
  void RunExcludeDialog();
  void ResetAllFlags();
  void SetSessionActive(bool active);
  bool IsSessionActive() const { return sessionActive_; }
  bool SameBitpix() const { return sameBitpix_; }
  bool AddedByHand() const { return addedByHand_; }
  void ClearAddedByHand() { addedByHand_ = false; }
  // Footer of the set, or the empty footer.
  void UpdateFooter(bool withEntries);
  void UpdateMenus();

  // Selection.
  std::vector<std::int32_t> GetFrameMask(int& first, int& last, bool all);
  void GetSelectedIndices(std::span<std::int32_t> mask, int& first, int& last);
  void SelectRange(int first, int count, bool clear);
  void SelectPart(int k, int m);
  bool IsEntrySelected(int row) const;
  void SelectByFilter(std::string_view name);
  void SelectMaxDeltaTime();
  void OnSelectionChanged();
  void ShowSelection(int firstSelectedPlusOne);
  void AnimateStep();
  void StopAnimation();
  bool Animating() const { return animating_; }
  int AnimationPosition() const { return animationPosition_; }
  // The coming selection change is another window's animation step: the animation timers stay.
  void MarkAnimationStep() { stepping_ = true; }
  // The position of an object another window follows across the images.
  struct FollowedPosition {
    bool set = false;
    double x = 0.0, y = 0.0;
  };
  void SetFollowedPosition(double x, double y) { followed_ = {true, x, y}; }
  const FollowedPosition& Followed() const { return followed_; }

  // Adding files.
  bool AddFiles(platform::WindowHandle requester, int stepCode, std::vector<std::string> files,
                bool wait);
  // True when the add started.
  bool AddFolder(platform::WindowHandle requester, int stepCode, std::string_view folder);
  bool AddFilesFromFolder(platform::WindowHandle requester, std::string_view folder,
                          const std::vector<std::string>& names);
  void AddImagesDialog();
  void OnAddImages();
  bool IsAdding() const;

  void OnFitsHeader();
  void OnSelectByFilter();
  const ImageManagerSettings& settings() const { return settings_; }

  // Ephemerides (image_manager_dlg_ephemeris.cpp).
  void AttachEphemeris(std::string_view path, int sourceType,
                       std::span<const SatelliteSample> samples = {});
  void PushObjectPositions();
  std::optional<EphemerisPoint> InterpolateEphemeris(double t) const;
  std::optional<EphemerisMotion> GetEphemerisMotion(bool quiet);
  const ImageEphemerides& ephemerides() const { return ephemerides_; }
  // Saved points back in place of the attached ones: each entry gets its nearest, the frames
  // follow and the manager is shown.
  void RestoreEphemerisPoints(EphemerisList points);

  // Reads of other parts of the program; off the main thread hold mutex() while reading, as
  // the add workers append under it.
  std::mutex& mutex() { return mutex_; }
  const EntryList& entries() const { return entries_; }
  CMyListCtrlImgMgr& list() { return list_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void OnTimer(int id) override;
  void StorePlacement() override;

  // ImageAddSink.
  void LogLine(std::string_view text) override;
  void ShowProgress(int processed, int total) override;
  bool IsAbortRequested() override;
  void AddCompleted(const AddCompletion& completion) override;

 private:
  void InitColumns();
  void AddCommands();
  void WriteRow(int row, ImgMgrEntry& entry);
  void ShowRowEphemeris(int row, ImgMgrEntry& entry);
  void ShowEphemerisColumns();
  EphemerisTiming EntryTiming() const;
  void InsertPendingRows();
  void OnFilesAdded(const AddCompletion& completion);
  void OnListDeleteKey();
  void OnListItemChanged();
  void StartAnimation(int period);
  void ToggleSetting(bool ImageManagerSettings::*flag);
  void DeselectAll();
  std::vector<int> SelectedRows() const;
  void RemoveMarkedRows();
  bool SetChangeAllowed() const;
  bool RefusedWhileBusy() const;
  void ApplyFooter(const struct ImageSetFooter& footer);

  CSkyloomDlg* main_;
  Seams seams_;
  CMyListCtrlImgMgr list_;
  std::array<CImgInfoCtrl, 5> footer_;  // in the order of kFooterFields
  ImageManagerSettings settings_;

  mutable std::mutex mutex_;  // entries and the rows waiting to be inserted
  EntryList entries_;
  std::vector<ImgMgrEntry*> pendingRows_;
  bool sameBitpix_ = true;
  bool sessionActive_ = false;
  bool addedByHand_ = false;
  ImageEphemerides ephemerides_;

  int animationPosition_ = 0;
  bool animating_ = false;
  bool stepping_ = false;
  FollowedPosition followed_;
  bool selectionTimerPending_ = false;

  ImageFileAdderOptions addOptions_;
  std::unique_ptr<CFITSHeaderDlg> fitsHeader_;
  std::unique_ptr<CSelectByFilterDlg> selectByFilter_;
  std::unique_ptr<ImageFileAdder> adder_;  // last: its workers call into the members above
};

// Creates the one image manager of the program with the main window as its parent, shown
// unless show is false; null when the window cannot be created.
std::unique_ptr<CImageManagerDlg> CreateImageManager(CSkyloomDlg& main, platform::ui::CWnd* parent,
                                                     bool show = true);
