#pragma once
// The reference stars of the loaded set and how they are searched and measured.

#include <cstdint>

class StarCatalog;
struct SkyBackgroundSettings;

class StarCatalogPort {
 public:
  StarCatalogPort() = default;
  StarCatalogPort(const StarCatalogPort&) = delete;
  StarCatalogPort& operator=(const StarCatalogPort&) = delete;

  virtual StarCatalog& RunStarCatalog() = 0;
  virtual const StarCatalog& RunStarCatalog() const = 0;
  // Of the star centroid searches of catalog measurements.
  virtual std::int32_t StarSearchRadius() const = 0;
  virtual const SkyBackgroundSettings& SkyBackground() const = 0;

 protected:
  ~StarCatalogPort() = default;
};
