// The viewer's exports: the whole field as a PNG picture and the shown pixels as a FITS file.
#include <QImage>
#include <algorithm>

#include "foundation/paths.h"
#include "imagemodel/fits_card.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/save_fits_options_dlg.h"
#include "photometry/magnitude_zero_point.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "viewer/fits_export_cards.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/png_file.h"

namespace {

constexpr int kCmdSaveFieldAtZoom = 32885;
constexpr int kCmdSaveFieldAt1x = 33865;
constexpr int kCmdSaveFits = 33812;
constexpr int kCmdSaveFitsStored = 33013;
constexpr std::int32_t kLargestFieldSide = 12000;

std::optional<std::string> AskSavePath(const char* filter, const char* extension) {
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::SaveFile;
  request.filter = filter;
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return std::nullopt;
  return RemoveExtension(*chosen) + extension;
}

constexpr const char* kPngFilter = "PNG images (*.png)|*.png|All Files (*.*)|*.*||";
constexpr const char* kFitsFilter = "FITS images (*.fit)|*.fit|All Files (*.*)|*.*||";

}  // namespace

void CImgViewerDlg::RegisterExportCommands() {
  AddCommandHandler(kCmdSaveFieldAtZoom, [this] {
    if (auto path = AskSavePath(kPngFilter, ".png"); path && !SaveFieldPng(*path, settings.zoom))
      ShowPngWriteFailure(GetSafeHwnd(), *path);
  });
  AddCommandHandler(kCmdSaveFieldAt1x, [this] {
    if (auto path = AskSavePath(kPngFilter, ".png"); path && !SaveFieldPng(*path, 32))
      ShowPngWriteFailure(GetSafeHwnd(), *path);
  });
  AddCommandHandler(kCmdSaveFits, [this] {
    SaveFitsOptions options;
    if (!CSaveFITSOptionsDlg::Ask(this, options)) return;
    if (auto path = AskSavePath(kFitsFilter, ".fit")) SaveAsFits(options, *path);
  });
  AddCommandHandler(kCmdSaveFitsStored, [this] {
    SaveFitsOptions options;
    ReadSaveFitsOptions(options);
    if (auto path = AskSavePath(kFitsFilter, ".fit")) SaveAsFits(options, *path);
  });
}

bool CImgViewerDlg::SaveFieldPng(const std::string& path, std::int32_t zoom) {
  const ImgFrame* first = FrameAt(0);
  if (!first || zoom <= 0) return false;
  const std::int32_t w0 = first->width(), h0 = first->height();
  const ShownPixels shown = GetDisplayedPixels();
  const double s = zoom / 32.0;
  const auto w = static_cast<std::int32_t>(w0 * s), h = static_cast<std::int32_t>(h0 * s);
  const std::int32_t side = std::min(std::max(w, h), kLargestFieldSide);
  if (side <= 0) return false;
  // Centred on the frame wherever the view is, so the whole frame is drawn.
  RenderInputs in = MakeRenderInputs(shown.pixels);
  in.settings.crosshair = 0;
  in.settings.zoom = zoom;
  in.centreX = w0 / 2;
  in.centreY = h0 / 2;
  QImage picture(side, side, QImage::Format_RGB32);
  auto* bits = reinterpret_cast<std::uint32_t*>(picture.bits());
  MapPixelsThreaded(in, side, side,
                    std::span<std::uint32_t>(bits, static_cast<std::size_t>(side) * side));
  return WritePngFile(picture, path);
}

void CImgViewerDlg::AddStackCards(FitsExtraCards& cards) const {
  const ImgFrame* shown = FrameAt(firstIndex);
  if (firstIndex == lastIndex) {
    cards.obsTime = shown->obsTime();
    return;
  }
  cards.stacked = true;
  cards.subFrameCount = CountSelectedFramesInStack();
  if (const std::optional<StackTimeSpanOfFrames> span = GetStackTimeSpan()) {
    cards.exposure = span->totalExposure;
    cards.obsTime = span->times.mid;
    cards.beginTime = span->times.start;
    cards.endTime = span->times.end;
  }
}

bool CImgViewerDlg::SaveAsFits(const SaveFitsOptions& options, const std::string& path) {
  ImgFrame* first = FrameAt(0);
  const ImgFrame* shown = FrameAt(firstIndex);
  if (!first || !shown) return false;
  FitsExtraCards cards;
  AddStackCards(cards);
  if (const FitsFile* header = shown->header()) {
    std::string keyword, value;
    if (header->GetFilterName(ImgFrameLoadOptions{}.filterKeywords, keyword, value) &&
        value != "---") {
      cards.filterKeyword = keyword;
      cards.filterValue = value;
    }
    if (const std::optional<std::string_view> airmass = header->Lookup("AIRMASS"))
      cards.airmassValue = ParseFitsValue(*airmass);
  }
  ApplyExposureChoice(cards, options);
  const DisplayTransform transform = Transform();
  const PixelPosition centre =
      transform.DisplayToImage(PixelPosition{double(centreX), double(centreY)});
  cards.objectPositionPresent = true;
  cards.objectX = static_cast<std::int32_t>(centre.x - (transform.params.flipH ? 1 : 0));
  cards.objectY = static_cast<std::int32_t>(centre.y - (transform.params.flipV ? 1 : 0));
  MagnitudeZeroPoint zero;
  std::string error;
  if (ComputeMagnitudeZeroPoint(*first, first->owner(), firstIndex, zero, error))
    cards.zeroPoint = zero.zeroPoint;
  if (first->plateSolutionValid()) SetPlateScaleCards(cards, first->plateSolution());
  const ShownPixels pixels = GetDisplayedPixels();
  const std::optional<std::string> failure = SaveFitsFileBeside(
      LoadedFiles(), *first, path, pixels.pixels, first->width(), first->height(), &cards);
  if (failure) platform::MessageBox(GetSafeHwnd(), *failure, "Error", platform::MB_OK);
  return !failure;
}

std::vector<std::string> CImgViewerDlg::LoadedFiles() const {
  std::vector<std::string> paths;
  if (mainDlg)
    for (const auto& frame : mainDlg->runFrames) paths.push_back(frame->path());
  if (const CImageManagerDlg* manager = ImageManager())
    for (const auto& entry : manager->entries()) paths.push_back(entry->path);
  return paths;
}
