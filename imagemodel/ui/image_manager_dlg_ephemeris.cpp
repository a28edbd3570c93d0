// The image manager's ephemerides: attaching, the ephemeris columns, the followed positions of
// the run's frames, interpolation and the motion for stacking along the object.
#include <QTreeWidget>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/jpl_interface_settings.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

namespace {

// Text c of EphemerisColumnTexts goes to column 11 + c, so the magnitude column, 14, shows text 3.
constexpr int kEphemerisFirstColumn = 11;
constexpr int kMagnitudeColumn = 14;

// The title is set on the Qt tree under the list control. Nothing happens when that widget is no
// tree, has no header item or has too few columns.
void SetColumnTitle(platform::ui::CListCtrl& list, int column, const char* title) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  if (tree && tree->headerItem() && column < tree->columnCount())
    tree->headerItem()->setText(column, title);
}

// The active observatory's site (none: 0, 0, 0), and a TLE target's visibility.
HorizonsRowSite RowSite(const CSkyloomDlg* main) {
  HorizonsRowSite site;
  if (main && main->activeObservatoryFlag) {
    const Observatory& o = main->observatory;
    // The stored angles carry their sign in the hemisphere field: a latitude of 33.5 with
    // latHemisphere 1 becomes -33.5. Longitude follows the same rule.
    site.latitude = o.latHemisphere == 1 ? -o.latitude : o.latitude;
    site.longitude = o.lonHemisphere == 1 ? -o.longitude : o.longitude;
    site.altitudeMetres = o.height;
  }
  JplInterfaceSettings settings;
  LoadJplInterfaceSettings(settings);
  // Comes from the stored Horizons settings, so it is set with or without an active observatory.
  site.visibility = settings.lookupType == kLookupTle;
  return site;
}

}  // namespace

// Without a main window the timing is a default ObservationTiming and the set counts as not
// stacked.
EphemerisTiming CImageManagerDlg::EntryTiming() const {
  return {main_ ? main_->ActiveTiming() : ObservationTiming{}, main_ && main_->stackedSet};
}

void CImageManagerDlg::ShowRowEphemeris(int row, ImgMgrEntry& entry) {
  const bool has = ShowEntryEphemeris(entry, nullptr, ephemerides_);
  const auto texts = EphemerisColumnTexts(has ? entry.ephemeris.get() : nullptr);
  for (int c = 0; c < kEphemerisColumnCount; ++c)
    list_.SetItemText(row, kEphemerisFirstColumn + c, texts[c]);
}

// Matches the points to the entries under mutex_, then does the rest unlocked: the message box,
// the push to the frames and the hooks. The magnitude title is put back first, so that a
// visibility title from an earlier attach does not stay over magnitudes.
void CImageManagerDlg::AttachEphemeris(std::string_view path, int sourceType,
                                       std::span<const SatelliteSample> samples) {
  SetColumnTitle(list_, kMagnitudeColumn, "EPH_MAG");
  AttachOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    const HorizonsRowSite site =
        sourceType == kEphSourceHorizons ? RowSite(main_) : HorizonsRowSite{};
    outcome = AttachEphemerisToEntries(entries_, path, sourceType, samples, ephemerides_,
                                       EntryTiming(), site);
    // kNoPoints passes this test too: the columns are still rewritten, and the frames and the
    // attached hook still follow below.
    if (outcome != AttachOutcome::kNoImages && outcome != AttachOutcome::kUnreadable) {
      if (ephemerides_.visibilityColumn) SetColumnTitle(list_, kMagnitudeColumn, "EPH_VIS");
      ShowEphemerisColumns();
    }
  }
  // These two outcomes end here, so the columns and the frames' object positions stay as they
  // were.
  if (outcome == AttachOutcome::kNoImages || outcome == AttachOutcome::kUnreadable) {
    if (seams_.ephemerisFailed) seams_.ephemerisFailed();
    return;
  }
  // An automatic or script run must not stop at a box that waits for an answer.
  const bool unattended = main_ && (main_->autoRunActive || main_->scriptRunActive);
  if (outcome == AttachOutcome::kNoPoints && !unattended)
    platform::MessageBox(GetSafeHwnd(), "No ephemeris was generated.", "Info", platform::MB_OK);
  // Has to come after the locked block: PushObjectPositions locks mutex_ itself, and a std::mutex
  // must not be locked twice by one thread.
  PushObjectPositions();
  ShowWindow(platform::ui::SW_SHOW);
  if (seams_.ephemerisAttached) seams_.ephemerisAttached();
}

