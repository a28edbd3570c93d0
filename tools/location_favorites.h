#pragma once
// Location favourites: sky positions bookmarked in the image viewer, kept in
// location_favorites.dat with their altitude and azimuth at the last refresh.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LocationFavorite {
  std::int64_t added = 0;  // seconds since 1970 UTC
  std::string name;        // at most 79 characters
  double altitude = 0, azimuth = 0;
  double ra = 0, dec = 0;  // degrees
  bool selected = false;
};

struct FavoriteSite {
  double latitude = 0, longitude = 0;  // degrees, north and east positive
};

// The entries of the file; empty for a missing file or another version word. A count above
// the entries present gives the entries that are there.
std::vector<LocationFavorite> LoadLocationFavorites(const std::string& path);
bool SaveLocationFavorites(const std::string& path, std::span<const LocationFavorite> list);

// "Fav%04i" numbered with the list count + 1.
LocationFavorite NewLocationFavorite(std::size_t count, std::int64_t now, double ra, double dec);
// Altitude and azimuth of every entry at now; 0 and 0 without a site.
void RefreshFavoriteAltAz(std::vector<LocationFavorite>& list, std::int64_t now,
                          const std::optional<FavoriteSite>& site);
// The selected entries get the name (cut to 79 characters); the others are removed by Delete.
void RenameSelectedFavorites(std::vector<LocationFavorite>& list, std::string_view name);
void DeleteSelectedFavorites(std::vector<LocationFavorite>& list);

// "%02i %02i %02i.%02i" of RA and "+%02i %02i %02i.%i" of Dec, rounded once.
std::string FavoriteRaText(double ra);
std::string FavoriteDecText(double dec);
