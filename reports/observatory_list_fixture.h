#pragma once
// For the observatory tests: a saved list of three entries and the active id saved with it.

#include <string>
#include <utility>

#include "reports/observatory.h"
#include "reports/observatory_list.h"

namespace varnu::test {

inline Observatory ObservatoryEntry(int id, std::string code, std::u16string label) {
  Observatory o;
  SetDefaultObservatory(o);
  o.uniqueId = id;
  o.mpcCode = std::move(code);
  o.label = std::move(label);
  o.telescopeDesign = "0.35-m f/7.0 reflector";
  return o;
}

// [A 1000 "568", B 1001 "ABC", C 1500 "G96"], B active.
inline void SaveThreeObservatories() {
  ObservatoryList list;
  list.entries = {ObservatoryEntry(1000, "568", u"Alpha"), ObservatoryEntry(1001, "ABC", u"Beta"),
                  ObservatoryEntry(1500, "G96", u"Gamma")};
  list.activeId = 1001;
  list.nextId = 1501;
  list.Save();
}

inline int SavedActiveObservatoryId() {
  ObservatoryList list;
  return list.Load() ? list.activeId : -2;
}

}  // namespace varnu::test