// Takes no lock; both AttachEphemeris and RestoreEphemerisPoints call it while holding mutex_,
// since it reads the entries behind the rows.
void CImageManagerDlg::ShowEphemerisColumns() {
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const ImgMgrEntry* entry = list_.EntryOfRow(row);
    const auto texts = EphemerisColumnTexts(entry ? entry->ephemeris.get() : nullptr);
    for (int c = 0; c < kEphemerisColumnCount; ++c)
      list_.SetItemText(row, kEphemerisFirstColumn + c, texts[c]);
  }
}

void CImageManagerDlg::RestoreEphemerisPoints(EphemerisList points) {
  {
    std::lock_guard lock(mutex_);
    // The points are moved in before the match because MatchEphemeris reads them from
    // ephemerides_.
    ephemerides_.points = std::move(points);
    MatchEphemeris(entries_, ephemerides_.points, ephemerides_, EntryTiming());
    ShowEphemerisColumns();
  }
  PushObjectPositions();
  ShowWindow(platform::ui::SW_SHOW);
}

// Does nothing until the run has a first frame. Later frames that are null are passed on as null
// pointers, which keeps each frame at its index.
void CImageManagerDlg::PushObjectPositions() {
  if (!main_ || main_->runFrames.empty() || !main_->runFrames.front()) return;
  std::vector<ImgFrame*> frames;
  for (auto& f : main_->runFrames) frames.push_back(f.get());
  std::lock_guard lock(mutex_);
  ::PushObjectPositions(entries_, frames);
}

std::optional<EphemerisPoint> CImageManagerDlg::InterpolateEphemeris(double t) const {
  return ::InterpolateEphemeris(ephemerides_.points, t);
}

// Takes the first and last selected rows as the two ends of the motion, and reads the frame at the
// same index as each row. A missing plate solution on the first frame is the one failure reported
// in a box, unless quiet; the others just return nullopt.
std::optional<EphemerisMotion> CImageManagerDlg::GetEphemerisMotion(bool quiet) {
  if (!main_ || main_->runFrames.empty() || !main_->runFrames.front()) return std::nullopt;
  const ImgFrame& firstFrame = *main_->runFrames.front();
  if (!firstFrame.plateSolutionValid()) {
    if (!quiet)
      platform::MessageBox(GetSafeHwnd(),
                           "First image lacks WCS information -- please plate solve it", "Error",
                           platform::MB_OK);
    return std::nullopt;
  }
  const int rows = list_.GetItemCount();
  // The mask is needed only for the call; the code below uses first and last.
  std::vector<std::int32_t> mask(static_cast<std::size_t>(std::max(rows, 0)), 0);
  int first = -1, last = -1;
  GetSelectedIndices(mask, first, last);
  const int frames = static_cast<int>(main_->runFrames.size());
  // Rows and frames are counted separately and can differ: with 5 rows and 3 frames, a last index
  // of 4 has a row but no frame.
  if (first < 0 || last < 0 || first >= rows || last >= rows || first >= frames || last >= frames)
    return std::nullopt;
  const ImgFrame* f = main_->runFrames[first].get();
  const ImgFrame* l = main_->runFrames[last].get();
  const ImgMgrEntry* ef = list_.EntryOfRow(first);
  const ImgMgrEntry* el = list_.EntryOfRow(last);
  if (!f || !l) return std::nullopt;
  const EphemerisTiming timing = EntryTiming();
  // The times come from the frames and the ephemerides from the list entries. A row without an
  // entry passes a null ephemeris on, whereas a null frame has already returned above.
  return ComputeEphemerisMotion(
      ef ? ef->ephemeris.get() : nullptr, el ? el->ephemeris.get() : nullptr,
      EntryMidTime(f->obsTime(), f->exposure(), timing),
      EntryMidTime(l->obsTime(), l->exposure(), timing), firstFrame, ephemerides_.points);
}
