#include "reports/given_comp_stars.h"

#include <utility>

GivenCompStars::GivenCompStars(std::optional<std::vector<CatalogStar>> entries) {
  if (!entries) return;
  entries_ = std::move(*entries);
  refs_.reserve(entries_.size());
  for (CatalogStar& star : entries_) refs_.push_back(&star);
}
