#include "darkroom/raw_decoder.h"

#include <libraw/libraw.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "darkroom/camera_facts.h"
#include "darkroom/output_path.h"
#include "darkroom/raw_fits.h"
#include "platform/atomic_file_writer.h"

namespace darkroom {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

CameraFacts ReadCameraFacts(const LibRaw& processor) {
  const libraw_data_t& data = processor.imgdata;
  CameraFacts facts;
  facts.rawWidth = data.sizes.raw_width;
  facts.rawHeight = data.sizes.raw_height;
  facts.width = data.sizes.width;
  facts.height = data.sizes.height;
  facts.make = std::string(data.idata.make, strnlen(data.idata.make, 63));
  facts.model = std::string(data.idata.model, strnlen(data.idata.model, 63));
  facts.formatCode = data.lens.makernotes.CameraFormat;
  facts.isoSpeed = data.other.iso_speed;
  facts.shutter = data.other.shutter;
  facts.aperture = data.other.aperture;
  facts.focalLength = data.other.focal_len;
  facts.timestamp = data.other.timestamp;
  return facts;
}

// The filter colours of the top-left 2 x 2 cell of a three-colour Bayer sensor; false for any
// other sensor.
bool ReadBayerCell(LibRaw& processor, CellChannels& cell) {
  const libraw_iparams_t& params = processor.imgdata.idata;
  if (params.filters < 1000 || params.colors != 3) return false;
  for (int i = 0; i < 4; ++i) {
    cell[i] = processor.COLOR(i / 2, i % 2);
    if (cell[i] < 0 || cell[i] > 3) return false;
  }
  return true;
}

struct MosaicLayout {
  CellChannels channels = kRggbChannels;
  std::string pattern = "RGGB";
};

// Raw values fill only the channel of each pixel's own filter, so they are written as the
// sensor's mosaic under its own pattern. Processing converts channels 0 to 2 only and leaves
// channel 3 with unconverted values, so processed values are sampled as RGGB with both greens
// from channel 1.
MosaicLayout ChooseLayout(bool haveCell, const CellChannels& cell, bool rawValues,
                          const char* colourNames) {
  MosaicLayout layout;
  if (!rawValues) {
    layout.channels = {0, 1, 1, 2};
  } else if (haveCell) {
    layout.channels = cell;
    for (int i = 0; i < 4; ++i) layout.pattern[i] = colourNames[cell[i]];
  }
  return layout;
}

int Fail(LibRaw& processor, const char* message) {
  std::fputs(message, stdout);
  processor.recycle();
  return kFailure;
}

bool WriteFits(const char* path, const RawFitsHeader& header,
               std::span<const std::uint8_t> mosaic) {
  AtomicFileWriter file;
  const std::vector<std::uint8_t> padding(FitsPadding(mosaic.size()), 0);
  return file.Open(path) && file.Write(RawFitsHeaderBytes(header)) && file.Write(mosaic) &&
         file.Write(padding) && file.Commit();
}

}  // namespace

int RunDarkroom(int argc, char** argv) {
  std::setlocale(LC_ALL, "en_US.UTF-8");
  if (argc != 3) {
    std::fputs("Usage: darkroom <path_in> <path_out>\n", stdout);
    return kFailure;
  }
  const char* pathIn = argv[1];
  const char* pathOut = argv[2];
  if (const auto refusal = OutputPathRefusal(pathIn, pathOut)) {
    std::fwrite(refusal->data(), 1, refusal->size(), stdout);
    return kFailure;
  }

  auto processor = std::make_unique<LibRaw>(0);
  if (processor->open_file(pathIn) != LIBRAW_SUCCESS) {
    std::fputs("Failed to open specified file.\n", stdout);
    return kFailure;
  }
  const CameraFacts facts = ReadCameraFacts(*processor);
  const DerivedValues derived = DeriveValues(facts);
  std::fputs(CameraFactsText(pathIn, facts, derived).c_str(), stdout);

  if (processor->unpack() != LIBRAW_SUCCESS) {
    return Fail(*processor, "Error: iProcessor.unpack() failed\n");
  }
  if (processor->raw2image() != LIBRAW_SUCCESS) {
    return Fail(*processor, "Error: iProcessor.raw2image() failed\n");
  }
  CellChannels cell{};
  const bool haveCell = ReadBayerCell(*processor, cell);
  const bool rawValues = KeepsRawValues(facts.make);
  const MosaicLayout layout =
      ChooseLayout(haveCell, cell, rawValues, processor->imgdata.idata.cdesc);
  if (!rawValues && processor->dcraw_process() != LIBRAW_SUCCESS) {
    return Fail(*processor, "Error: iProcessor.dcraw_process() failed\n");
  }

  // Processing may resize the image, so header and data both take its size from here.
  const libraw_image_sizes_t& sizes = processor->imgdata.sizes;
  const int width = sizes.iwidth;
  const int height = sizes.iheight;
  const std::size_t values = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (processor->imgdata.image == nullptr) {
    return Fail(*processor, "Error: iProcessor.raw2image() failed\n");
  }
  const std::span<const std::uint16_t> pixels(&processor->imgdata.image[0][0], values);
  const std::vector<std::uint8_t> mosaic =
      ExtractBayerMosaic(pixels, width, height, layout.channels, 32768.0, 1.0);

  RawFitsHeader header;
  header.imageWidth = width;
  header.imageHeight = height;
  header.timestamp = facts.timestamp;
  header.shutter = facts.shutter;
  header.aperture = facts.aperture;
  header.focalLength = facts.focalLength;
  header.isoSpeed = facts.isoSpeed;
  header.plateScale = derived.plateScale;
  header.make = facts.make;
  header.model = facts.model;
  header.bayerPattern = layout.pattern;
  if (!WriteFits(pathOut, header, mosaic)) {
    return Fail(*processor, "Failed to write to output file\n");
  }
  processor->recycle();
  return kSuccess;
}

}  // namespace darkroom
