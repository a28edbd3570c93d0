#pragma once
// CCometICQSettingsDlg: "Comet ICQ Settings" (template 852), the observer's ICQ codes picked from
// the four key lists, the report options, and the download of newer lists from the service.

#include <array>
#include <functional>
#include <string>

#include "comets/comet_icq_settings.h"
#include "comets/icq_key_list.h"
#include "foundation/file_downloader.h"
#include "foundation/ui/my_dialog.h"

class CCometICQSettingsDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x20001;
  static constexpr int kTemplate = 852;
  static constexpr int kObserver = 1324, kMethod = 1325, kTelescope = 1326, kCamera = 1327,
                       kChip = 1328, kMethodList = 1831, kTelescopeList = 1832, kCameraList = 1833,
                       kChipList = 1834, kCalibration = 1532, kCheckUpdates = 1472, kStatus = 1971,
                       kLocation = 1911, kAltitude = 1912, kAutoMethod = 1867, kMagError = 1383,
                       kFlux = 1384, kUnique = 1205, kCancel = 1041, kOk = 1002;

  struct Links {
    std::string service;        // scheme and host of the key lists' service
    std::string shippedFolder;  // empty: 000_misc beside the program
    // A line for the progress log with its flags.
    std::function<void(const std::string& text, int flags)> log;
    // True for the first downloader line passed on in this run of the program.
    std::function<bool()> firstProgressLine;
  };
  CCometICQSettingsDlg(platform::ui::CWnd* parent, Links links);

  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& m) override;

  const CometIcqSettings& Settings() const { return settings_; }
  const IcqKeyList& List(int index) const { return lists_[std::size_t(index)]; }
  bool Downloading() const { return busy_; }

 private:
  void LoadLists();
  void OnListPick(int index);
  void OnOption(bool CometIcqSettings::*field);
  void RefreshOptions();
  void OnOk();
  void OnCheckUpdates();
  void DownloadNextFile(int index);
  void OnFileDone();
  void FinishDownloads();
  void Log(const std::string& text);

  Links links_;
  CometIcqSettings settings_;
  std::array<IcqKeyList, kIcqListCount> lists_;
  bool perObservatory_ = false;
  FileDownloader downloader_;
  bool busy_ = false;
  int fileIndex_ = 0;
};
