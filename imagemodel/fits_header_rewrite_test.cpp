#include "imagemodel/fits_header_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_header_edit.h"
#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;
using Bytes = std::vector<unsigned char>;
using Op = FitsHeaderOperation;

FitsHeaderEdit Edit(Op op, std::string keyword, FitsValueKind kind = FitsValueKind::kRaw,
                    std::string value = "") {
  FitsHeaderEdit edit;
  edit.operation = op;
  edit.keyword = std::move(keyword);
  edit.kind = kind;
  edit.value = std::move(value);
  return edit;
}

// A primary 4x3 image and two IMAGE extensions with distinct samples; data offsets returned.
Bytes ThreeUnitFile(std::vector<std::size_t>* dataAt = nullptr) {
  Bytes bytes;
  Append(bytes, FitsHeaderBytes(ImageCards(16, 4, 3, {FitsCardText("EXTEND", "T")})));
  if (dataAt) dataAt->push_back(bytes.size());
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  for (int k = 1; k <= 2; ++k) {
    Append(bytes,
           FitsHeaderBytes(ImageCards(-32, 2, 2,
                                      {FitsCardText("PCOUNT", "0"), FitsCardText("GCOUNT", "1"),
                                       FitsCardText("EXTNAME", "'SCI" + std::to_string(k) + "'")},
                                      false)));
    if (dataAt) dataAt->push_back(bytes.size());
    Append(bytes, FitsDataBytes(std::vector<float>{1.5f * k, -2.0f, 1e30f, 0.25f}));
  }
  return bytes;
}

class FitsHeaderRewriteTest : public ::testing::Test {
 protected:
  std::string Write(const Bytes& bytes, const char* name = "set.fits") {
    const auto path = dir_.path() / name;
    WriteFileBytes(path, bytes);
    return path.string();
  }
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_.path()),
                                                  std::filesystem::directory_iterator()));
  }
  TempDir dir_;
};

