#pragma once
// "Extract Segments": each image extension of a DECam exposure becomes a FITS file of its own,
// its header cards rewritten in place and its data binned to 16 bits, under <folder>/DECam/
// <EXTNAME>/; with "Use Montage" the extensions are only cut apart into <folder>/DECam/Kimages.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "legacy/decam_settings.h"

struct DecamExtensionLayout {
  std::size_t headerStart = 0;
  std::size_t headerBytes = 0;  // to the END card's block end
  int depth = 0;                // BITPIX
  int width = 0, height = 0;
  std::string name;                  // EXTNAME
  double bzero = 0.0, bscale = 1.0;  // of the source: physical = bzero + bscale * stored
};

// Rewrites the cards of the extension header at start in bytes (binning b, or none in Montage
// mode) and gives its layout; nothing when a required card is missing, the header has no END
// card, the data run past the end, the depth is not 16 or -32, or EXTNAME is no plain name.
std::optional<DecamExtensionLayout> RewriteDecamHeader(std::span<unsigned char> bytes,
                                                       std::size_t start, int bin, bool montage);

// The binned 16-bit big-endian samples (under BZERO 32768) of the physical values of a 16-bit or
// float source, block means clamped to [0, 65535].
std::vector<unsigned char> BinDecamSamples(std::span<const unsigned char> data,
                                           const DecamExtensionLayout& layout, int bin);

// One exposure; its count of written extensions.
int SplitDecamExposure(const DecamSettings& settings, const std::string& path,
                       const std::string& folder, const std::string& fileName, bool firstOfRun,
                       const DecamLog& log);

// The thread body: the chosen exposure, or every file of its folder with process all.
void SplitDecamExposures(const DecamSettings& settings, const DecamLog& log);
