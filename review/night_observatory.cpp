#include "review/night_observatory.h"

#include "reports/active_observatory.h"
#include "reports/observatory_list.h"

namespace review {

namespace {

std::string MissingIdText(int id) {
  return "The observatory of this night (id " + std::to_string(id) +
         ") is not in the observatory list.\r\nSettings->Observatory";
}

std::string MissingSiteText(const NightSite& site) {
  return "The observatory of this night (" + SiteText(site) +
         ") is not in the observatory list.\r\nSettings->Observatory";
}

}  // namespace

int NightObservatoryId(const DatasetEntry& entry) {
  return entry.observatoryKnown && entry.observatoryId >= kFirstObservatoryId ? entry.observatoryId
                                                                              : 0;
}

std::optional<Observatory> LocalObservatoryAt(const NightSite& site, int uniqueId) {
  if (std::optional<Observatory> byId = GetObservatoryById(uniqueId);
      byId && IsSameSite(site, *byId))
    return byId;
  ObservatoryList list;
  if (!list.Load()) return std::nullopt;
  for (const Observatory& entry : list.entries) {
    if (IsSameSite(site, entry)) return GetObservatoryById(entry.uniqueId);
  }
  return std::nullopt;
}

int LocalObservatoryId(const DatasetEntry& entry) {
  const int id = NightObservatoryId(entry);
  const std::optional<NightSite> site = entry.site.Site();
  if (!site || id == 0) return id;
  const std::optional<Observatory> local = LocalObservatoryAt(*site, id);
  return local ? local->uniqueId : 0;
}

NightObservatoryChoice ChooseNightObservatory(const DatasetEntry& entry,
                                              const Observatory* inForce) {
  NightObservatoryChoice choice;
  const int id = NightObservatoryId(entry);
  if (const std::optional<NightSite> site = entry.site.Site()) {
    choice.inForce = inForce && IsSameSite(*site, *inForce);
    if (choice.inForce) return choice;
    choice.other = LocalObservatoryAt(*site, id);
    if (!choice.other) choice.missing = MissingSiteText(*site);
    return choice;
  }
  choice.inForce = id == 0 || (inForce && inForce->uniqueId == id);
  if (choice.inForce) return choice;
  choice.other = GetObservatoryById(id);
  if (!choice.other) choice.missing = MissingIdText(id);
  return choice;
}

}  // namespace review
