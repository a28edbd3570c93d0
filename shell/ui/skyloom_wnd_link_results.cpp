// The main window's link results window: made anew at the end of each object-linker run, its
// observation files shown in the observation text form.
#include "orbits/obs_linker_cmd_line.h"
#include "orbits/ui/link_results_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

// Takes the link by value so that its four strings can be moved into the row; a caller that moves
// its link in pays for no string copy.
LinkResultRow ToResultRow(RankedLink link) {
  LinkResultRow row;
  row.pathA = std::move(link.pathA);
  row.pathB = std::move(link.pathB);
  row.nameA = std::move(link.nameA);
  row.nameB = std::move(link.nameB);
  row.q = link.q;
  row.median = link.median;
  row.max = link.max;
  row.rank = link.rank;
  return row;
}

// The initialiser is positional and must follow RankedLink's member order, path before name for
// each side. Two strings swapped here would still compile. The row is copied because the window
// keeps it.
RankedLink ToRankedLink(const LinkResultRow& row) {
  return {row.pathA, row.nameA, row.pathB, row.nameB, row.q, row.median, row.max, row.rank};
}

}  // namespace

CLinkResultsDlg* CSkyloomWnd::LinkResults() const {
  return linkResults_ && linkResults_->IsWindow() ? linkResults_.get() : nullptr;
}

// The view callback is in place before the window is created. If creation fails the member is
// emptied, so no half-made window is left behind.
CLinkResultsDlg* CSkyloomWnd::OpenLinkResults() {
  linkResults_.reset();
  linkResults_ = std::make_unique<CLinkResultsDlg>(this);
  linkResults_->viewFile = [this](const std::string& path, bool computeOrbit) {
    CExistingObservationsDlg* form = OpenExistingObservations();
    if (!form) return;
    // The form may hold text from an earlier view; clearing it first leaves just the chosen file
    // for the orbit computation.
    form->ClearText();
    form->InsertFileText(path);
    if (computeOrbit) form->ComputeOrbit(true);
  };
  if (!linkResults_->Create()) {
    linkResults_.reset();
    return nullptr;
  }
  linkResults_->ShowWindow(SW_SHOW);
  return linkResults_.get();
}

// Returns the links the window shows, as its ShownRows gives them, so the result need not match
// the input in number or order. Without a window DefaultShownLinks makes the choice instead. The
// input rows are used up either way.
std::vector<RankedLink> CSkyloomWnd::ShowLinkResults(std::vector<RankedLink> rows) {
  CLinkResultsDlg* results = OpenLinkResults();
  if (!results) return DefaultShownLinks(std::move(rows));
  results->ClearRows();
  for (RankedLink& link : rows) results->AddRow(ToResultRow(std::move(link)));
  results->Refresh();
  std::vector<RankedLink> shown;
  for (const LinkResultRow* row : results->ShownRows()) shown.push_back(ToRankedLink(*row));
  return shown;
}
