#pragma once
// The satellites as SGP4/SDP4 propagates their element sets.

#include "review/artsat_match.h"

namespace review {

class Sgp4SatelliteSky : public SatelliteSky {
 public:
  bool ParseElements(SatEntry& entry) const override;
  SatSighting Sight(const SatEntry& entry, const SatObserver& observer, double time,
                    bool withRate) const override;
};

}  // namespace review
