#include "reports/ui/observations_dlg.h"

#include <cmath>

#include "astrometry/catalog_bands.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"
#include "photometry/aperture_measurement.h"
#include "platform/message_box.h"
#include "reports/obs_record_list.h"
#include "reports/observation_context.h"
#include "reports/observations_settings.h"
#include "reports/track_id.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/observation_panel_texts.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 173;
constexpr int kList = 1146;
constexpr int kResetButton = 1158;
constexpr int kDeleteButton = 1159;
constexpr int kAutoResetCheck = 1204;
constexpr int kAddButton = 1310;
constexpr double kDialogUnitPixels = 1.5;

void ShowError(CWnd& owner, const char* text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// The motion between the first and the last record, when they are apart in time and on the
// image.
PanelMotion TargetMotion(const ObsRecordList& records) {
  if (records.size() < 2) return {};
  const ObsRecord& a = records.front();
  const ObsRecord& b = records.back();
  const double seconds = ObservationMidTime(b) - ObservationMidTime(a);
  if (!(seconds > 0.0) || std::hypot(b.x - a.x, b.y - a.y) < 1.0) return {};
  const SkyMotion motion = MotionRateAndPA(a.ra, a.dec, b.ra, b.dec, seconds);
  return {motion.rate, motion.positionAngle};
}

}  // namespace

CObservationsDlg::CObservationsDlg(CSkyloomDlg& main, ObservationsLinks links, CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), main_(main), links_(std::move(links)) {
  AddCommandHandler(kResetButton, [this] { ResetList(); });
  AddCommandHandler(kDeleteButton, [this] { DeleteSelected(); });
  AddCommandHandler(kAddButton, [this] { OnAddToTargetList(); });
  AddCommandHandler(kAutoResetCheck, [this] { OnAutoResetToggled(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { OnSelectionChanged(); });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) DeleteSelected();
    return 0;
  });
}

void CObservationsDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kList, listCtrl_);
}

bool CObservationsDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  const auto& columns = ObservationColumns();
  for (int c = 0; c < kObservationColumnCount; ++c)
    listCtrl_.InsertColumn(c, columns[c].title,
                           static_cast<int>(columns[c].width * kDialogUnitPixels));
  AddAnchor(kList, 0, 0, 100, 100);
  AddAnchor(kResetButton, 0, 100, 0, 0);
  AddAnchor(kDeleteButton, 0, 100, 0, 0);
  AddAnchor(kAutoResetCheck, 100, 100, 0, 0);
  AddAnchor(kAddButton, 100, 100, 0, 0);
  autoReset_ = LoadObservationsAutoReset().value_or(autoReset_);
  CheckDlgButton(kAutoResetCheck, autoReset_ != 0 ? 1 : 0);
  return true;
}

bool CObservationsDlg::AddObservation(const ImgFrame& stackFirst, const ImgFrame& stackLast,
                                      std::span<const CatalogStar* const> compStars,
                                      const ObservationMeasurement& m, ObsRecord* out) {
  const ImgFrame* setFirst = main_.FirstFrame();
  if (!setFirst) return false;
  const StarCatalogSettings& settings = main_.starCatalog.settings;
  if (!settings.valid) {
    main_.ShowInfo(kCatalogSettingsOutdated);
    return false;
  }
  ObservationFrameValues frames =
      FrameValuesOf(*setFirst, stackFirst, stackLast, ApertureSettings{});
  frames.band =
      static_cast<std::int16_t>(GetCatalogBandForImage(settings, main_.starCatalog, m.firstIndex));
  frames.band2 = static_cast<std::int16_t>(GetCatalogBand2ForImage(settings, &main_, m.firstIndex));
  frames.catalog = ObsCatalogCode(settings.catalogIndex);
  ObsRecord record = BuildObservationRecord(m, frames, compStars);
  if (out) {
    *out = std::move(record);
    return true;
  }
  records_.push_back(std::move(record));
  AddListRow(records_.size() - 1);
  return true;
}

