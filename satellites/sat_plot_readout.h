#pragma once
// The texts of the satellite viewer's readout box.

#include <string>
#include <string_view>

// "HH MM SS.ss" of a right ascension in degrees.
std::string ReadoutRa(double ra);
// "+DD MM SS.s" of a declination in degrees.
std::string ReadoutDec(double dec);
// The ETA lines of a point at pointTime (seconds UTC) seen at now, and the track's name.
std::string ReadoutEta(double pointTime, double now, std::string_view name);
// Height in km above the reference ellipsoid of a position (km) at a geocentric latitude.
double TargetAltitude(double x, double y, double z, double latitudeDeg);
