/*
 * Downloads a chart page and then that chart's star table, one background thread per step, and
 * shows the result. RequestChart starts the first thread; when a download succeeds, its thread
 * posts kMsgDownloadDone with the step number, and OnDownloadDone carries on in the window. Step 0
 * yields the chart id that step 1 asks for, and step 1 fills the list and the catalog. The threads
 * touch only their copied request, the log, the busy flags and the cancel flag, so the stars and
 * settings need no lock.
 */
#include "lightcurves/ui/aavso_chart_dlg.h"

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "lightcurves/aavso_chart.h"
#include "lightcurves/aavso_request.h"
#include "platform/messages.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kMagLimit = 1180, kFovLimit = 1183, kBandText = 1863, kRefresh = 1124;
constexpr int kTimerSelection = 1;
// 64 MiB, the size limit handed to ReadWholeFile for the settings and for both responses.
constexpr std::uint64_t kMostBytes = std::uint64_t{64} << 20;

struct Column {
  const char* title;
  int width;
};
// The order must follow the cells of AavsoTableRow, because ApplyTable writes cell c into column
// c.
constexpr Column kColumns[] = {{"Num", 50},   {"AUID", 80},  {"RA", 75}, {"Dec", 75},
                               {"Label", 50}, {"(B-V)", 50}, {"U", 50},  {"B", 50},
                               {"V", 50},     {"Rc", 50},    {"Ic", 50}};

std::string SettingsPath() {
  return DataFolderFile("/settings_aavso_chart.dat");
}
std::string Response(const char* name) {
  return DataFolderFile(std::string("/") + name);
}

// A file that cannot be read gives empty text, so the parsers have no separate failure case to
// handle.
std::string ReadText(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostBytes);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

CAAVSOChartDlg::CAAVSOChartDlg(AavsoChartLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kRefresh, [this] { OnRefresh(); });
  // The work is put off to a short timer, so OnTimer looks at the selection after the list has
  // finished changing it.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
  AddMessageHandler(kMsgDownloadDone, [this](platform::Message& m) -> platform::LRESULT {
    OnDownloadDone(static_cast<int>(m.wParam));
    return 0;
  });
}

// Both threads use this object's members, so they must end before those are destroyed. The flag is
// set first because each request holds a pointer to it, and a std::thread destroyed while joinable
// would terminate the program.
CAAVSOChartDlg::~CAAVSOChartDlg() {
  cancel_ = true;
  for (std::thread* t : {&chartThread_, &tableThread_})
    if (t->joinable()) t->join();
}

void CAAVSOChartDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CAAVSOChartDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (const auto bytes = ReadWholeFile(SettingsPath(), kMostBytes))
    settings_ = ReadAavsoChartSettings(*bytes);
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  SetDlgItemText(kMagLimit, PrintfText("%.1f", settings_.magLimit));
  SetDlgItemText(kFovLimit, PrintfText("%.1f", settings_.fovLimit));
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kChartIdEdit, kMagLimit, kFovLimit, kBandText})
    AddControl(id, kKeep, kMove, false);
  AddControl(kRefresh, kMove, kMove, false);
  return true;
}

// Also called from the download threads, so the linked log function has to accept calls from
// outside the window's thread.
void CAAVSOChartDlg::Log(const std::string& line) const {
  if (links_.log) links_.log(line);
}

// The field is stored so that OnRefresh can ask for it again; a refused request leaves the stored
// one as it was. The limit caps the size: a field of 90 arcmin under a limit of 60 is requested as
// 60.
void CAAVSOChartDlg::RequestChart(double ra, double dec, double fieldArcmin) {
  if (Busy()) {
    Log("Operation in progress -- please wait.");
    return;
  }
  ra_ = ra, dec_ = dec, fov_ = std::min(fieldArcmin, settings_.fovLimit);
  for (const std::string& line :
       {std::string("------------------"), std::string("Requesting chart:"),
        PrintfText("RA=[%f]", ra_), PrintfText("DE=[%f]", dec_),
        PrintfText("FOV=[%.2f] arcmin", fov_), PrintfText("MagLimit=[%.1f]", settings_.magLimit),
        std::string("------------------")})
    Log(line);
  StartThread(chartThread_, chartBusy_, ChartPagePath(ra_, dec_, fov_, settings_),
              "response_aavso_chart.txt", "(Chart) ", 0);
}

