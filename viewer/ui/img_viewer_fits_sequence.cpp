// "Save FITS Sequence...": every loaded frame written as a 16-bit FITS file with the first
// frame's header, its own observation time, and one time stamp in all the names.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "photometry/magnitude_zero_point.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "viewer/fits_export_cards.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

std::string SequenceFileName(const std::string& folder, const std::tm& utc, int index) {
  char name[64];
  std::snprintf(name, sizeof name, "/img-%i-%02i-%02i_%02i%02i%02i-%04i.fits", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, index);
  return folder + name;
}

}  // namespace

void CImgViewerDlg::SaveFitsSequence() {
  const std::time_t started = std::time(nullptr);
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::Folder;
  const std::optional<std::string> folder = platform::ui::Choose(request);
  ImgFrame* first = FrameAt(0);
  if (!folder || !first) return;
  std::tm utc{};
  gmtime_r(&started, &utc);
  FitsExtraCards cards;
  if (first->plateSolutionValid()) SetPlateScaleCards(cards, first->plateSolution());
  MagnitudeZeroPoint zero;
  std::string error;
  if (ComputeMagnitudeZeroPoint(*first, firstIndex, zero, error)) cards.zeroPoint = zero.zeroPoint;
  const std::int32_t width = first->width(), height = first->height();
  std::vector<std::uint16_t> buffer(std::size_t(width) * std::size_t(height));
  std::size_t count = mainDlg->runFrames.size();
  if (CImageManagerDlg* manager = ImageManager())
    count = std::min(count, static_cast<std::size_t>(manager->list().GetItemCount()));
  for (std::size_t i = 0; i < count; ++i) {
    const ImgFrame* frame = FrameAt(static_cast<std::int32_t>(i));
    cards.obsTime = frame->obsTime();
    // A frame without pixels, or a smaller one, leaves the rest of the image at 0.
    std::fill(buffer.begin(), buffer.end(), std::uint16_t(0));
    const std::span<const std::uint16_t> pixels = frame->pixels();
    std::copy_n(pixels.begin(), std::min(pixels.size(), buffer.size()), buffer.begin());
    const std::string path = SequenceFileName(*folder, utc, static_cast<int>(i));
    if (!WriteFitsFile(*first, path, buffer, width, height, false, &cards)) {
      platform::MessageBox(GetSafeHwnd(), "Could not open file for writing.", "Error",
                           platform::MB_OK);
      return;
    }
  }
  platform::MessageBox(GetSafeHwnd(), "Images saved successfully.", "Info", platform::MB_OK);
}