void CObservationsDlg::AddListRow(std::size_t index) {
  if (index >= records_.size()) return;
  const ObsRecord* previous = index > 0 ? &records_[index - 1] : nullptr;
  const auto cells = ObservationRowTexts(records_[index], previous, static_cast<int>(index) + 1,
                                         main_.ActiveTiming(), main_.stackedSet);
  const int row = listCtrl_.GetItemCount();
  listCtrl_.InsertItem(row, cells[0]);
  for (int c = 1; c < kObservationColumnCount; ++c) listCtrl_.SetItemText(row, c, cells[c]);
  listCtrl_.EnsureVisible(row);
}

void CObservationsDlg::OnSelectionChanged() {
  const int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  if (ignoreSelection_) {
    ignoreSelection_ = false;
    return;
  }
  current_ = row;
  ShowObservation();
}

void CObservationsDlg::ShowObservation() {
  const ImgFrame* first = main_.FirstFrame();
  if (!first || first->placeholder) return;
  CImgViewerDlg* viewer = links_.showViewer ? links_.showViewer() : nullptr;
  if (!viewer || current_ < 0 || static_cast<std::size_t>(current_) >= records_.size()) return;
  const ObsRecord& record = records_[static_cast<std::size_t>(current_)];
  if (record.firstIndex == record.lastIndex) {
    viewer->ShowFrame(record.firstIndex);
    viewer->CenterOnPixel(record.x, record.y);
    viewer->Redraw();
  } else if ((record.flags & kObsPerImageOffsets) != 0) {
    if (links_.showImages) links_.showImages(record, kObservationStackSource);
  } else if (links_.showStack) {
    links_.showStack(record, kObservationStackSource);
  }
}

void CObservationsDlg::DeleteSelected() {
  std::vector<bool> selected(records_.size(), false);
  for (int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = listCtrl_.GetNextItem(row, LVNI_SELECTED))
    if (static_cast<std::size_t>(row) < selected.size())
      selected[static_cast<std::size_t>(row)] = true;
  ObsRecordList kept;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (!selected[i]) kept.push_back(std::move(records_[i]));
  records_ = std::move(kept);
  listCtrl_.DeleteAllItems();
  for (std::size_t i = 0; i < records_.size(); ++i) AddListRow(i);
}

void CObservationsDlg::ResetList() {
  records_.clear();
  listCtrl_.DeleteAllItems();
}

void CObservationsDlg::OnAutoResetToggled() {
  autoReset_ = autoReset_ != 0 ? 0 : 1;
  CheckDlgButton(kAutoResetCheck, autoReset_ != 0 ? 1 : 0);
  SaveObservationsAutoReset(autoReset_);
}

void CObservationsDlg::OnAddToTargetList() {
  if (records_.empty()) return ShowError(*this, "No observations to be added");
  std::optional<AdesDesignations> proposed;
  if (links_.trackMatch)
    if (const std::optional<KnownObjectMatch> match = links_.trackMatch())
      proposed = GetMatchAdesDesignations(*match);
  const std::uint8_t known = proposed ? 1 : 0;
  CLabelADESDlg label(this);
  if (proposed) {
    label.proposedPermID = proposed->permID;
    if (IsProvisionalDesignation(proposed->provID)) label.proposedProvID = proposed->provID;
  }
  if (label.DoModal() != IDOK) return;
  CObsListADESDlg* list = links_.showObsList ? links_.showObsList() : nullptr;
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer() : nullptr;
  if (!list) return;
  if (!viewer) return ShowError(*this, "GetDlgImgViewer() returned NULL");
  const AdesDesignations chosen{label.permID, label.provID};
  LabelTarget(*viewer, chosen, label.trkSub);
  for (ObsRecord& record : records_) {
    SetFieldText(record.permID, chosen.permID);
    SetFieldText(record.provID, chosen.provID);
    SetFieldText(record.trkSub, label.trkSub);
    AppendCopy(list->Records(), record, known);
    AddOverlayLabel(*viewer, record);
  }
  list->RefillList();
  if (AutoReset()) ResetList();
  viewer->Redraw();
}

void CObservationsDlg::LabelTarget(CImgViewerDlg& viewer, const AdesDesignations& chosen,
                                   std::string_view trkSub) {
  FormatMotionText(viewer.panels, chosen.permID, chosen.provID, trkSub, TargetMotion(records_));
}

bool CObservationsDlg::AddOverlayLabel(CImgViewerDlg& viewer, const ObsRecord& record) {
  return FormatExposureText(main_, main_, main_, viewer.panels, record);
}
