#pragma once
// The ICQ observation line of a comet measurement and the codes it is built from: the object
// field, exposure codes, the catalog and method codes, the image-correction code and the tail.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comets/comet_icq_settings.h"
#include "imagemodel/wcs_solution.h"

// The object columns: "C/2020 F3" -> "   2020F3", "29P" -> " 29", "73P-C" -> " 73" with "c" in
// column 11.
std::string FormatIcqDesignation(std::string_view text);
// Blanks from the first end of text within columns 1 to 10 up to column 10.
void PadIcqDesignation(std::string& text);

// "a%3i" below 1000 s, else the letter from 'A' and the seconds above each thousand.
std::string IcqExposureCode(double seconds);

struct IcqCatalogCodes {
  std::string code = "??";
  char method = 'C';
};
IcqCatalogCodes IcqCatalogCodesFor(int catalogKind, int band);

// From the choice, or with choice 0 from the first frame's CALSTAT value.
int IcqImageCorrection(int calibrationChoice, std::optional<std::string_view> calstat);

struct IcqTail {
  double lengthArcmin = 0.0;
  int positionAngle = 0;
};
// The tail drawn from the first marker to the second (image pixels): its length from the scale
// (arcsec per pixel) and its position angle on the plate solution; none without a solution or
// with markers that coincide.
std::optional<IcqTail> CometTailFromMarkers(const PixelPosition& from, const PixelPosition& to,
                                            double scale, const WCSSolution* solution);

// Ten columns; eight blanks right-aligned without a tail.
std::string IcqTailText(const std::optional<IcqTail>& tail);

struct IcqSite {
  std::string name;
  std::string mpcCode;
  double apertureMetres = 0.0;
  int focalRatio = 0;  // rounded
};

struct IcqLineInputs {
  std::string designation;
  double observationTime = 0.0;  // seconds since 1970 UTC
  char extinctionCode = ' ';
  double cometMagnitude = 0.0;
  double cometMagnitudeError = 0.0;
  double comaDiameter = 0.0;  // arcmin
  double referenceStarMagnitude = 0.0;
  double cometExposure = 0.0;
  double starExposure = 0.0;
  int frameCount = 1;
  double cometAltitude = 0.0;
  IcqCatalogCodes catalog;
  int imageCorrection = 0;
  std::optional<IcqSite> site;  // none: no observatory configured
  std::optional<double> scale;  // arcsec per pixel of the first frame
  std::optional<IcqTail> tail;
};

// The line with its CR LF.
std::string FormatIcqLine(const IcqLineInputs& in, const CometIcqSettings& icq);

inline constexpr std::string_view kIcqTemplateLine =
    "IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxxf InT "
    "APERTURcamchip SFW C ## u.uu xx.x PIXELSIZE\r\n";
