#pragma once
// The sample night's known asteroid: invented elements, their line in the published MPCORB.DAT
// columns, and the asteroid's place at the frame times by the program's own two-body positions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/sample_night/index_star_field.h"

struct SampleElements {
  std::string designation = "2024 EV37";  // readable provisional designation
  double H = 17.2, G = 0.15;
  std::string epoch = "K2431";  // packed: 2024 March 1
  double meanAnomaly = 359.6;   // degrees
  double perihelion = 63.0;     // argument of perihelion, degrees, J2000
  double node = 98.0;           // longitude of the ascending node
  double inclination = 14.0;
  double eccentricity = 0.32;
  double semiMajorAxis = 1.75;  // AU
};

// The elements of the MPCORB excerpt: the field's asteroid first, then three objects far from
// the field.
std::vector<SampleElements> SampleExcerpt();

// Mean daily motion (degrees) of a minor planet of that semi-major axis.
double MeanDailyMotion(double semiMajorAxis);

// The 202-column line without its line end; nothing when the designation cannot be packed.
std::optional<std::string> FormatMpcorbLine(const SampleElements& elements);

// Where the program puts the asteroid of line at each time (seconds since 1970, whole seconds),
// with its motion (arcseconds per minute, position angle in degrees) at the first; nothing
// when the line is refused or a time gets no position.
struct AsteroidPath {
  std::vector<Sky> places;
  double speed = 0, angle = 0;
  double magnitude = 0;
};
std::optional<AsteroidPath> AsteroidPlaces(const std::string& line,
                                           std::span<const std::int64_t> times);
