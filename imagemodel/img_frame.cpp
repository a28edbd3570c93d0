#include "imagemodel/img_frame.h"

#include <algorithm>
#include <cmath>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame_time.h"
#include "imagemodel/wcs_loader.h"

namespace {

bool SupportedBitpix(std::int32_t bitpix) {
  return bitpix == 8 || bitpix == 16 || bitpix == 32 || bitpix == -32 || bitpix == -64;
}

std::uint16_t To16(double value) {
  if (!(value > 0.0)) return 0;  // also NaN
  if (value > 65535.0) return 65535;
  return static_cast<std::uint16_t>(value);
}

double FirstOf(const FitsFile& header, std::string_view first, std::string_view second,
               double fallback) {
  double value = 0.0;
  if (header.GetDouble(first, value) || header.GetDouble(second, value)) return value;
  return fallback;
}

}  // namespace

void ImgFrame::ResetLoaded() {
  width_ = height_ = bitpix_ = 0;
  obsTime_ = exposure_ = temperature_ = 0.0;
  dateParts_ = {};
  searchBorder_ = {};
  followX_ = followY_ = 0.0;
  debayered = calstatWanted = biasApplied = darkApplied = flatApplied = false;
  plateSolutionValid_ = false;
}

void ImgFrame::Release() {
  header_.reset();
  ReleaseEngine();
  ResetLoaded();
}

std::int32_t ImgFrame::LoadHeader(std::string_view path, const ImgFrameLoadOptions& options) {
  Release();
  path_ = std::string(path);
  header_ = std::make_unique<FitsFile>();
  if (!header_->Read(path, false)) return kNoHeader;
  std::int32_t bitpix = 0;
  header_->GetInt("BITPIX", bitpix);
  if (!SupportedBitpix(bitpix)) {
    Release();
    return kBadBitpix;
  }
  if (forcedWidth_ == -1 || forcedHeight_ == -1) {
    header_->GetInt("NAXIS1", width_);
    header_->GetInt("NAXIS2", height_);
  } else {
    width_ = forcedWidth_;
    height_ = forcedHeight_;
  }
  ReadHeaderValues(options);
  return kLoaded;
}

std::int32_t ImgFrame::LoadFits(std::string_view path, std::int32_t sliceIndex,
                                const ImgFrameLoadOptions& options, FitsSampleBuffer* samples) {
  if (const std::int32_t code = LoadHeader(path, options); code != kLoaded) return code;
  FitsPixelReader reader;
  if (width_ <= 0 || height_ <= 0 || sliceIndex < 0 || !reader.Open(path, options.scale, samples)) {
    Release();
    return kNoPixels;
  }
  const std::uint64_t slice = static_cast<std::uint64_t>(width_) * height_;
  const std::uint64_t start = slice * static_cast<std::uint64_t>(sliceIndex);
  if (start + slice > bufferBase_.size()) {
    Release();
    return kNoPixels;
  }
  pixels_ = bufferBase_.subspan(start, slice);
  // Samples read into the slice itself become its pixels there only at its size and 16 bits.
  const bool inPlace =
      reader.ConvertsInPlace() && reader.width() == width_ && reader.height() == height_;
  if (reader.SamplesIn(pixels_) && !inPlace && !reader.KeepOwnSamples()) {
    Release();
    return kNoPixels;
  }
  if (!CopyPixels(reader)) {
    Release();
    return kNoPixels;
  }
  MarkSixteenBit();
  searchBorder_ = {30, width_ - 30, 30, height_ - 30};
  return kLoaded;
}

void ImgFrame::ReadHeaderValues(const ImgFrameLoadOptions& options) {
  header_->GetObsTime(obsTime_);
  ReadFilterBands(options);
  bscale_ = FirstOf(*header_, "BSCALE", "BSCALE", 1.0);
  bzero_ = FirstOf(*header_, "BZERO", "BZERO", 0.0);
  header_->GetObsDateParts(dateParts_);
  exposure_ = FirstOf(*header_, "EXPTIME", "EXPOSURE", 0.0);
  temperature_ = FirstOf(*header_, "CCD-TEMP", "SET-TEMP", 0.0);
}

