/*
 * Shows a text report built from two callbacks, which are asked anew whenever ShowCircumstances
 * runs, so the window keeps no copy of the data.
 */
#include "lightcurves/ui/circumstances_dlg.h"

CCircumstancesDlg::CCircumstancesDlg(platform::ui::CWnd* parent,
                                     std::function<std::vector<const PhotoEntry*>()> entries,
                                     std::function<std::optional<PeriodSearchResult>()> period)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      entries_(std::move(entries)),
      period_(std::move(period)) {}

void CCircumstancesDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CCircumstancesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetRichEditFontConsolas(&text_);
  ShowCircumstances();
  return true;
}

void CCircumstancesDlg::ShowCircumstances() {
  // Either callback may be empty: the report then gets no entries or no period, where calling an
  // empty std::function would throw.
  const std::vector<const PhotoEntry*> entries =
      entries_ ? entries_() : std::vector<const PhotoEntry*>{};
  text_.SetWindowText(CircumstancesText(entries, period_ ? period_() : std::nullopt));
}
