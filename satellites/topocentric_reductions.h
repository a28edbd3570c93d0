#pragma once
// The reductions of the topocentric satellite positions. Angles in radians unless stated.

#include <array>

#include "satellites/topocentric_types.h"

using PrecessionMatrix = std::array<std::array<double, 3>, 3>;

// The speed of light in the units of AnnualAberrationTerms.
inline constexpr double kAberrationSpeed = 17314463350.0;
// The Earth's velocity terms of the annual aberration (Ron-Vondrak leading terms), x, y, z; T in
// Julian centuries from J2000.
std::array<double, 3> AnnualAberrationTerms(double T);
// Removes the annual aberration from ra, dec.
void RemoveAnnualAberration(double T, double& ra, double& dec);
// The separation of (alpha1, dec1) and (alpha2, dec2), deltaRa = alpha1 - alpha2; with
// positionAngle, the position angle of point 2 from point 1 in degrees [0, 360).
double SeparationAndPositionAngle(double deltaRa, double dec1, double dec2, double* positionAngle);
// ra, dec referred to J2000; jd the Julian Date of the sidereal time.
void EquatorialToAltAz(double ra, double dec, const ObserverLonLat& lonLat, double jd,
                       AzimuthAltitude& altAz);
// Laskar 1986; centuries from J2000.
double MeanObliquity(double centuries);
void SetupPrecession(PrecessionMatrix& matrix, double yearFrom, double yearTo);
// raDec and result: (ra, dec); backwards applies the transposed matrix.
void PrecessRaDec(const PrecessionMatrix& matrix, const std::array<double, 2>& raDec,
                  std::array<double, 2>& result, bool backwards);
// IAU 1980, arcseconds; T in Julian centuries from J2000.
double NutationInLongitude(double T);

// The propagator's frame (TEME) at a UTC Julian Date, UT1 taken as UTC, turned onto J2000
// (GCRS axes): TEME to the true equator and equinox by the apparent minus the SGP4 sidereal
// time, then nutation, precession and frame bias (ERFA, IAU 2000B, a milliarcsecond).
PrecessionMatrix TemeToJ2000(double jd);
// The J2000 right ascension and declination of a direction of the propagator's frame, the
// right ascension within pi of the direction's own; the annual aberration is not removed.
std::array<double, 2> TemeDirectionToJ2000(const std::array<double, 3>& direction,
                                           const PrecessionMatrix& temeToJ2000);
// Altitude and azimuth of a topocentric direction of the propagator's frame at a UTC Julian
// Date, the Earth turned by the SGP4 sidereal time.
AzimuthAltitude TemeToAltAz(const std::array<double, 3>& direction, const ObserverLonLat& lonLat,
                            double jd);
