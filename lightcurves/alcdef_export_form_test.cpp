// The ALCDEF export window's fields: read from metadata, checked, and written back.

#include "lightcurves/alcdef_export_form.h"

#include <gtest/gtest.h>

#include "reports/obs_record.h"

namespace {

// Metadata with the awkward cases in it: a lower-case observer keyword, a trailing CR LF, an
// object number of 0, and sharing flags opposite to the form's defaults.
AlcdefMetadata Sample() {
  AlcdefMetadata m = EmptyAlcdefMetadata();
  SetFieldText(m.observers, "OBSERVERS=A. One\r\nobservers=B. Two\r\n");
  SetFieldText(m.comment, "COMMENT=first line\r\nCOMMENT=second");
  SetFieldText(m.contactName, "A. One");
  SetFieldText(m.mpcCode, "H06");
  SetFieldText(m.objectNumber, "0");  // as a set made from a trkSub later named has it
  SetFieldText(m.mpcDesig, "2024 AB1");
  m.obsLongitude = -105.5;
  m.obsLatitude = 32.9;
  m.revisedData = 1;
  m.submitPds = 0;
  return m;
}

TEST(AlcdefExportFormTest, ReadFromMetadata) {
  const AlcdefExportForm f = AlcdefExportFormOf(Sample());
  // The second keyword is in lower case and the text ends in CR LF; neither may leave a trace in
  // the list.
  EXPECT_EQ(f.observers, (std::vector<std::string>{"A. One", "B. Two"}));
  EXPECT_EQ(f.comments, "first line\r\nsecond");
  EXPECT_EQ(f.longitude, "105.500000");
  EXPECT_EQ(f.objectNumber, "");
  EXPECT_EQ(f.objectName, "");
  EXPECT_EQ(f.objectDesignation, "2024 AB1");
  EXPECT_TRUE(f.west);
  EXPECT_FALSE(f.south);
  // The sample has revisedData 1 and submitPds 0, so these expectations fail if the form ever
  // starts copying the flags.
  EXPECT_FALSE(f.revisedData);
  EXPECT_TRUE(f.submitPds);
  EXPECT_TRUE(f.allowSharing);
}

TEST(AlcdefExportFormTest, Observers) {
  AlcdefExportForm f;
  EXPECT_EQ(AddAlcdefObserver(f, ""), "Please specify an observer");
  EXPECT_EQ(AddAlcdefObserver(f, std::string(241, 'x')), "Observer name exceeds 240 characters");
  EXPECT_EQ(AddAlcdefObserver(f, std::string(240, 'x')), "");
  EXPECT_EQ(AddAlcdefObserver(f, std::string(240, 'y')), "");
  EXPECT_EQ(AddAlcdefObserver(f, std::string(240, 'z')), "");
  // Four lines: 240 * 3 + 200 = 920 for the names, 4 * 10 for the keywords and 3 * 2 for the CR
  // LFs between them, 966 in all.
  EXPECT_EQ(AddAlcdefObserver(f, std::string(200, 'w')), "");  // lines of 966 characters
  EXPECT_EQ(AddAlcdefObserver(f, std::string(34, 'v')), "Too many observers");  // 1000
  EXPECT_EQ(AddAlcdefObserver(f, std::string(33, 'v')), "");
  // The three refused calls must not have added anything.
  EXPECT_EQ(f.observers.size(), 5u);
}

TEST(AlcdefExportFormTest, ChecksInOrder) {
  // Must pass every check, so that each case below fails only for the one thing it changes.
  const AlcdefExportForm good = [] {
    AlcdefExportForm f = AlcdefExportFormOf(Sample());
    f.latitude = "32.9";
    return f;
  }();
  // The cases follow the order in which the form is checked. Lengths sit one past the limit, such
  // as 50 for 49 or 81 for 80, so a shifted bound shows up.
  const struct {
    void (*change)(AlcdefExportForm&);
    const char* refusal;
  } cases[] = {
      {[](AlcdefExportForm& f) { f.objectDesignation.clear(); },
       "Please specify the object: its number, name or MPC designation"},
      {[](AlcdefExportForm& f) { f.objectNumber = "433a"; },
       "'Number' must be the object's number (digits only)"},
      {[](AlcdefExportForm& f) { f.objectNumber = "0"; },
       "'Number' must be the object's number (digits only)"},
      {[](AlcdefExportForm& f) { f.objectName = std::string(50, 'n'); },
       "The object's number, name and designation must not exceed 49 characters"},
      {[](AlcdefExportForm& f) { f.comments = std::string(2048, 'c'); },
       "Comments must be less than 2048 characters"},
      {[](AlcdefExportForm& f) { f.comments = "ok\r\n" + std::string(248, 'c'); },
       "One or more comment lines exceed 247 characters"},
      {[](AlcdefExportForm& f) { f.observers.clear(); }, "Please specify at least one observer"},
      {[](AlcdefExportForm& f) { f.contactName = std::string(81, 'n'); },
       "'Contact Name' must not exceed 80 characters"},
      {[](AlcdefExportForm& f) { f.mpcCode = "12345678901"; },
       "'MPC code' must not exceed 10 characters"},
      {[](AlcdefExportForm& f) { f.longitude = "180.1"; },
       "'Longitude' must be a value between 0.000000 and 180.000000"},
      {[](AlcdefExportForm& f) { f.latitude = ""; }, "'Latitude' must be specified"},
      {[](AlcdefExportForm& f) { f.latitude = "-1"; },
       "'Latitude' must be a value between 0.000000 and 90.000000"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that changes do not pile up and hide a later refusal behind
    // an earlier one.
    AlcdefExportForm f = good;
    c.change(f);
    AlcdefMetadata w = EmptyAlcdefMetadata();
    EXPECT_EQ(ApplyAlcdefExportForm(f, w), c.refusal);
    // Observers are stored after the last check, so an empty field shows that a refusal stopped
    // before that point, even when a coordinate was at fault.
    EXPECT_EQ(FieldText(w.observers), "");
  }
  AlcdefExportForm f = good;
  // The limit itself is accepted, and west, still set from the sample, makes it -180.
  f.longitude = "180.0";
  f.comments = "\r\n\r\n";
  AlcdefMetadata w = EmptyAlcdefMetadata();
  ASSERT_EQ(ApplyAlcdefExportForm(f, w), "");
  EXPECT_EQ(w.obsLongitude, -180.0);
  EXPECT_EQ(FieldText(w.comment), "");
  EXPECT_EQ(FieldText(w.observers), "OBSERVERS=A. One\r\nOBSERVERS=B. Two");
  EXPECT_EQ(FieldText(w.mpcCode), "H06");
  EXPECT_EQ(FieldText(w.mpcDesig), "2024 AB1");
  EXPECT_EQ(FieldText(w.objectNumber), "");
  // The form's defaults arrive here, not the sample's 0 and 1.
  EXPECT_EQ(w.submitPds, 1);
  EXPECT_EQ(w.revisedData, 0);
  // Applied a second time to the same w, which shows that earlier results are overwritten and that
  // west and south act independently.
  f.longitude = "12.5";
  f.south = true;
  ASSERT_EQ(ApplyAlcdefExportForm(f, w), "");
  EXPECT_EQ(w.obsLongitude, -12.5);
  EXPECT_DOUBLE_EQ(w.obsLatitude, -32.9);
}

TEST(AlcdefExportFormTest, ObjectAndContactStandIns) {
  // A number of "0" alone counts as no object, but it does not cancel a name given beside it.
  const struct {
    const char *number, *name, *designation;
    bool lacks;
  } objects[] = {
      {"", "", "", true},       {"0", "", "", true},         {"433", "", "", false},
      {"0", "Eros", "", false}, {"", "", "2024 AB1", false},
  };
  for (const auto& o : objects) {
    AlcdefMetadata m = EmptyAlcdefMetadata();
    SetFieldText(m.objectNumber, o.number);
    SetFieldText(m.objectName, o.name);
    SetFieldText(m.mpcDesig, o.designation);
    EXPECT_EQ(LacksAlcdefObject(m), o.lacks) << o.number << o.name << o.designation;
  }

  // The address stands in brackets in two rows, so the search has to match part of a field. When
  // both marks are present, the name comes first.
  const struct {
    const char *name, *info;
    std::vector<std::string_view> standIns;
  } contacts[] = {
      {"J. Doe", "[j.doe@example.com]", {"J. Doe", "j.doe@example.com"}},
      {"A. One", "[j.doe@example.com]", {"j.doe@example.com"}},
      {"J. Doe", "a.one@example.org", {"J. Doe"}},
      {"A. One", "a.one@example.org", {}},
  };
  for (const auto& c : contacts) {
    AlcdefExportForm f;
    f.contactName = c.name;
    f.contactInfo = c.info;
    EXPECT_EQ(AlcdefContactStandIns(f), c.standIns) << c.name << c.info;
  }
}

}  // namespace
