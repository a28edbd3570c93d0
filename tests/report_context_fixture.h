#pragma once
// A report context that passes the report writers' checks: valid catalog settings, an
// observatory with code C51 and the placeholder persons.

#include "reports/ades_psv_report.h"

namespace varnu::test {

inline AdesReportContext PassingReportContext() {
  AdesReportContext c;
  c.catalogSettingsValid = true;
  Observatory site;
  site.mpcCode = "C51";
  c.observatory = site;
  SetDefaultReportPersons(c.persons);
  return c;
}

}  // namespace varnu::test
