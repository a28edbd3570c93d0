/*
 * Turns brightness measurements of standard stars into transform coefficients through three
 * windows linked by callbacks. The measurement window gathers records from the loaded frames, from
 * the star under the crosshairs or from a text file, and passes them on with a matching radius.
 * The pairs window combines them into pairs, filters them, and shows a table and a graph with a
 * fitted line. On request it fills the coefficients window, which presents the result as text that
 * can be saved. Table rows carry indices into the vectors behind them, so a table has to be
 * rebuilt whenever its vector is reordered or shortened.
 */
#include "photometry/ui/std_transform_dlgs.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "imagemodel/img_frame.h"
#include "photometry/band_table.h"
#include "photometry/transform_measurement_file.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/ui/choosers.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kStatus = 1559, kFilterCombo = 1831, kBandCombo = 1532;
constexpr int kCreate = 1857, kAddSingle = 1858, kListDelete = 33777, kShowTimer = 1, kLoad = 33740,
              kSave = 33741, kCreateMenu = 33742, kReset = 33743, kGenerateFromMeasurements = 33745,
              kDeleteKey = 32829;
// Some ids, such as 1831 and 1532, also appear in the group above. They belong to different
// dialogs, where each id is looked up within its own window.
constexpr int kGraph = 1518, kHorzRange = 1520, kVertRange = 1519, kMinSnr = 1328, kMaxSnr = 1329,
              kMinAdu = 1330, kMaxAdu = 1331, kRefresh = 1124, kRestore = 1490, kGenerate = 1775,
              kHorizontal = 1831, kVertical = 1532, kSize = 1533;
constexpr int kText = 1377, kFileSave = 57603;
// Descriptions and patterns alternate, separated by bars, and a double bar ends the list.
constexpr const char* kTextFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
// Upper limit for reading a settings or measurement file: 64 shifted left by 20 bits is 67,108,864
// bytes, or 64 MiB.
constexpr std::uint64_t kMostBytes = std::uint64_t{64} << 20;

struct Column {
  const char* title;
  int width;
};
constexpr Column kMeasurementColumns[] = {{"Num", 50},      {"Filter", 60},  {"Date", 60},
                                          {"TrueMag", 60},  {"InstMag", 60}, {"Err_True", 60},
                                          {"Err Inst", 60}, {"SNR", 60}};
// Upper-case F stands over the true values and lower-case f over the instrumental ones. Recompute
// fills these columns by position, so the order here and there must agree.
constexpr Column kPairColumns[] = {{"Num", 50},    {"Type", 60},   {"(F1-F2)", 60}, {"(f1-f2)", 60},
                                   {"Err_F1", 60}, {"Err_F2", 60}, {"Err_f1", 60},  {"Err_f2", 60}};

template <std::size_t N>
void InsertColumns(CMyListCtrlMFC& list, const Column (&columns)[N]) {
  int c = 0;
  for (const Column& column : columns) list.InsertColumn(c++, column.title, column.width);
}

// Formats a time in seconds as UTC with milliseconds. The calendar call takes whole seconds, so
// the fraction is split off and added back to the seconds: a time of 12.5 gives 12 and 0.5,
// printed as 12.500.
std::string DateText(double time) {
  // Rounding down, not toward zero, keeps the fraction from being negative: -0.25 splits into -1
  // and 0.75.
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* t = TimeToCalendarUtc(&whole);
  if (!t) return "?";
  return PrintfText("%i-%02i-%02iT%02i:%02i:%04.3f", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                    t->tm_hour, t->tm_min, t->tm_sec + (time - whole));
}

std::string PairsSettingsPath() {
  return DataFolderFile("/settings_std_mag_pairs.dat");
}

}  // namespace

// ---- Transform Coefficients ----

CStdCoefficientsDlg::CStdCoefficientsDlg(std::string telescope, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), telescope_(std::move(telescope)) {
  text_.SetFaceName("Consolas");
  text_.SetPointSize(200);
  text_.SetApplySize(true);
  AddCommandHandler(kFileSave, [this] { Save(); });
}

void CStdCoefficientsDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CStdCoefficientsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kText, kStretch, kStretch, true);
  return true;
}

// Writes the current coefficients and a UTC time stamp into the text control. The text is a
// snapshot, so this has to be called again after the coefficients change, as the pairs window
// does.
void CStdCoefficientsDlg::ShowCoefficients() {
  const std::int64_t now = std::time(nullptr);
  const std::tm* t = TimeToCalendarUtc(&now);
  CoefficientsFileStamp stamp{VARNU_VERSION_TEXT, telescope_};
  // If the time cannot be converted, the stamp keeps the date values it was constructed with.
  if (t) {
    stamp.year = t->tm_year + 1900, stamp.month = t->tm_mon + 1, stamp.day = t->tm_mday;
    stamp.hour = t->tm_hour, stamp.minute = t->tm_min, stamp.second = t->tm_sec;
  }
  text_.SetWindowText(CoefficientsFileText(coefficients_, stamp));
}

// Saves the text held by the control, not a fresh rendering of the coefficients.
void CStdCoefficientsDlg::Save() {
  const auto chosen = Choose({ChooserRequest::Kind::SaveFile, "Save", kTextFilter, ""});
  if (!chosen) return;
  // The extension is replaced, so choosing "night.csv" writes "night.txt". The question about
  // overwriting is asked here because it has to concern this final name, which may differ from the
  // chosen one.
  const std::string path = RemoveExtension(*chosen) + ".txt";
  if (FileExists(path) && platform::MessageBox(GetSafeHwnd(), "File exists.  Overwrite it?",
                                               "Warning", platform::MB_YESNO) != platform::IDYES)
    return;
  // A true result means that the write failed.
  if (WriteWholeFile(path, text_.GetWindowText(), "x"))
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing.", "Error",
                         platform::MB_OK);
}

// ---- Standard Magnitude Pairs ----

CStdMagPairsDlg::CStdMagPairsDlg(std::vector<TransformMeasurement> measurements, double radius,
                                 std::function<CStdCoefficientsDlg*()> openCoefficients,
                                 CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      pairs_(BuildStdMagPairs(measurements, radius)),
      openCoefficients_(std::move(openCoefficients)) {
  AddCommandHandler(kRefresh, [this] { RefreshFilter(); });
  AddCommandHandler(kRestore, [this] {
    // Brings back points that were set aside. The excluded flag is not touched here.
    for (StdMagPair& p : pairs_) p.deactivated = false, p.deleted = false;
    Recompute();
  });
  AddCommandHandler(kGenerate, [this] { GenerateCoefficients(); });
  AddMessageHandler(kMsgProgress, [this](platform::Message& m) { return OnProgress(m); });
  AddNotifyHandler(kHorizontal, CBN_SELCHANGE, [this] {
    // The vertical choices depend on the horizontal type, so they are refilled before Recompute
    // reads them. Otherwise the old position would be looked up in the new type's list.
    FillVerticalChoices();
    Recompute();
  });
  AddNotifyHandler(kVertical, CBN_SELCHANGE, [this] { Recompute(); });
  AddNotifyHandler(kSize, CBN_SELCHANGE, [this] {
    // List position 0 is size 1. The graph holds its own copy of the size, so both are set before
    // the redraw.
    settings_.symbolSize = Item<CComboBox>(kSize)->GetCurSel() + 1;
    graph_.symbolSizeLevel = settings_.symbolSize;
    Recompute();
    SaveSettings();
  });
}

void CStdMagPairsDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kGraph, graph_);
  BindControl(kHorzRange, horizontal_);
  BindControl(kVertRange, vertical_);
}

