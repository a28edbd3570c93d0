// A set's metadata edited as text and given to the selected sets.

#include "photometry/metadata_edit.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// One observation at RA 150 degrees, which agrees with an ra of 10:00.0 since 10 h x 15 = 150. An
// empty ra leaves the declination text empty too, giving a set without a position in its metadata.
std::unique_ptr<PhotoSet> Set(const char* observers, const char* ra) {
  auto set = std::make_unique<PhotoSet>(1);
  SetFieldText(set->metadata->observers, observers);
  SetFieldText(set->metadata->objectRa, ra);
  if (*ra) SetFieldText(set->metadata->objectDec, "+10 00");
  SetFieldText(set->metadata->mpcCode, "H06");
  PhotoEntry e;
  e.ra = 150.0;
  e.dec = 10.0;
  set->Add(e);
  return set;
}

TEST(MetadataEditTest, EditedTextGoesToEverySelectedSet) {
  varnu::test::ScopedDataDir data;
  auto a = Set("OBSERVERS=A. One", "10:00.0");
  auto b = Set("OBSERVERS=B. Two", "");
  const std::string text = MetadataEditorText(*a);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "lc_temp_metadata.dat"));
  ASSERT_NE(text.find("OBSERVERS=A. One\r\n"), std::string::npos);
  int asked = 0;
  const auto confirm = [&] {
    ++asked;
    return true;
  };
  std::string edited = text;
  // 18 is the 16 characters of the line plus CR LF, so the line disappears completely.
  edited.erase(edited.find("OBSERVERS=A. One\r\n"), 18);
  edited.replace(edited.find("OBJECTRA=10:00.0"), 16, "OBJECTRA=12:00.0");
  edited = std::string(TrimEditedText(edited));  // no final line break
  EXPECT_EQ(SaveEditedMetadata(edited, {a.get(), b.get()}, confirm), MetadataSaveResult::kApplied);
  EXPECT_EQ(asked, 1);  // only the set whose position was not empty
  for (const PhotoSet* s : {a.get(), b.get()}) {
    // The block is applied whole: the deleted line empties the field in both sets, although b held
    // a different observer.
    EXPECT_STREQ(s->metadata->observers, "");
    EXPECT_STREQ(s->metadata->objectRa, "12:00.0");
    EXPECT_STREQ(s->metadata->mpcCode, "H06");
    // 12 h x 15 = 180 degrees; the observation moves from 150 along with the metadata position.
    EXPECT_NEAR(s->entries[0]->ra, 180.0, 1e-9);
  }
}

TEST(MetadataEditTest, TextWithoutBlockChangesNothing) {
  varnu::test::ScopedDataDir data;
  auto a = Set("OBSERVERS=A. One", "10:00.0");
  std::string text = MetadataEditorText(*a);
  // Cuts through the first CR LF, leaving the other lines intact but without their opening line.
  text.erase(0, text.find("\r\n") + 2);  // STARTMETADATA gone
  EXPECT_EQ(SaveEditedMetadata(text, {a.get()}, [] { return true; }), MetadataSaveResult::kNoBlock);
  EXPECT_STREQ(a->metadata->observers, "OBSERVERS=A. One");
  EXPECT_EQ(TrimEditedText("x\r\n"), "x");
  EXPECT_EQ(TrimEditedText("x\n\n"), "x\n");
  EXPECT_EQ(TrimEditedText("x\r"), "x");
  // A directory in the file's place makes the write fail. MetadataEditorText still returns its
  // text then, while SaveEditedMetadata has to report the failure.
  std::filesystem::remove(data.path() / "lc_temp_metadata.dat");
  std::filesystem::create_directory(data.path() / "lc_temp_metadata.dat");
  EXPECT_EQ(SaveEditedMetadata(MetadataEditorText(*a), {a.get()}, [] { return true; }),
            MetadataSaveResult::kWorkFileFailed);
}

}  // namespace