void CAAVSOChartDlg::StartThread(std::thread& thread, std::atomic<bool>& busy, std::string path,
                                 const char* file, const char* prefix, int step) {
  // Assigning to a joinable std::thread terminates the program, so the earlier one is joined
  // first. Callers have checked Busy, so that thread has at most its final message left to post.
  if (thread.joinable()) thread.join();
  // Set before the thread exists, so a second request is refused from this moment on.
  busy = true;
  const platform::WindowHandle self = GetSafeHwnd();
  AavsoRequest request;
  request.host = links_.host;
  request.path = std::move(path);
  request.responseFile = Response(file);
  request.statusPrefix = prefix;
  request.cancel = &cancel_;
  // The request is copied into the thread, while busy is a reference to a member, which the
  // joining destructor keeps alive.
  thread = std::thread([this, request, self, &busy, step] {
    Log(PrintfText("Connecting to [%s]...", request.host.c_str()));
    int status = 0;
    const bool ok = RunAavsoRequest(
        request, [this](const std::string& l) { Log(l); }, &status);
    // The hint is for the chart page alone, and only when a status other than 200 came back; a
    // status still at 0 gives no ground for it.
    if (!ok && step == 0 && status != 0 && status != 200)
      Log("Note: You might try reducing either the mag limit or the FOV limit and try again.");
    // Cleared before the window hears of it, so that the next step may start at once.
    busy = false;
    // After a failure nothing is posted, so the chain ends here and the previous table stays.
    if (ok)
      platform::PostMessage(
          self, platform::MakeMessage(kMsgDownloadDone, static_cast<platform::WPARAM>(step)));
  });
}

void CAAVSOChartDlg::OnRefresh() {
  settings_.magLimit = ReadLeadingDouble(GetDlgItemText(kMagLimit));
  settings_.fovLimit = ReadLeadingDouble(GetDlgItemText(kFovLimit));
  WriteWholeFile(SettingsPath(), AavsoChartSettingsFileBytes(settings_), "");
  RequestChart(ra_, dec_, fov_);
}

void CAAVSOChartDlg::OnDownloadDone(int step) {
  if (step == 0) {
    Log("Chart downloaded OK.");
    ParseChartId(ReadText(Response("response_aavso_chart.txt")));
    return;
  }
  Log("Table downloaded OK.");
  ApplyTable(ReadText(Response("response_aavso_table.txt")));
}

void CAAVSOChartDlg::ParseChartId(const std::string& page) {
  const ChartIdFound found = ParseChartIdPage(page);
  if (!found.found) {
    Log("Unable to locate chart ID in response file.");
    return;
  }
  // Found with an empty id means the page had one that was refused. Returning here keeps it out of
  // the edit field and out of the next request path.
  if (found.id.empty()) {
    Log("Chart identifier refused (letters and digits only, at most 20).");
    return;
  }
  chartId_ = found.id;
  Log(PrintfText("Found chart id=[%s]", chartId_.c_str()));
  SetDlgItemText(kChartIdEdit, chartId_);
  // The chart flag was cleared before this message was handled, so another request may have begun
  // in between.
  if (Busy()) {
    Log("Operation in progress -- please wait.");
    return;
  }
  StartThread(tableThread_, tableBusy_, ChartRequestPath(chartId_), "response_aavso_table.txt",
              "(Table) ", 1);
}

void CAAVSOChartDlg::ApplyTable(const std::string& xml) {
  const ImgFrame* first = links_.firstFrame ? links_.firstFrame() : nullptr;
  // The frame may have gone or changed during the download, so it is checked now; without a plate
  // solution the old stars and list remain.
  if (!first || !first->plateSolutionValid()) return;
  const AavsoTable table =
      ParseAavsoTable(xml, first->plateSolution(), first->width(), first->height());
  stars_ = table.stars;
  Log(PrintfText("   Number of stars returned = [%i]", table.returned));
  Log(PrintfText("Number of stars outside FOV = [%i]", table.outside));
  Log(PrintfText(" Number of stars inside FOV = [%i]", static_cast<int>(table.stars.size())));
  StarCatalog* catalog = links_.catalog ? links_.catalog() : nullptr;
  // Merging changes the catalog, so it is skipped while a task may hold its stars. The list below
  // is filled all the same.
  if (catalog && links_.catalogInUse && links_.catalogInUse()) {
    Log("The star catalog is in use by a running task; its stars are left as they are.");
  } else if (catalog) {
    const int band = AavsoGenericBand(
        settings_, links_.firstFrameCatalogBand ? links_.firstFrameCatalogBand() : -1);
    ApplyAavsoTableToCatalog(*catalog, stars_, band, first->pixelScale());
    if (links_.rebuildOverlay) links_.rebuildOverlay();
  }
  list_.DeleteAllItems();
  for (std::size_t k = 0; k < stars_.size(); ++k) {
    const auto cells = AavsoTableRow(static_cast<int>(k + 1), stars_[k]);
    const int row = list_.GetItemCount();
    list_.InsertItem(row, cells[0]);
    // Ties the row to its index in stars_, which OnTimer reads back instead of trusting the row
    // number. The number shown to the user is one higher.
    list_.SetItemData(row, static_cast<std::intptr_t>(k));
    for (std::size_t c = 1; c < cells.size(); ++c)
      list_.SetItemText(row, static_cast<int>(c), cells[c]);
  }
}

void CAAVSOChartDlg::OnTimer(int id) {
  if (id != kTimerSelection) return;
  // Makes the timer fire once for each selection change.
  KillTimer(id);
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || !links_.centreOnSky) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  // A timer may fire after the table was replaced by a shorter one, so the index is checked again.
  if (index < stars_.size()) links_.centreOnSky(stars_[index].ra, stars_[index].dec);
}
