#pragma once
// CALCDEFBrowserDlg: the "Lightcurve Database" window (template 676). It downloads the list of
// objects with lightcurves in the database, shows it through the filters and the search text,
// and imports the chosen object's lightcurves into the Photometry Sets window.

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/lightcurve_db.h"
#include "lightcurves/lightcurve_db_download.h"

class CPhotometryDlg;

class CMyALCDEFBrowserListCtrl : public CMyListCtrlMFC {
 public:
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
};

class CALCDEFBrowserDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 676;
  static constexpr int kList = 1145, kSearchText = 1831, kWholeWord = 1356, kSearch = 1130,
                       kImport = 1830, kLog = 1377;

  // openPhotometry: the Photometry Sets window, opened when it is closed.
  CALCDEFBrowserDlg(platform::ui::CWnd* parent, std::function<CPhotometryDlg*()> openPhotometry);
  ~CALCDEFBrowserDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnCancel() override;

  CMyALCDEFBrowserListCtrl& List() { return list_; }
  CMyRichEditCtrl& Log() { return log_; }
  bool Busy() const { return listDownload_.IsBusy() || objectDownload_.IsBusy(); }

 private:
  void ShowFilterRows();
  void WriteFilterEdits();
  void ReadFilterEdits();
  void FillHistory();
  void OnSearch();
  void OnImportObject();
  void RebuildList();
  void ImportDownloadedObject();
  void LogLine(const std::string& text) { log_.AppendLogLine(text, true); }

  std::function<CPhotometryDlg*()> openPhotometry_;
  std::string host_;
  LightcurveDbSettings settings_;
  std::vector<std::string> history_;
  std::vector<LightcurveDbRow> shown_;
  std::int64_t lastAttempt_ = 0;
  LightcurveDbDownload listDownload_, objectDownload_;
  CMyALCDEFBrowserListCtrl list_;
  CMyRichEditCtrl log_;
};
