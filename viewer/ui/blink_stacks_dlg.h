#pragma once
// CBlinkStacksDlg: the "Blink Stacks" window (template 216). It keeps full-frame stacks of the
// set and shows them one after the other in the image viewer (timer 8), optionally centred on
// each stack's target, and saves the shown stack as a PNG snapshot.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "viewer/blink_stacks.h"
#include "viewer/viewer_info_panels.h"

class CSkyloomDlg;
class CImgViewerDlg;

constexpr int kBlinkStacksTemplate = 216;
constexpr int kBlinkStacksPlacementVersion = 0x20000;

// One stack: its pixels (a copy, first frame's size), its frames and its target.
struct BlinkStack {
  std::vector<std::uint16_t> pixels;
  std::int32_t firstImage = 0, imageCount = 0;
  std::int32_t x = 0, y = 0;
};

// What the window reaches through the main window.
struct BlinkStacksLinks {
  // The open image viewer, null when there is none.
  std::function<CImgViewerDlg*()> viewer;
  // The verify window's rate combo and follow box follow these; the snapshot viewer restarts.
  std::function<void(std::int32_t rateIndex)> rateChanged;
  std::function<void(bool follow)> followChanged;
  // The automatic run's tracks-cm flag (its track-file job): snapshots go under "tracks-cm".
  std::function<bool()> tracksCm;
};

class CBlinkStacksDlg : public CMyDialog {
 public:
  static constexpr int kTimerBlink = 8;

  CBlinkStacksDlg(CSkyloomDlg& main, BlinkStacksLinks links, platform::ui::CWnd* parent);
  ~CBlinkStacksDlg() override;

  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void ClearStacks();
  // Nothing without a loaded frame or with pixels of another size.
  void AddStack(std::span<const std::uint16_t> pixels, std::int32_t firstImage,
                std::int32_t imageCount, std::int32_t x, std::int32_t y);
  void StartBlinking();
  // Timer 8 stopped, the button reads "Resume".
  void PauseBlinking();
  // The rate index is stored; with a viewer the settings are saved and timer 8 restarts.
  void OnBlinkRateChanged();
  // The rate combo's choice as the user makes it.
  void SetRateIndex(std::int32_t rateIndex);
  // Flips "Follow target".
  void OnFollowTarget();
  void SetFollow(bool follow);
  void ShowStack();
  // Shows stack `index` and saves the view as the track's snapshot at a zoom of 2 or 4, under
  // the automatic run's output folder; false when nothing was saved (also without that folder).
  bool SaveStack(std::int32_t track, std::int32_t zoom, std::int32_t index, bool fullStack);

  bool Follow() const { return settings_.followTarget != 0; }
  std::int32_t RateIndex() const { return settings_.rateIndex; }
  const std::vector<BlinkStack>& Stacks() const { return stacks_; }
  std::int32_t CurrentIndex() const { return current_; }
  BlinkFrame Frame() const { return {static_cast<int>(stacks_.size()), current_}; }
  // The timer runs.
  bool Blinking() const { return blinking_; }

 private:
  void RestartTimer();
  void ReleaseViewerFrame();
  CImgViewerDlg* Viewer() const { return links_.viewer ? links_.viewer() : nullptr; }

  CSkyloomDlg& main_;
  BlinkStacksLinks links_;
  BlinkSettings settings_;
  std::vector<BlinkStack> stacks_;
  std::int32_t current_ = 0;
  bool blinking_ = false;
};
