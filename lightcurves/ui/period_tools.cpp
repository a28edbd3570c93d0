/*
 * Owns the four period windows of one lightcurve window and lets them look each other up. Opening
 * one puts a new instance in its slot, and a lookup returns the instance there only while its
 * window exists. Callers therefore test for null and keep no pointer across a reopening.
 */
#include "lightcurves/ui/period_tools.h"

#include "lightcurves/ui/lightcurve_dlg.h"
#include "lightcurves/ui/period_list_dlg.h"
#include "lightcurves/ui/period_manager_dlg.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/periodogram_dlg.h"

namespace {

template <class Window>
Window* OpenWindow(const std::unique_ptr<Window>& w) {
  // A closed window's object stays in its slot until it is replaced, so a filled slot alone does
  // not mean open.
  return w && w->IsWindow() ? w.get() : nullptr;
}

// A new window in place of the old one, created and shown; none when it cannot be made.
template <class Window, class... Args>
Window* Replace(std::unique_ptr<Window>& w, const CMyDialog& opener, Args&&... args) {
  // The old window goes first, even if creating the new one then fails; for the search this joins
  // its running workers.
  w.reset();
  w = std::make_unique<Window>(std::forward<Args>(args)...);
  w->SetOpener(&opener);
  if (!w->Create()) {
    w.reset();
    return nullptr;
  }
  w->ShowWindow(platform::ui::SW_SHOW);
  return w.get();
}

}  // namespace

PeriodTools::PeriodTools(CLightcurveDlg& lightcurve) : lightcurve_(lightcurve) {}

// Defined here because deleting through the unique_ptr members needs the complete window classes,
// which the header only forward-declares.
PeriodTools::~PeriodTools() = default;

CLightcurveDlg* PeriodTools::Lightcurve() const {
  return lightcurve_.IsWindow() ? &lightcurve_ : nullptr;
}
CPeriodSearchDlg* PeriodTools::Search() const {
  return OpenWindow(search_);
}
CPeriodogramDlg* PeriodTools::Periodogram() const {
  return OpenWindow(periodogram_);
}
CPeriodListDlg* PeriodTools::List() const {
  return OpenWindow(list_);
}
CPeriodManagerDlg* PeriodTools::Manager() const {
  return OpenWindow(manager_);
}

const CMyDialog& PeriodTools::SearchOrLightcurve() const {
  // With no search open, the lightcurve window stands in as opener.
  if (const CPeriodSearchDlg* search = Search()) return *search;
  return lightcurve_;
}

CPeriodSearchDlg* PeriodTools::OpenSearch() {
  return Replace(search_, lightcurve_, *this, lightcurve_.GetParent());
}

CPeriodogramDlg* PeriodTools::OpenPeriodogram() {
  return Replace(periodogram_, SearchOrLightcurve(), lightcurve_.GetParent(),
                 [this]() -> const LightcurveGraphSettings* {
                   // Evaluated at each call, so the periodogram gets null once the lightcurve
                   // window has closed.
                   return Lightcurve() ? &lightcurve_.Graph() : nullptr;
                 });
}

CPeriodListDlg* PeriodTools::OpenList() {
  return Replace(list_, SearchOrLightcurve(), *this, lightcurve_.GetParent());
}

CPeriodManagerDlg* PeriodTools::OpenManager() {
  return Replace(manager_, lightcurve_, *this, lightcurve_.GetParent());
}
