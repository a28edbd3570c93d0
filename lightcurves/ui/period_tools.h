#pragma once
// The period windows of one lightcurve window: Period Search, Periodogram, Period List and
// Period Manager. Each finds the others here; a window counts as open while it exists.

#include <memory>

class CLightcurveDlg;
class CMyDialog;
class CPeriodSearchDlg;
class CPeriodogramDlg;
class CPeriodListDlg;
class CPeriodManagerDlg;

class PeriodTools {
 public:
  explicit PeriodTools(CLightcurveDlg& lightcurve);
  ~PeriodTools();
  PeriodTools(const PeriodTools&) = delete;
  PeriodTools& operator=(const PeriodTools&) = delete;

  // The lightcurve window while it is open, else none.
  CLightcurveDlg* Lightcurve() const;
  CPeriodSearchDlg* Search() const;
  CPeriodogramDlg* Periodogram() const;
  CPeriodListDlg* List() const;
  CPeriodManagerDlg* Manager() const;

  // Each replaces an open instance by a new one, shown.
  CPeriodSearchDlg* OpenSearch();
  CPeriodogramDlg* OpenPeriodogram();
  CPeriodListDlg* OpenList();
  CPeriodManagerDlg* OpenManager();

 private:
  // What the periodogram and the list are opened from: the search that fills them.
  const CMyDialog& SearchOrLightcurve() const;

  CLightcurveDlg& lightcurve_;
  // Destroyed first: the search's workers stop before the windows they fill go.
  std::unique_ptr<CPeriodogramDlg> periodogram_;
  std::unique_ptr<CPeriodListDlg> list_;
  std::unique_ptr<CPeriodManagerDlg> manager_;
  std::unique_ptr<CPeriodSearchDlg> search_;
};
