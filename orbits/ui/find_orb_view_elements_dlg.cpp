/*
 * Holds one record of orbital elements, lets the user edit it in text boxes and turns it into
 * ephemeris requests. Opening loads the stored record and Show puts it into the boxes. Typed text
 * reaches the record only when Store reads the boxes back, which StartEphemeris does before each
 * request. The radio buttons change the record's type at once, but that too is saved only by
 * Store. Each attach command first asks the links whether its target is there, and stops if not.
 */
#include "orbits/ui/find_orb_view_elements_dlg.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kAttachDataset = 33093, kAttachPlanner = 33833, kAttachViewer = 33839,
              kAttachPhotometry = 33834, kDocumentation = 34120;
constexpr int kRadioAsteroid = 1646, kRadioComet = 1647, kRadioVector = 1648;
constexpr std::size_t kEditChars = 1024;

// Each edit box with the field it shows.
std::array<std::pair<int, double*>, 18> Fields(ViewElementsRecord& r) {
  // The pointers lead into r, so the table is built anew for each use and must not outlive the
  // record. Show and Store share it, so a box entered here is both written and read. The array
  // size must match the rows: with fewer, the rest would hold null pointers that both methods
  // follow.
  return {{{1179, &r.state[0]},
           {1167, &r.state[1]},
           {1340, &r.state[2]},
           {1335, &r.state[3]},
           {1336, &r.state[4]},
           {1337, &r.state[5]},
           {1324, &r.epoch},
           {1325, &r.e},
           {1326, &r.i},
           {1327, &r.argPeri},
           {1328, &r.node},
           {1329, &r.a},
           {1330, &r.m},
           {1331, &r.h},
           {1332, &r.g},
           {1333, &r.q},
           {1334, &r.tp},
           {1341, &r.stateEpoch}}};
}

// A type that is neither of the two tested falls back to the asteroid button, so one button is
// checked whatever the record holds.
int RadioOf(std::int32_t type) {
  if (type == kElementsPerihelion) return kRadioComet;
  if (type == kElementsStateVector) return kRadioVector;
  return kRadioAsteroid;
}

}  // namespace

CFindOrbViewElementsDlg::CFindOrbViewElementsDlg(EphemerisLinks links, CWnd* parent)
    : CMyDialog(kFindOrbViewElementsPlacementVersion, kFindOrbViewElementsTemplate, parent),
      links_(std::move(links)) {
  RegisterCommands();
}

CFindOrbViewElementsDlg::~CFindOrbViewElementsDlg() = default;

void CFindOrbViewElementsDlg::RegisterCommands() {
  AddCommandHandler(kRadioAsteroid, [this] { record_.type = kElementsAsteroid; });
  AddCommandHandler(kRadioComet, [this] { record_.type = kElementsPerihelion; });
  AddCommandHandler(kRadioVector, [this] { record_.type = kElementsStateVector; });
  AddCommandHandler(kAttachDataset, [this] { AttachToDataset(); });
  AddCommandHandler(kAttachPlanner, [this] { AttachToSessionPlanner(); });
  AddCommandHandler(kAttachViewer, [this] { AttachToImageViewer(); });
  AddCommandHandler(kAttachPhotometry, [this] { AttachToPhotometry(); });
  AddCommandHandler(kDocumentation,
                    [] { ShellOpen(GetExeFolder() + "/000_misc/heliocentric_elements.pdf"); });
}

bool CFindOrbViewElementsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  record_ = LoadViewElements();
  Show();
  return true;
}

void CFindOrbViewElementsDlg::Show() {
  // Further decimals are rounded in the box, and the next Store reads the rounded text:
  // 0.123456789012 is shown, and then stored, as 0.12345679.
  for (const auto& [id, value] : Fields(record_)) SetDlgItemText(id, PrintfText("%.8f", *value));
  CheckRadioButton(kRadioAsteroid, kRadioVector, RadioOf(record_.type));
}

// The type is not read here, as the radio handlers have already put it into the record. strtod
// reads the number at the start of the text and gives 0 for an empty or non-numeric box.
void CFindOrbViewElementsDlg::Store() {
  for (const auto& [id, value] : Fields(record_)) {
    const std::string text = GetWindowTextNarrow(GetDlgItem(id), kEditChars);
    *value = std::strtod(text.c_str(), nullptr);
  }
  SaveViewElements(record_);
}

// Show must come before Store. The other way round, Store would overwrite the new record with the
// old contents of the boxes.
void CFindOrbViewElementsDlg::SetElements(const ViewElementsRecord& record) {
  record_ = record;
  Show();
  Store();
}

void CFindOrbViewElementsDlg::ErrorBox(const char* text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

void CFindOrbViewElementsDlg::StartEphemeris(std::int32_t kind, PlannerTimeRange range) {
  // Saving first makes the request use what is in the boxes now. The record is stored even when no
  // startEphemeris link is set.
  Store();
  if (links_.startEphemeris) links_.startEphemeris({kind, EphemerisOrbitOf(record_), range});
}

void CFindOrbViewElementsDlg::AttachToDataset() {
  // A link that is not set counts as an empty image set.
  if (!links_.imageCount || links_.imageCount() == 0) return ErrorBox("No images in the dataset.");
  StartEphemeris(kEphemerisImageSet);
}

void CFindOrbViewElementsDlg::AttachToSessionPlanner() {
  if (!links_.hasSessionPlanner || !links_.hasSessionPlanner())
    return ErrorBox("Session planner not opened.\r\nGo to Tools->Session Planner");
  // An open planner may have no range to give. The command then ends without a box and without
  // storing the record.
  const auto range = links_.plannerRange ? links_.plannerRange() : std::nullopt;
  if (range) StartEphemeris(kEphemerisPlanner, *range);
}

void CFindOrbViewElementsDlg::AttachToImageViewer() {
  if (!links_.hasImageViewer || !links_.hasImageViewer())
    return ErrorBox("Image Viewer is not open");
  StartEphemeris(kEphemerisViewer);
}

void CFindOrbViewElementsDlg::AttachToPhotometry() {
  if (!links_.hasPhotometry || !links_.hasPhotometry())
    return ErrorBox("Photometry window is not open.");
  // The sets are asked for only after the window is known to be open; the order of the two checks
  // decides which message appears.
  if (!links_.selectPhotometrySets || links_.selectPhotometrySets() == 0)
    return ErrorBox(
        "No photometry sets have been selected.\r\nPlease select at least one photometry set in "
        "the Photometry window.");
  StartEphemeris(kEphemerisPhotometry);
}