void ImgFrame::ReadFilterBands(const ImgFrameLoadOptions& options) {
  std::string keyword, value;
  header_->GetFilterName(options.filterKeywords, keyword, value);
  band1_ = band2_ = -1;
  for (const FilterBandRow& row : options.filterRows) {
    if (row.filterName == value) {
      band1_ = row.band1;
      band2_ = row.band2;
      return;
    }
  }
}

bool ImgFrame::CopyPixels(const FitsPixelReader& reader) {
  const int fileWidth = reader.width();
  const int fileHeight = reader.height();
  if (fileWidth == width_ && fileHeight == height_) return reader.CopyTo16(pixels_).has_value();
  const int columnOffset = (fileWidth - width_) / 2;
  const int rowOffset = (fileHeight - height_) / 2;
  // The frame's columns that fall inside the file.
  const int first = std::clamp(-columnOffset, 0, width_);
  const int last = std::clamp(fileWidth - columnOffset, first, width_);
  std::vector<double> row(static_cast<std::size_t>(fileWidth));
  std::fill(pixels_.begin(), pixels_.end(), std::uint16_t{0});
  for (int r = 0; r < height_; ++r) {
    const int fileRow = r + rowOffset;
    if (fileRow < 0 || fileRow >= fileHeight) continue;
    reader.MapRow(fileRow, row);
    std::uint16_t* out = pixels_.data() + static_cast<std::size_t>(r) * width_;
    for (int c = first; c < last; ++c) out[c] = To16(row[c + columnOffset]);
  }
  return true;
}

void ImgFrame::MarkSixteenBit() {
  header_->RemoveCard("BITPIX");
  header_->InsertRawCard("BITPIX", "16", false, 1);
  bitpix_ = 16;
}

void ImgFrame::AllocFrameSlots(std::int32_t count) {
  slots_.assign(static_cast<std::size_t>(std::max(count, 0)), FrameSlot{});
}

void ImgFrame::SetObsTime(double seconds) {
  obsTime_ = seconds;
  if (!header_) return;
  header_->RemoveCard("TIME-OBS");
  const std::string text = FormatUtcDateTime(seconds);
  for (std::string_view keyword : {"DATE-OBS", "GPS_SUTC"}) {
    if (header_->Lookup(keyword)) header_->SetCard(FitsValue::String(text), keyword, {}, false, -1);
  }
}

bool ImgFrame::ReadExposure(std::string_view path, double& out) {
  out = 0.0;
  FitsFile header;
  if (header.Read(path, false) &&
      (header.GetDouble("EXPTIME", out) || header.GetDouble("EXPOSURE", out))) {
    exposure_ = out;
    return true;
  }
  out = 0.0;
  exposure_ = 0.0;
  return false;
}

std::unique_ptr<ImgFrame> ImgFrame::Clone() const {
  auto clone = std::make_unique<ImgFrame>();
  clone->width_ = width_;
  clone->height_ = height_;
  clone->owner_ = owner_;
  clone->sensitivity = sensitivity;
  clone->staticThreshold = staticThreshold;
  clone->minThreshold = minThreshold;
  clone->detectionThreshold = detectionThreshold;
  clone->thresholdLevel = thresholdLevel;
  clone->AttachDevice(device_);
  if (!device_) clone->bufferBase_ = bufferBase_;
  clone->slots_ = slots_;
  clone->SetObsTime(obsTime_);
  if (plateSolutionValid_) {
    clone->plateSolution_ = plateSolution_;
    clone->plateSolutionValid_ = true;
    clone->UpdatePlateGeometry();
  }
  return clone;
}

void ImgFrame::UpdatePlateGeometry() {
  pixelScale_ = GetPixelScale(*this).value_or(0.0);
  const ImageOrientation orientation = GetImageOrientation(*this).value_or(ImageOrientation{});
  orientation_ = orientation.positionAngle;
  flipped_ = orientation.flipped;
  north_ = orientation.north;
}

bool ImgFrame::LoadPlateSolution() {
  plateSolutionValid_ = LoadWCSFromFITS(plateSolution_, path_);
  if (!plateSolutionValid_) plateSolution_.Clear();
  UpdatePlateGeometry();
  return plateSolutionValid_;
}

bool GetFitsFileTime(std::string_view path, double& out) {
  out = 0.0;
  FitsFile header;
  if (!header.Read(path, false)) return false;
  return header.GetObsTime(out);
}