bool CStdMagPairsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (const auto bytes = ReadWholeFile(PairsSettingsPath(), kMostBytes)) {
    ByteReader r(*bytes);
    // The record after the tag is 88 bytes: two doubles (16), three 32-bit integers (12) and 60
    // bytes of padding. Since the length is checked first, the reads below cannot run out of data.
    // A file with another tag or a shorter one leaves the default settings in place.
    if (r.Int32() == 0x20002 && r.remaining() >= 88) {
      settings_.minSnr = *r.Double(), settings_.maxSnr = *r.Double();
      settings_.minAdu = *r.Int32(), settings_.maxAdu = *r.Int32();
      // The clamp keeps a stored value within the six entries of the size list, where it is used
      // as a position after subtracting 1.
      settings_.symbolSize = std::clamp(*r.Int32(), 1, 6);
    }
  }
  InsertColumns(list_, kPairColumns);
  AddControl(kList, kKeep, kStretch, true);
  AddControl(kGraph, kStretch, kStretch, true);
  AddControl(kHorzRange, kStretch, kMove, true);
  AddControl(kVertRange, kMove, kStretch, true);
  graph_.recompute = [this] { Recompute(); };
  // The callbacks capture nothing; the window reaches them through the void pointer, which must be
  // the CStdMagPairsDlg passed as the third argument.
  SetUpGraphAxes(
      horizontal_, vertical_, this,
      [](void* o) { static_cast<CStdMagPairsDlg*>(o)->OnAxisRange(true); },
      [](void* o) { static_cast<CStdMagPairsDlg*>(o)->OnAxisRange(false); });
  for (int id : {kMinSnr, kMaxSnr, kMinAdu, kMaxAdu, kRefresh, kRestore, kGenerate, kHorizontal,
                 kVertical, kSize})
    AddControl(id, kKeep, kMove, false);
  SetDlgItemText(kMinSnr, PrintfText("%.2f", settings_.minSnr));
  SetDlgItemText(kMaxSnr, PrintfText("%.2f", settings_.maxSnr));
  SetDlgItemText(kMinAdu, PrintfText("%i", settings_.minAdu));
  SetDlgItemText(kMaxAdu, PrintfText("%i", settings_.maxAdu));
  // The order matters: the vertical list is filled from the selected pair type, and Recompute
  // reads both selections.
  FillPairTypes();
  FillVerticalChoices();
  auto* size = Item<CComboBox>(kSize);
  for (int k = 1; k <= 6; ++k) size->AddString(PrintfText("%i", k));
  size->SetCurSel(settings_.symbolSize - 1);
  graph_.symbolSizeLevel = settings_.symbolSize;
  Recompute();
  return true;
}

// Offers just the pair types that occur in the data. With no pairs the list stays empty,
// SelectedType returns null and SelectedKind returns -99.
void CStdMagPairsDlg::FillPairTypes() {
  auto* combo = Item<CComboBox>(kHorizontal);
  combo->ResetContent();
  for (const PairType* t : PresentPairTypes(pairs_)) combo->AddString(std::string(t->text));
  if (combo->GetCount() > 0) combo->SetCurSel(0);
}

// The type is found again by its displayed text, so the texts in the list must be exactly those of
// the pair type table. The const_cast is there because Item is not a const method.
const PairType* CStdMagPairsDlg::SelectedType() const {
  auto* combo = const_cast<CStdMagPairsDlg*>(this)->Item<CComboBox>(kHorizontal);
  const int pick = combo->GetCurSel();
  return pick < 0 ? nullptr : FindPairType(combo->GetLBText(pick));
}

void CStdMagPairsDlg::FillVerticalChoices() {
  auto* combo = Item<CComboBox>(kVertical);
  combo->ResetContent();
  if (const PairType* t = SelectedType())
    for (const PairVertical& v : t->verticals) combo->AddString(std::string(v.text));
  if (combo->GetCount() > 0) combo->SetCurSel(0);
}

int CStdMagPairsDlg::SelectedKind() const {
  const PairType* t = SelectedType();
  const int pick = const_cast<CStdMagPairsDlg*>(this)->Item<CComboBox>(kVertical)->GetCurSel();
  // -99 stands for "no valid choice". The upper bound check protects the array access below if the
  // list and the type's choices ever differ in length.
  if (!t || pick < 0 || pick >= static_cast<int>(t->verticals.size())) return -99;
  return t->verticals[static_cast<std::size_t>(pick)].kind;
}

