#include "reports/list_link_matching.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const ObsLine* Match(const ObsRecord& record, const ObsLineList& linked, const RecordMidTime& mid) {
  return FindObsLineNear(std::llround(mid(record)), record.ra, record.dec, linked);
}

void CopyDesignations(ObsRecord& to, const ObsRecord& from) {
  std::memcpy(to.permID, from.permID, sizeof to.permID);
  std::memcpy(to.provID, from.provID, sizeof to.provID);
  std::memcpy(to.trkSub, from.trkSub, sizeof to.trkSub);
}

}  // namespace

void MarkSingleObservations(ObsRecordList& list) {
  std::vector<ObsRecord*> sorted;
  for (ObsRecord& record : list) sorted.push_back(&record);
  std::stable_sort(sorted.begin(), sorted.end(), [](const ObsRecord* a, const ObsRecord* b) {
    const std::string_view ta = FieldText(a->trkSub), tb = FieldText(b->trkSub);
    if (ta != tb) return ta < tb;
    return a->timeFirst < b->timeFirst;
  });
  for (std::size_t begin = 0; begin < sorted.size();) {
    std::size_t end = begin;
    bool single = true;
    while (end < sorted.size() &&
           FieldText(sorted[end]->trkSub) == FieldText(sorted[begin]->trkSub)) {
      single = single && sorted[end]->timeFirst == sorted[begin]->timeFirst;
      ++end;
    }
    for (std::size_t i = begin; i < end; ++i) sorted[i]->mark = single ? 1 : 0;
    begin = end;
  }
}

int ApplyConfirmedLinks(ObsRecordList& list, const ObsLineList& linked, const RecordMidTime& mid) {
  std::map<const void*, std::size_t> firstOfLink;
  int matched = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ObsLine* line = Match(list[i], linked, mid);
    if (!line || !line->owner) continue;
    ++matched;
    const auto [at, added] = firstOfLink.emplace(line->owner, i);
    if (!added) CopyDesignations(list[i], list[at->second]);
  }
  return matched;
}

int RemoveUnconfirmed(ObsRecordList& list, const ObsLineList& linked, const RecordMidTime& mid) {
  const std::size_t before = list.size();
  std::erase_if(list, [&](const ObsRecord& r) { return Match(r, linked, mid) == nullptr; });
  return static_cast<int>(before - list.size());
}
