#pragma once
// The texts of the viewer's observation box for measured observations: the designations and
// motion of the stack, and one label line per observation.

#include <optional>
#include <string>
#include <string_view>

class ObservatoryPort;
class RunStatusPort;
class StarCatalogPort;
struct ObsRecord;
struct ViewerInfoPanels;

// Speed in arcseconds per minute and position angle in degrees; either may be missing.
struct PanelMotion {
  std::optional<double> speed;
  std::optional<double> positionAngle;
};

// The stack labels are cleared and the box switched on, with the three designations (99
// characters each) and the motion, "-----" for a missing value.
void FormatMotionText(ViewerInfoPanels& panels, std::string_view permID, std::string_view provID,
                      std::string_view trkSub, const PanelMotion& motion);

// The total of count exposures of meanExposure seconds: "%.3fs (%ix%.3gs)" below a minute,
// then in minutes, then in hours.
std::string ExposureLabelText(int count, double meanExposure);

// Appends the observation's label line (date, RA, Dec, magnitude with its band letter,
// exposure, position) to the stack labels. With the star catalog settings not valid the
// information box shows why and nothing is added; false then.
bool FormatExposureText(const StarCatalogPort& catalog, const ObservatoryPort& observatory,
                        RunStatusPort& status, ViewerInfoPanels& panels,
                        const ObsRecord& observation);