// Brings everything on display in line with the selections, filters and flags. Pair values are
// computed first, as the table, the fit and the graph all read them, and the line is fitted before
// FillGraph because its slope goes into the title. Handlers that change a selection, a filter or a
// flag end up here.
void CStdMagPairsDlg::Recompute() {
  const PairType* type = SelectedType();
  ComputePairValues(pairs_, type, SelectedKind(), settings_);
  // SendMessage runs OnProgress before it returns, so the notice is set while the table is still
  // to be filled.
  SendMessage(kMsgProgress, 2, 0);
  list_.DeleteAllItems();
  for (std::size_t k = 0; k < pairs_.size(); ++k) {
    const StdMagPair& p = pairs_[k];
    // Deactivated pairs are left out of the table, while the graph goes on showing them until they
    // are also marked deleted.
    if (p.excluded || p.deactivated) continue;
    const int row = list_.GetItemCount();
    list_.InsertItem(row, PrintfText("%i", row + 1));
    // Skipped pairs make row numbers and pair indices drift apart: if pair 0 is excluded, row 0
    // holds pair 1. The index is therefore stored with the row.
    list_.SetItemData(row, static_cast<std::intptr_t>(k));
    const double cells[] = {p.x,       p.instMag1 - p.instMag2, p.errTrue1, p.errTrue2, p.errInst1,
                            p.errInst2};
    list_.SetItemText(row, 1, p.typeName);
    // Columns 0 and 1 hold the number and the type, so value 0 goes to column 2 and value 5 to
    // column 7.
    for (int c = 0; c < 6; ++c) list_.SetItemText(row, c + 2, PrintfText("%.4f", cells[c]));
  }
  fit_ = FitLine(pairs_);
  // FillGraph appends its points, so the graph is emptied first.
  graph_.Clear();
  graph_.settings.title = "Loading...";
  FillGraph();
  SendMessage(kMsgProgress, 0, 0);
}

// Handles two stages: 2 announces that the table is being filled, and 0 that loading is complete
// and the message can go. Any other value just redraws the graph.
platform::LRESULT CStdMagPairsDlg::OnProgress(const platform::Message& m) {
  if (m.wParam == 2) {
    graph_.settings.title = "Populating list control...";
  } else if (m.wParam == 0) {
    graph_.settings.messageMode = false;
    graph_.settings.message = "Loading complete";
    list_.Invalidate();
  }
  graph_.Redraw();
  return 0;
}

// Hands the graph its points, axis ranges, labels and fitted line. The points are addresses of
// elements in pairs_, so that vector must not grow or be reordered while the graph holds them.
void CStdMagPairsDlg::FillGraph() {
  double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
  for (StdMagPair& p : pairs_) {
    p.selected = false;
    if (p.excluded || (p.deactivated && p.deleted)) continue;
    graph_.points.push_back(&p);
    xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
  }
  GraphSettings& s = graph_.settings;
  // With no points the starting limits remain crossed (1e30 above -1e30), and the previous axis
  // ranges are kept.
  if (xMin <= xMax) {
    // A quarter of the span is added on each side: x values from 0 to 2 give an axis from -0.5 to
    // 2.5.
    const double px = (xMax - xMin) / 4.0, py = (yMax - yMin) / 4.0;
    s.xMin = xMin - px, s.xMax = xMax + px, s.yMin = yMin - py, s.yMax = yMax + py;
    graph_.rangeSet = true;
  }
  ShowGraphRanges(horizontal_, vertical_, s);
  auto* hc = Item<CComboBox>(kHorizontal);
  auto* vc = Item<CComboBox>(kVertical);
  s.xAxisText = hc->GetCurSel() >= 0 ? hc->GetLBText(hc->GetCurSel()) : "";
  s.yAxisText = vc->GetCurSel() >= 0 ? vc->GetLBText(vc->GetCurSel()) : "";
  s.showFittedLine = true, s.lineSlope = fit_.slope, s.lineIntercept = fit_.intercept;
  s.title = PrintfText("Slope: %.3f   R2: %.3f", fit_.slope, fit_.rSquared);
  s.xLabelFormat = s.yLabelFormat = "%.1f";
  s.messageMode = false;
  s.yInverted = false;
  graph_.Redraw();
}

