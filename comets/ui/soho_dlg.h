#pragma once
// CSOHODlg: "SOHO Comet Search" (template 651). Runs the search on the loaded set up to the
// chosen stage and lists the tracks, saves the frames as PNG files, and runs a batch of program
// instances over the sub-folders of a data directory.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "comets/soho_search.h"
#include "comets/soho_settings.h"
#include "comets/soho_track.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"

class CSOHODlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x20004;
  static constexpr int kTemplate = 651;
  static constexpr int kMinSpeed = 1324, kMaxSpeed = 1325, kMaxTracks = 1326;
  static constexpr int kStatus = 1559, kStage = 1807, kShow = 1667, kSavePng = 1842;
  static constexpr int kResults = 1056, kDataPath = 1132, kBrowse = 1133;
  static constexpr int kInstances = 1327, kTimeout = 1328, kBegin = 1002, kTest = 1009;

  // What the window reaches of the main window.
  struct Links {
    std::function<bool()> viewerOpen;
    // The search over the loaded frames, in place; the kept tracks.
    std::function<std::vector<SohoTrack>(SohoSearch&)> run;
    std::function<void()> showCurrentFrame;
    std::function<void(int x, int y)> centreOn;  // the first image, centred on the pixel
    std::function<int()> imageCount;
    // Frame i shown whole at full scale and saved as the entry's path with ".png".
    std::function<bool(int frame)> savePng;
    std::filesystem::path program;     // the instances of the batch
    std::filesystem::path testFolder;  // solution.csv, output.txt and combine.txt of TEST
  };

  CSOHODlg(platform::ui::CWnd* parent, Links links);
  ~CSOHODlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void SetProgram(std::filesystem::path program) { links_.program = std::move(program); }

  void OnShowInViewer();
  void OnSavePngFiles();
  void OnBeginSearch();
  void OnTest();
  bool ApplySettings();
  const SohoSettings& Settings() const { return settings_; }
  CMyListCtrlMFC& Results() { return results_; }

 private:
  void FillControls();
  bool RunInteractive();
  void AddResultRow(const SohoTrack& track);

  Links links_;
  SohoSettings settings_;
  std::unique_ptr<SohoSearch> search_;
  CMyListCtrlMFC results_;
};
