#pragma once
// The comparison stars the user chose for a measurement: the measurement's own copies of the
// entries, and the list of them that the observation engine measures and reads.

#include <optional>
#include <vector>

#include "astrometry/star_catalog.h"

class GivenCompStars {
 public:
  GivenCompStars() = default;
  explicit GivenCompStars(std::optional<std::vector<CatalogStar>> entries);
  GivenCompStars(GivenCompStars&&) = default;
  GivenCompStars& operator=(GivenCompStars&&) = default;
  GivenCompStars(const GivenCompStars&) = delete;
  GivenCompStars& operator=(const GivenCompStars&) = delete;

  // None without stars: the measurement then chooses its own.
  const CatalogStarRefs* refs() const { return refs_.empty() ? nullptr : &refs_; }

 private:
  std::vector<CatalogStar> entries_;
  CatalogStarRefs refs_;  // into entries_, whose moves keep the elements in place
};