// Applies a range set by the user and only redraws. Calling Recompute here would let FillGraph
// replace that range with one derived from the points.
void CStdMagPairsDlg::OnAxisRange(bool horizontal) {
  ApplyAxisRange(horizontal ? horizontal_ : vertical_, graph_.settings);
  graph_.Redraw();
}

void CStdMagPairsDlg::GenerateCoefficients() {
  CStdCoefficientsDlg* window = openCoefficients_ ? openCoefficients_() : nullptr;
  if (!window) return;
  window->ClearCoefficients();
  // The leading colons select the free function; without them the name would mean this method,
  // which takes no arguments.
  window->Coefficients() = ::GenerateCoefficients(pairs_, settings_);
  window->ShowCoefficients();
  // Sets the pair values, table and graph for the selected type again, now that the pairs have
  // been through the calculation.
  Recompute();
}

// The limits take effect when the refresh button is pressed, not while the user types. They are
// saved after use, so the window opens with them next time.
void CStdMagPairsDlg::RefreshFilter() {
  settings_.minSnr = ReadLeadingDouble(GetDlgItemText(kMinSnr));
  settings_.maxSnr = ReadLeadingDouble(GetDlgItemText(kMaxSnr));
  settings_.minAdu = ReadLeadingInt(GetDlgItemText(kMinAdu));
  settings_.maxAdu = ReadLeadingInt(GetDlgItemText(kMaxAdu));
  Recompute();
  SaveSettings();
}

// The order and widths must match the reading code in OnInitDialog. The values take 28 bytes and
// the padding 60, which gives the 88 bytes expected there after the tag. A changed layout needs a
// new tag, or old files would be misread.
void CStdMagPairsDlg::SaveSettings() const {
  ByteWriter w;
  w.Int32(0x20002);
  w.Double(settings_.minSnr), w.Double(settings_.maxSnr);
  w.Int32(settings_.minAdu), w.Int32(settings_.maxAdu), w.Int32(settings_.symbolSize);
  w.Zeros(60);
  WriteFileAtomic(PairsSettingsPath(), w.bytes());
}

// ---- Generate Transform Coefficients ----

CGenerateTransformsDlg::CGenerateTransformsDlg(GenerateTransformsLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kCreate, [this] { CreateMeasurements(); });
  AddCommandHandler(kCreateMenu, [this] { CreateMeasurements(); });
  AddCommandHandler(kAddSingle, [this] { AddSingleMeasurement(); });
  AddCommandHandler(kListDelete, [this] { DeleteSelected(); });
  // The selected measurement is shown from the timer, one tick after the list reports a change.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kShowTimer, 1); });
  AddCommandHandler(kReset, [this] {
    measurements_.clear();
    RefreshList();
  });
  AddCommandHandler(kSave, [this] { SaveMeasurements(); });
  AddCommandHandler(kLoad, [this] {
    if (const auto chosen = Choose({ChooserRequest::Kind::OpenFile, "Load", kTextFilter, ""}))
      LoadMeasurements(*chosen);
  });
  AddCommandHandler(kGenerateFromMeasurements, [this] {
    // Passes the measurements as they are now, with the matching radius taken from the first
    // frame's scale.
    if (links_.openPairs) links_.openPairs(measurements_, Radius());
  });
  AddNotifyHandler(kFilterCombo, CBN_SELCHANGE, [this] {
    auto* filters = Item<CComboBox>(kFilterCombo);
    // The matching images are selected first, and the band then follows the filter name where it
    // can.
    if (links_.selectByFilter && filters->GetCurSel() >= 0)
      links_.selectByFilter(filters->GetLBText(filters->GetCurSel()));
    SyncBandToFilter();
  });
  AddMessageHandler(kDeleteKey, [this](platform::Message&) -> platform::LRESULT {
    DeleteSelected();
    return 0;
  });
}

void CGenerateTransformsDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CGenerateTransformsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  InsertColumns(list_, kMeasurementColumns);
  AddControl(kList, kStretch, kStretch, true);
  AddControl(kStatus, kKeep, kMove, false);
  for (int id : {kFilterCombo, kBandCombo, kCreate, 1858}) AddControl(id, kMove, kMove, false);
  auto* filters = Item<CComboBox>(kFilterCombo);
  std::vector<std::string> seen;
  if (links_.imageFilters)
    for (const std::string& f : links_.imageFilters())
      if (std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
  for (const std::string& f : seen) filters->AddString(f);
  if (filters->GetCount() > 0) filters->SetCurSel(0);
  auto* bands = Item<CComboBox>(kBandCombo);
  // The bands are added in index order, so a position in this list is also the band index. Inputs
  // and SyncBandToFilter rely on that, so the list must not be sorted or shortened.
  for (int b = 0; b < kBandIndexCount; ++b) bands->AddString(BandNameFromIndex(b));
  bands->SetCurSel(0);
  SyncBandToFilter();
  SetDlgItemText(kStatus, "Ready.");
  return true;
}

// Selects the band that the filter name denotes. Names that match no band leave the band list as
// the user set it, and so do "Rc" and "Ic", even when they have an index.
void CGenerateTransformsDlg::SyncBandToFilter() {
  auto* filters = Item<CComboBox>(kFilterCombo);
  if (filters->GetCurSel() < 0) return;
  const int band = BandIndexFromName(filters->GetLBText(filters->GetCurSel()));
  const std::string text = filters->GetLBText(filters->GetCurSel());
  if (band >= 0 && text != "Rc" && text != "Ic") Item<CComboBox>(kBandCombo)->SetCurSel(band);
}

double CGenerateTransformsDlg::Radius() const {
  const auto frames = links_.frames ? links_.frames() : std::vector<const ImgFrame*>{};
  // Five pixels, expressed in arcseconds: a scale of 1.2 gives 6.0. Without a frame the result is
  // 5.0.
  return frames.empty() || !frames.front() ? 5.0 : 5.0 * frames.front()->pixelScale();
}

// Measures the standard stars on the frames taken through the selected filter. Results are added
// to the existing ones, so pressing the button twice lists the same measurements twice.
void CGenerateTransformsDlg::CreateMeasurements() {
  const auto stars = links_.standardStars ? links_.standardStars() : std::nullopt;
  // A missing value means that the Standard Fields window is not open. An empty list passes this
  // test and simply yields no measurements.
  if (!stars) {
    platform::MessageBox(GetSafeHwnd(), "Please open the Standard Fields window first.", "Error",
                         platform::MB_OK);
    return;
  }
  const auto frames = links_.frames ? links_.frames() : std::vector<const ImgFrame*>{};
  if (frames.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please load at least one image", "Error", platform::MB_OK);
    return;
  }
  if (!frames.front()->plateSolutionValid()) {
    platform::MessageBox(GetSafeHwnd(), "Please plate solve the image", "Missing WCS",
                         platform::MB_OK);
    return;
  }
  SetDlgItemText(kStatus, "Creating measurements...");
  auto* filterCombo = Item<CComboBox>(kFilterCombo);
  const std::string filter =
      filterCombo->GetCurSel() >= 0 ? filterCombo->GetLBText(filterCombo->GetCurSel()) : "";
  const std::vector<std::string> rows =
      links_.imageFilters ? links_.imageFilters() : std::vector<std::string>{};
  // Band, plate solution and scale are set once, from the first frame, and serve all the others.
  // The frames must therefore be aligned with the first one and share its size.
  StandardMeasurementInputs in = Inputs(*frames.front());
  // Filter names and frames are matched by position, and the loop stops at the shorter of the two
  // lists.
  for (std::size_t j = 0; j < rows.size() && j < frames.size(); ++j) {
    if (rows[j] != filter) continue;
    const ImgFrame& f = *frames[j];
    in.pixels = PixelFrame{f.pixels(), frames.front()->width(), frames.front()->height()};
    in.time = f.obsTime(), in.imageIndex = static_cast<int>(j);
    for (const StandardStar& s : *stars)
      if (const auto m = CreateStandardMeasurement(in, s)) measurements_.push_back(*m);
  }
  RefreshList();
  SetDlgItemText(kStatus, "Ready.");
}

