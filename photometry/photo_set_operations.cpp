/*
 * Carries out the list operations on the selected sets of a session. Selections are plain pointers
 * into session.sets, which owns the sets, so a pointer to a removed set is invalid once the
 * operation returns. Merging, splitting and deleting go through RemoveSets and then choose a new
 * current set; moving and sorting only reorder the owners. None of them refreshes ids, session
 * values or medians, which is the work of Renumber.
 */
#include "photometry/photo_set_operations.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsSelected(const PhotoSetSelection& selected, const PhotoSet* set) {
  return std::find(selected.begin(), selected.end(), set) != selected.end();
}

void RemoveSets(PhotometrySession& session, const PhotoSetSelection& gone) {
  // Erasing destroys the sets, so from here on the pointers in gone may only be compared, not
  // followed.
  std::erase_if(session.sets, [&](const auto& set) { return IsSelected(gone, set.get()); });
  if (IsSelected(gone, session.current)) session.current = nullptr;
}

// Returns the list size when the set is not found, so callers must test the index before using it.
std::size_t IndexOf(const PhotometrySession& session, const PhotoSet* set) {
  for (std::size_t i = 0; i < session.sets.size(); ++i)
    if (session.sets[i].get() == set) return i;
  return session.sets.size();
}

}  // namespace

void MergeSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected) {
  if (selected.empty()) return;
  PhotoSet* target = selected.front();
  PhotoSetSelection merged;
  for (std::size_t i = 1; i < selected.size(); ++i) {
    // Appending the target's entries to itself would grow the list while it is being read, and the
    // target would then be removed as merged.
    if (selected[i] == target) continue;
    // Entries are appended in selection order without sorting by time.
    for (const auto& entry : selected[i]->entries) target->Add(*entry);
    merged.push_back(selected[i]);
  }
  RemoveSets(session, merged);
  session.current = target;
}

PhotoSetList SplitSetByJulianDay(PhotoSet& set) {
  PhotoSetList groups;
  double day = 0;
  for (auto& entry : set.entries) {
    // Julian Dates change their whole number at noon UT, so 2460000.9 and 2460001.1 separate while
    // 2460000.4 and 2460000.6, on either side of midnight, stay together.
    const double d = std::trunc(entry->jd);
    // The first entry needs the empty test, since its truncated date could equal the initial 0.
    // Only neighbours are compared, so a day that returns later in the list opens another group.
    if (groups.empty() || d != day) {
      groups.push_back(std::make_unique<PhotoSet>(0));
      CopySetFields(*groups.back(), set);
      day = d;
    }
    groups.back()->entries.push_back(std::move(entry));
  }
  // The moves above left null pointers behind, which must not stay in the list.
  set.entries.clear();
  return groups;
}

void SplitSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected) {
  PhotoSetList made;
  PhotoSetSelection split;
  for (const auto& set : session.sets) {
    if (!IsSelected(selected, set.get())) continue;
    // The groups are gathered apart because appending to session.sets inside this loop would
    // invalidate its iterators. A set without entries yields no group and simply disappears.
    for (auto& group : SplitSetByJulianDay(*set)) made.push_back(std::move(group));
    split.push_back(set.get());
  }
  RemoveSets(session, split);
  for (auto& set : made) session.sets.push_back(std::move(set));
  session.MakeFirstCurrent();
}

void DeleteSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected) {
  RemoveSets(session, selected);
  // The first set becomes current even if the earlier current set was not deleted.
  session.MakeFirstCurrent();
}

void MoveSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected, bool up) {
  auto& sets = session.sets;
  if (sets.size() < 2) return;
  auto moveOne = [&](PhotoSet* set) {
    // The index is looked up for each set because the moves before it may have shifted the list.
    const std::size_t i = IndexOf(session, set);
    if (i >= sets.size()) return;
    if (up && i == 0) {
      // Rotates the first set to the end, so 1 2 3 becomes 2 3 1.
      std::rotate(sets.begin(), sets.begin() + 1, sets.end());
    } else if (!up && i + 1 == sets.size()) {
      std::rotate(sets.rbegin(), sets.rbegin() + 1, sets.rend());
    } else {
      std::swap(sets[i], sets[up ? i - 1 : i + 1]);
    }
  };
  // Going up starts with the frontmost set and going down with the last, so neighbours do not swap
  // with each other. Moving 2 and 3 up in 1 2 3 gives 2 1 3 and then 2 3 1; the opposite order
  // would end at 1 2 3 again.
  if (up)
    std::for_each(selected.begin(), selected.end(), moveOne);
  else
    std::for_each(selected.rbegin(), selected.rend(), moveOne);
}

void SortSelectedSetsByDate(PhotometrySession& session, const PhotoSetSelection& selected,
                            bool ascending) {
  std::vector<std::size_t> places;
  std::vector<std::unique_ptr<PhotoSet>> chosen;
  for (std::size_t i = 0; i < session.sets.size(); ++i)
    if (IsSelected(selected, session.sets[i].get())) places.push_back(i);
  // The chosen places hold null until the last loop refills them, so nothing may read those sets
  // in between.
  for (std::size_t i : places) chosen.push_back(std::move(session.sets[i]));
  // A set without metadata counts as date 0 and so comes first in ascending order.
  auto jd = [](const auto& set) { return set->metadata ? set->metadata->sessionJd : 0.0; };
  std::stable_sort(chosen.begin(), chosen.end(), [&](const auto& a, const auto& b) {
    // Descending order swaps the comparison instead of reversing the result, so equal dates keep
    // their order both ways.
    return ascending ? jd(a) < jd(b) : jd(a) > jd(b);
  });
  for (std::size_t k = 0; k < places.size(); ++k) session.sets[places[k]] = std::move(chosen[k]);
}

void SetMagOffset(const PhotoSetSelection& selected, double offset) {
  for (PhotoSet* set : selected) set->magOffset = offset;
}

void AutoMagOffset(const PhotoSetSelection& selected, bool measured) {
  if (selected.empty()) return;
  const PhotoSet& reference = *selected.front();
  for (std::size_t i = 1; i < selected.size(); ++i) {
    PhotoSet& s = *selected[i];
    // Uses the stored medians, which must be up to date. A reference of 12.4 and a set at 12.9
    // give -0.5; the reference's own offset is neither used nor changed.
    s.magOffset = measured ? reference.medianMag - s.medianMag
                           : reference.medianReducedMag - s.medianReducedMag;
  }
}

std::optional<std::string> DownloadObjectOf(const PhotoSet& set) {
  if (!set.metadata) return std::nullopt;
  const std::string_view number = FieldText(set.metadata->objectNumber);
  // The text is copied out because FieldText gives only a view of the metadata.
  if (!number.empty() && number != "0") return std::string(number);
  const std::string_view desig = FieldText(set.metadata->mpcDesig);
  if (!desig.empty()) return std::string(desig);
  return std::nullopt;
}
