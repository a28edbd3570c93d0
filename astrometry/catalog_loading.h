#pragma once
// The load of the main dialog's star catalog for the first frame of the loaded set: the query
// from the frame, the stars from VizieR or from an offline copy, the reduction to the frame and
// the check that enough stars are left. Runs on the catalog worker thread.

#include "astrometry/star_catalog.h"

inline constexpr unsigned MSG_CATALOG_LOADED = 32776;
inline constexpr unsigned MSG_LOAD_CATALOG = 32831;

// The offline reader of the settings' catalog for the query; failures are shown through the
// catalog's status (an unknown catalog fails silently).
bool LoadOffline(StarCatalog& catalog, const CatalogQuery& query);

// Replaces the catalog's stars with those of its run's first frame. False after a text when
// the settings are not valid, the load failed or too few photometry stars remain; false
// without a text when no frame is loaded.
bool LoadCatalog(StarCatalog& catalog);
