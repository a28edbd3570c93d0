// The viewer's Frame Values, Display Stretch and Channel Selector windows, which the main window
// keeps: the menu commands, the stretch and channel composite the view maps through, and the
// grid of values about the view centre.
#include "viewer/ui/img_viewer_display_tools.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/channel_select_dlg.h"
#include "viewer/ui/display_stretch_dlg.h"
#include "viewer/ui/frame_values_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/viewer_edit_tools.h"
#include "viewer/viewer_coordinates.h"

void CImgViewerDlg::RegisterDisplayToolCommands() {
  AddCommandHandler(kCmdFrameValues, [this] {
    CSkyloomWnd* window = SkyloomWndOf(mainDlg);
    // Stops when there is no main window or the grid cannot be opened. Otherwise the grid is
    // filled at once, without waiting for the next move of the centre.
    if (!window || !window->OpenFrameValues()) return;
    // The centre is kept in display coordinates, while the grid reads the pixels by image
    // position, so it goes through the inverse transform first.
    RefillFrameValues(GetDisplayedPixels().pixels,
                      Transform().DisplayToImage(FramePixel{centreX, centreY}));
  });
  AddCommandHandler(kCmdDisplayStretch, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenDisplayStretch();
  });
  AddCommandHandler(kCmdChannelSelector, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->ShowChannelSelect();
  });
}

void CImgViewerDlg::AddDisplayToolInputs(RenderInputs& in) const {
  const CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  // Without a main window the stretch and composite keep the values the caller's inputs already
  // had.
  if (!window) return;
  if (const CDisplayStretchDlg* stretch = window->DisplayStretchWindow())
    in.stretch = stretch->Stretch();
  const CChannelSelectDlg* selector = window->ChannelSelector();
  // Needs the stretch set just above, so the order matters. A closed selector or absent edit tools
  // pass an empty optional.
  in.composite = PrepareChannelComposite(
      selector ? selector->CompositeView() : std::nullopt,
      editTools_ ? editTools_->ColourCalibration() : std::nullopt, in.stretch);
}

// Also runs on each update of the centre readout, so it returns early when the grid is closed or
// there are no pixels.
void CImgViewerDlg::RefillFrameValues(std::span<const std::uint16_t> pixels, FramePixel image) {
  const CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  CFrameValuesDlg* values = window ? window->FrameValues() : nullptr;
  if (!values || pixels.empty()) return;
  CMyFrameValuesCtrl& grid = values->Grid();
  const DisplayTransform t = Transform();
  const std::vector<std::int32_t> cells =
      FrameValuesGrid(pixels, t.width, t.height, image, grid.columns, grid.rows);
  // Bounded by both sizes, so a grid whose cell store differs from its rows and columns is not
  // overrun.
  for (std::size_t i = 0; i < cells.size() && i < grid.cellValues.size(); ++i)
    grid.cellValues[i] = static_cast<std::uint16_t>(cells[i]);
  grid.Invalidate();
}