// Gathers the inputs that do not vary between frames; the caller still has to set pixels, time and
// imageIndex. The result holds a pointer into the given frame, so it must not outlive that frame.
StandardMeasurementInputs CGenerateTransformsDlg::Inputs(const ImgFrame& first) const {
  StandardMeasurementInputs in;
  in.band = const_cast<CGenerateTransformsDlg*>(this)->Item<CComboBox>(kBandCombo)->GetCurSel();
  in.solution = &first.plateSolution();
  in.aperture = links_.aperture ? links_.aperture() : nullptr;
  in.sky = links_.sky ? links_.sky() : nullptr;
  in.catalog = links_.catalog ? links_.catalog() : nullptr;
  in.pixelScale = first.pixelScale();
  return in;
}

// Measures the one standard star nearest to the crosshairs on the image shown in the viewer.
// Unless all the checks pass, nothing is added to the list.
void CGenerateTransformsDlg::AddSingleMeasurement() {
  const auto frames = links_.frames ? links_.frames() : std::vector<const ImgFrame*>{};
  const auto shot = links_.viewerShot ? links_.viewerShot() : std::nullopt;
  if (frames.empty() || !shot) return;
  const auto centre = links_.crosshairSky ? links_.crosshairSky() : std::nullopt;
  if (!centre) {
    platform::MessageBox(GetSafeHwnd(),
                         "Unable to retrive RA,Dec of crosshair coordinates.\r\nPlease make sure "
                         "the image has been plate solved.",
                         "Error", platform::MB_OK);
    return;
  }
  const auto stars = links_.standardStars ? links_.standardStars() : std::nullopt;
  if (!stars) {
    platform::MessageBox(GetSafeHwnd(), "Please open the Standard Fields window first.", "Error",
                         platform::MB_OK);
    return;
  }
  const StandardStar* nearest = nullptr;
  // Starting from the radius makes the search reject anything farther away. With a radius of 5,
  // stars at 7, 4 and 3 arcseconds leave 4 and then 3 as the best. A star exactly at the radius
  // still counts.
  double best = Radius();
  for (const StandardStar& s : *stars) {
    const double d = AngularSeparationArcsec(centre->ra, centre->dec, s.ra, s.dec);
    if (d <= best) best = d, nearest = &s;
  }
  if (!nearest) {
    platform::MessageBox(GetSafeHwnd(),
                         "There is no Standard field star at the location of the crosshairs.",
                         "Error", platform::MB_OK);
    return;
  }
  const ImgFrame& first = *frames.front();
  StandardMeasurementInputs in = Inputs(first);
  if (!first.plateSolutionValid() ||
      shot->pixels.size() != static_cast<std::size_t>(first.width()) * first.height()) {
    platform::MessageBox(GetSafeHwnd(), "Failed to create measurement at the crosshair location",
                         "Error", platform::MB_OK);
    return;
  }
  in.pixels = PixelFrame{shot->pixels, first.width(), first.height()};
  in.time = shot->time, in.imageIndex = shot->imageIndex;
  const auto m = CreateStandardMeasurement(in, *nearest);
  if (!m) {
    platform::MessageBox(GetSafeHwnd(), "Failed to create measurement at the crosshair location",
                         "Error", platform::MB_OK);
    return;
  }
  measurements_.push_back(*m);
  RefreshList();
  SetDlgItemText(kStatus, "Ready.");
}

void CGenerateTransformsDlg::OnTimer(int id) {
  // Timers that are not this window's own go to the base class.
  if (id != kShowTimer) return CResizingDialog::OnTimer(id);
  KillTimer(kShowTimer);
  ShowSelectedMeasurement();
}

