#pragma once
// Operations on the star lists of a catalog: clearing, picking by flags, copying, shuffling,
// trimming and the nearest star to a sky position.

#include <cstddef>
#include <cstdint>

#include "astrometry/star_catalog.h"

void ClearCatalogStarList(CatalogStarList& stars);
// Empties picked, then takes every star of stars whose flags share a bit with mask.
void FilterCatalogStarsByFlags(CatalogStarList& stars, CatalogStarRefs& picked, std::uint16_t mask);
void CopyCatalogStarList(const CatalogStarList& source, CatalogStarList& target);
// Its own stars, lists and settings: measuring on the copy leaves the source alone.
StarCatalog CopyStarCatalog(const StarCatalog& source);
// A permutation that moves every star (the stars keep their addresses). Mode 0 seeds the C
// library generator with 1000 (the same order every time), mode 1 with the time, others use
// it as it is; it is reseeded with the time afterwards.
void ShuffleCatalogStars(CatalogStarList& stars, int mode);
// Drops stars from the end until at most count remain.
void TrimCatalogStarList(CatalogStarList& stars, std::size_t count);
// The first star within 5 x radius (arcseconds) of (ra, dec); a later one only when strictly
// closer. Null when none.
CatalogStar* FindNearestCatalogStar(CatalogStarList& stars, double ra, double dec, double radius);
CatalogStar* FindNearestCatalogStar(const CatalogStarRefs& stars, double ra, double dec,
                                    double radius);
