#pragma once
// CStandardFieldsDlg: the "Standard Fields" window (template 714). It keeps the AAVSO standard
// fields and their stars in the data folder, downloads them anew in two stages on worker
// threads, and shows the stars on the first image in its Standard Stars window (template 716).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "photometry/standard_fields.h"

class ImgFrame;

struct StandardFieldsLinks {
  std::function<const ImgFrame*()> firstFrame;
  std::function<void(double x, double y)> centreOnPixel;  // the image viewer, when open
  std::function<void()> redrawViewer;
  std::string host;
};

class CStandardStarsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 716;
  static constexpr int kPlacementVersion = 0x1ffff;

  CStandardStarsDlg(std::vector<StandardStar> onImage, std::function<void(double, double)> centre,
                    platform::ui::CWnd* parent);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  CMyListCtrlMFC& List() { return list_; }

 private:
  std::vector<StandardStar> stars_;
  std::function<void(double, double)> centre_;
  CMyListCtrlMFC list_;
};

class CStandardFieldsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 714;
  static constexpr int kPlacementVersion = 0x20001;
  static constexpr unsigned kMsgStep = 32792, kMsgLog = 32793;

  CStandardFieldsDlg(StandardFieldsLinks links, platform::ui::CWnd* parent);
  ~CStandardFieldsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void LoadStdFields();
  bool Busy() const { return listBusy_ || fieldsBusy_; }
  // The current stars, as the generate-transforms tools read them.
  std::vector<StandardStar> Stars() const;
  const std::vector<StandardField>& Fields() const { return fields_; }
  CStandardStarsDlg* StarsWindow() const { return starsWindow_.get(); }
  CMyListCtrlMFC& List() { return list_; }
  CMyRichEditCtrl& LogBox() { return log_; }

 private:
  void Log(const std::string& line, bool stamped = true);
  void PostLog(const std::string& line);
  void ReadLists();
  void FillList();
  void LocateStarsOnImage();
  void DownloadEachField();
  void OnDownloadFinished();
  void ReplaceAndSaveLists();
  void JoinThread();

  StandardFieldsLinks links_;
  std::vector<StandardField> fields_, newFields_;
  std::vector<StandardStar> stars_, newStars_;
  mutable std::mutex starsMutex_;
  std::atomic<bool> listBusy_{false}, fieldsBusy_{false}, cancel_{false};
  std::thread thread_;
  std::unique_ptr<CStandardStarsDlg> starsWindow_;
  CMyListCtrlMFC list_;
  CMyRichEditCtrl log_;
};