void CGenerateTransformsDlg::ShowSelectedMeasurement() {
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || !links_.viewerShot || !links_.viewerShot()) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  // The list may have changed between the notification and the timer, so the index is checked
  // before use.
  if (index >= measurements_.size()) return;
  const TransformMeasurement& m = measurements_[index];
  const auto frames = links_.frames ? links_.frames() : std::vector<const ImgFrame*>{};
  // Finds the frame closest in time to the measurement, since a loaded file may hold times that
  // match no frame exactly. For frames at 10, 20 and 30, a time of 21 picks the second. On a tie
  // the earlier frame in the list stays.
  int nearest = -1;
  for (std::size_t k = 0; k < frames.size(); ++k)
    if (nearest < 0 || std::fabs(frames[k]->obsTime() - m.time) <
                           std::fabs(frames[static_cast<std::size_t>(nearest)]->obsTime() - m.time))
      nearest = static_cast<int>(k);
  // The image is chosen before centring, so that the position is applied to the frame now on view.
  if (nearest >= 0 && links_.selectImage) links_.selectImage(nearest);
  if (links_.centreOnSky) links_.centreOnSky(m.ra, m.dec);
}

// Sorts the measurements by time and rebuilds the table. It has to follow each change to
// measurements_, because the indices stored with the rows are valid just for the order they were
// made from. The stable sort keeps measurements of equal time in the order they were added.
void CGenerateTransformsDlg::RefreshList() {
  std::stable_sort(measurements_.begin(), measurements_.end(),
                   [](auto& a, auto& b) { return a.time < b.time; });
  list_.DeleteAllItems();
  for (std::size_t k = 0; k < measurements_.size(); ++k) {
    const TransformMeasurement& m = measurements_[k];
    const int row = list_.GetItemCount();
    list_.InsertItem(row, PrintfText("%i", row + 1));
    list_.SetItemData(row, static_cast<std::intptr_t>(k));
    const std::string cells[] = {BandNameFromIndex(m.band),     DateText(m.time),
                                 PrintfText("%.4f", m.trueMag), PrintfText("%.4f", m.instMag),
                                 PrintfText("%.4f", m.errTrue), PrintfText("%.4f", m.errInst),
                                 PrintfText("%.2f", m.snr)};
    int c = 1;
    for (const std::string& cell : cells) list_.SetItemText(row, c++, cell);
  }
}

void CGenerateTransformsDlg::DeleteSelected() {
  int last = -1;
  // The rows are marked first and erased together afterwards; erasing inside the loop would shift
  // the indices held by the remaining rows. After the loop, last is the lowest selected row on
  // screen, or -1 if nothing was selected.
  for (int row = -1; (row = list_.GetNextItem(row, LVNI_SELECTED)) >= 0; last = row)
    measurements_[static_cast<std::size_t>(list_.GetItemData(row))].markDelete = true;
  std::erase_if(measurements_, [](const TransformMeasurement& m) { return m.markDelete; });
  RefreshList();
  SetDlgItemText(kStatus, "Ready.");
  if (last >= 0 && list_.GetItemCount() > 0)
    list_.EnsureVisible(std::min(last, list_.GetItemCount() - 1));
}

// Adds the file's measurements to those already listed; the reset command is what empties the
// list.
void CGenerateTransformsDlg::LoadMeasurements(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostBytes);
  if (!bytes) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for reading", "Error",
                         platform::MB_OK);
    return;
  }
  for (const TransformMeasurement& m : ParseMeasurementFile(
           std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
    if (m.band >= 0) measurements_.push_back(m);
  RefreshList();
}

void CGenerateTransformsDlg::SaveMeasurements() {
  const auto chosen = Choose({ChooserRequest::Kind::SaveFile, "Save", kTextFilter, ""});
  if (!chosen) return;
  // The final name always ends in ".txt", so the overwrite question is asked about this path and
  // not the chosen one.
  const std::string path = RemoveExtension(*chosen) + ".txt";
  if (FileExists(path) && platform::MessageBox(GetSafeHwnd(), "File exists.  Overwrite it?",
                                               "Warning", platform::MB_YESNO) != platform::IDYES)
    return;
  if (WriteWholeFile(path, MeasurementFileText(measurements_), "x"))
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing", "Error",
                         platform::MB_OK);
}