TEST_F(FitsHeaderRewriteTest, EditOfTheSecondExtensionKeepsEveryDataUnit) {
  std::vector<std::size_t> dataAt;
  const Bytes before = ThreeUnitFile(&dataAt);
  const std::string path = Write(before);
  // Enough cards that the extension's header grows by a block.
  for (int i = 0; i < 40; ++i) {
    const auto r = EditFitsFileHeaders(
        path, std::vector{2},
        Edit(Op::kAdd, "HISTORY", FitsValueKind::kRaw, " step " + std::to_string(i)));
    ASSERT_EQ(r.result, FitsRewriteResult::kSaved);
  }
  FitsFile after;
  ASSERT_TRUE(after.Read(path, true));
  ASSERT_TRUE(after.complete());
  ASSERT_EQ(after.extensions().size(), 2u);
  EXPECT_EQ(after.extensions()[1].headerSize(), 2 * 2880);
  const Bytes oldUnits[] = {Bytes(before.begin() + dataAt[0], before.begin() + dataAt[0] + 2880),
                            Bytes(before.begin() + dataAt[1], before.begin() + dataAt[1] + 2880),
                            Bytes(before.begin() + dataAt[2], before.end())};
  EXPECT_TRUE(std::ranges::equal(after.data(), oldUnits[0]));
  EXPECT_TRUE(std::ranges::equal(after.extensions()[0].data(), oldUnits[1]));
  EXPECT_TRUE(std::ranges::equal(after.extensions()[1].data(), oldUnits[2]));
  EXPECT_EQ(after.cards().size(), 6u);
  EXPECT_EQ(after.extensions()[0].cards().size(), 8u);
  EXPECT_EQ(after.extensions()[1].cards().size(), 48u);
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

TEST_F(FitsHeaderRewriteTest, FilesThatCannotKeepTheirDataAreNeverRewritten) {
  struct Case {
    const char* name;
    std::function<Bytes()> file;
    FitsHeaderEdit edit;
    int header;
    FitsRewriteResult result;
  };
  const auto threeUnits = [] { return ThreeUnitFile(); };
  const Case cases[] = {
      {"trailing bytes",
       [] {
         Bytes b = ThreeUnitFile();
         b.resize(b.size() + 2880, 'x');
         return b;
       },
       Edit(Op::kAdd, "OBSERVER", FitsValueKind::kString, "Ann"), 0,
       FitsRewriteResult::kDataNotKept},
      {"short last data unit",
       [] {
         Bytes b = ThreeUnitFile();
         b.resize(b.size() - 2880 + 8);
         return b;
       },
       Edit(Op::kAdd, "OBSERVER", FitsValueKind::kString, "Ann"), 1,
       FitsRewriteResult::kDataNotKept},
      {"axis length changed", threeUnits,
       Edit(Op::kUpdateValue, "NAXIS1", FitsValueKind::kInteger, "5"), 2,
       FitsRewriteResult::kLayoutChanged},
      {"bitpix deleted", threeUnits, Edit(Op::kDelete, "BITPIX"), 0,
       FitsRewriteResult::kLayoutChanged},
      {"early END card", threeUnits, Edit(Op::kAdd, "END"), 1, FitsRewriteResult::kLayoutChanged},
      {"first card renamed away", threeUnits, Edit(Op::kDelete, "SIMPLE"), 0,
       FitsRewriteResult::kLayoutChanged},
      {"update of a missing card", threeUnits,
       Edit(Op::kUpdateValue, "EXPTIME", FitsValueKind::kReal, "30"), 0,
       FitsRewriteResult::kUnchanged},
      {"header index beyond the file", threeUnits,
       Edit(Op::kAdd, "OBSERVER", FitsValueKind::kString, "Ann"), 3, FitsRewriteResult::kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = c.file();
    const std::string path = Write(before);
    const auto r = EditFitsFileHeaders(path, std::vector{c.header}, c.edit);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FilesInDir(), 1u);
  }
  EXPECT_EQ(EditFitsFileHeaders((dir_.path() / "none.fits").string(), std::vector{0},
                                Edit(Op::kDelete, "X"))
                .result,
            FitsRewriteResult::kUnreadable);
  EXPECT_EQ(FitsRewriteMessage(FitsRewriteResult::kDataNotKept, "/d/a.fits"),
            "'/d/a.fits' was not rewritten: its data could not be carried over unchanged");
  EXPECT_EQ(FitsRewriteMessage(FitsRewriteResult::kUnreadable, "/d/a.fits"),
            "Unable to open '/d/a.fits' for reading");
  EXPECT_EQ(FitsRewriteMessage(FitsRewriteResult::kSaved, "/d/a.fits"), "");
}

TEST_F(FitsHeaderRewriteTest, ThroughALinkTheTargetIsRewrittenWithItsPermissions) {
  const std::string path = Write(ThreeUnitFile());
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const auto link = dir_.path() / "link.fits";
  std::filesystem::create_symlink(path, link);
  const auto r = EditFitsFileHeaders(link.string(), std::vector{0},
                                     Edit(Op::kAdd, "OBSERVER", FitsValueKind::kString, "Ann"));
  ASSERT_EQ(r.result, FitsRewriteResult::kSaved);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  FitsFile after;
  ASSERT_TRUE(after.Read(path, false));
  EXPECT_EQ(ParseFitsValue(*after.Lookup("OBSERVER")), "Ann");
}

TEST_F(FitsHeaderRewriteTest, ARewriteClearsWhatAKilledRewriteLeftBehind) {
  const std::string path = Write(ThreeUnitFile());
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string leftover = path + ".tmp." + std::to_string(gone) + ".00000000deadbeef";
  WriteFileBytes(leftover, Bytes(2880, 0));
  const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
  const auto r = EditFitsFileHeaders(path, std::vector{0},
                                     Edit(Op::kAdd, "OBSERVER", FitsValueKind::kString, "Ann"));
  ASSERT_EQ(r.result, FitsRewriteResult::kSaved);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(FitsHeaderRewriteTest, SelectedCardsAreDeletedOnlyFromTheHeaderThatWasShown) {
  const std::string path = Write(ThreeUnitFile());
  FitsFile shown;
  ASSERT_TRUE(shown.Read(path, false));
  const std::vector<FitsCard> cards = shown.extensions()[0].cards();
  std::vector<bool> selected(cards.size(), false);
  selected[5] = selected[6] = true;  // PCOUNT, GCOUNT
  ASSERT_EQ(DeleteFitsCards(path, 1, cards, selected), FitsRewriteResult::kSaved);
  FitsFile after;
  ASSERT_TRUE(after.Read(path, false));
  ASSERT_EQ(after.extensions()[0].cards().size(), 6u);
  EXPECT_EQ(after.extensions()[0].cards()[5].keyword, "EXTNAME ");
  // The same choice again would now hit other cards.
  const Bytes now = ReadFileBytes(path);
  EXPECT_EQ(DeleteFitsCards(path, 1, cards, selected), FitsRewriteResult::kHeaderChanged);
  EXPECT_EQ(ReadFileBytes(path), now);
}

}  // namespace
