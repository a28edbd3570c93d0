#pragma once
// A small offline UCAC4 copy: the zone files (78-byte records sorted by right ascension) that
// hold a list of stars, in the published zone layout.

#include <cstdint>
#include <filesystem>
#include <vector>

struct ZoneStar {
  double ra = 0, dec = 0;  // degrees
  double magnitude = 0;    // the model magnitude; the APASS bands follow it
};

// Zone 1 begins at declination -90; each zone is 0.2 degrees high.
int Ucac4Zone(double dec);

// One record; the fields the catalog reader skips are zero, and every star has a 2MASS key.
std::vector<unsigned char> Ucac4Record(const ZoneStar& star, std::uint32_t key);

// "z%03d" files in folder for every zone the stars touch; false when one could not be written.
bool WriteUcac4Zones(const std::filesystem::path& folder, std::vector<ZoneStar> stars);
