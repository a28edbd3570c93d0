/*
 * Exercises ImageFileAdder end to end on files in temporary folders, with a sink that records what
 * the workers deliver. Most tests build options, hand file names to Add, which waits for the
 * workers, plays the manager's part by calling FinishAdd and returns the sorted result paths. The
 * helper programs are either small shell scripts written for the test or the ones made by the
 * build, and a test that needs a built one is skipped when it is absent. The sink's records are
 * read without a lock, so a test must look at them only after the workers have ended.
 */
#include "imagemodel/image_file_adder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <stdexcept>

#include "darkroom/test_dng.h"
#include "foundation/paths.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"
#include "platform/process.h"
#include "tests/scoped_fifo.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace fs = std::filesystem;
using varnu::test::Append;
using varnu::test::FitsCardText;
using varnu::test::FitsDataBytes;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedFifo;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

// Tests that run a real helper from here ask HaveBuildHelper first.
const std::string kBuildHelpers = varnu::test::BinDir() + "/bin/000_misc";

// Recording is done under the mutex because several workers may call in. Logged and Paths take no
// lock and rely on the workers having ended.
class FakeSink : public ImageAddSink {
 public:
  void AppendEntry(int row, const std::string& path) override {
    std::lock_guard lock(mutex_);
    entries.emplace_back(row, path);
  }
  void LogLine(std::string_view text) override {
    std::lock_guard lock(mutex_);
    logs.emplace_back(text);
  }
  void ShowProgress(int, int) override {}
  // The workers read this plain flag without the mutex, so a test has to set it before it starts
  // the add.
  bool IsAbortRequested() override { return abort; }
  void AddCompleted(const AddCompletion& c) override {
    std::lock_guard lock(mutex_);
    completions.push_back(c);
  }

  bool Logged(const std::string& text) const {
    return std::find(logs.begin(), logs.end(), text) != logs.end();
  }
  // Sorted because with several workers the order of the entries depends on which conversion ends
  // first. Tests that care about rows look at entries instead.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.second);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  std::vector<std::pair<int, std::string>> entries;
  std::vector<std::string> logs;
  std::vector<AddCompletion> completions;
  bool abort = false;

 private:
  std::mutex mutex_;
};

// Writes a 2 x 2 image of 16-bit samples, so each plane takes four values and planes follow one
// another. With planes at 0 the header keeps two axes. Otherwise a NAXIS3 card is added and the
// third card, which has to be NAXIS, is replaced. The number of samples is not compared with the
// header, which lets a test declare more planes than it supplies.
void WriteFits(const fs::path& path, std::vector<std::uint16_t> samples, int planes = 0) {
  std::vector<std::string> more;
  if (planes > 0) more.push_back(FitsCardText("NAXIS3", std::to_string(planes)));
  std::vector<std::string> cards = ImageCards(16, 2, 2, more);
  if (planes > 0) cards[2] = FitsCardText("NAXIS", "3");
  std::vector<unsigned char> bytes = FitsHeaderBytes(cards);
  std::vector<std::int16_t> data(samples.begin(), samples.end());
  Append(bytes, FitsDataBytes(data));
  WriteFileBytes(path, bytes);
}

// x.fits compressed to x.fits.fz with the FITS tools; x.fits itself is removed.
fs::path MakeFz(const fs::path& fits) {
  WriteFits(fits, {1, 2, 3, 4});
  const std::array<std::string, 1> args = {fits.string()};
  // A failure is only an EXPECT because the fatal ASSERT macros cannot be used in a function that
  // returns a value.
  const platform::ProcessResult result = platform::RunProcess("/usr/bin/fpack", args, {}, 10000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  // Has to go: ExtractFzFile takes an existing x.fits as the finished output and would never start
  // the helper.
  fs::remove(fits);
  return fs::path(fits.string() + ".fz");
}

// The temporary stream is closed at the end of its statement, so the script is complete and no
// longer open for writing when it is made executable and run.
void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

// Fills in every option so that nothing depends on settings stored on the machine. The zero
// failure pause keeps the failing cases quick, and with the default directory settings the outputs
// are expected beside their sources.
ImageFileAdderOptions Options(const std::string& helpers, int workers = 1) {
  ImageFileAdderOptions options;
  options.helperFolder = helpers;
  options.helperTimeoutMs = 10000;
  options.failurePauseMs = 0;
  options.workerCount = workers;
  options.imgDirSettings = ImgDirSettings{};
  return options;
}

bool HaveBuildHelper(std::string_view name) {
  return fs::exists(kBuildHelpers + "/" + std::string(name));
}

// Expects exactly one completion in the sink, so each call needs a fresh FakeSink. FinishAdd is
// called here because the sink only records AddCompleted. Step code 3 of the request is what
// OneToFourWorkersGiveTheSameEntries looks for in the completion.
std::vector<std::string> Add(FakeSink& sink, ImageFileAdder& adder,
                             std::vector<std::string> files) {
  EXPECT_TRUE(adder.AddFiles(std::move(files), {7, 3}, true));
  EXPECT_EQ(sink.completions.size(), 1u);
  adder.FinishAdd();
  return sink.Paths();
}

TEST(ImageFileAdder, ExtractsFzOnceAndReusesTheOutput) {
  if (!HaveBuildHelper(kFitsExtractorName)) GTEST_SKIP() << "no FITS extraction helper built";
  TempDir dir, helpers;
  // Counts its runs, then runs the real helper.
  WriteScript(helpers.path() / "varnu_fitsextractor",
              "echo run >> \"$(dirname \"$0\")/runs\"\nexec \"" + kBuildHelpers +
                  "/varnu_fitsextractor\" \"$@\"");
  const fs::path plain = MakeFz(dir.path() / "x.fits");
  // A non-ASCII letter, a space and both kinds of quote: the name must reach the helper as one
  // unchanged argument.
  const fs::path odd = MakeFz(dir.path() / "n\xC3\xB6 'q\" b.fits");
  // The first pass converts both files and the second finds their outputs. Each helper run appends
  // "run" and a newline, 4 bytes, so two runs leave the 8 bytes checked at the end; converting
  // again in the second pass would leave 16.
  for (int pass = 0; pass < 2; ++pass) {
    FakeSink sink;
    ImageFileAdder adder(sink, Options(helpers.str()));
    const auto paths = Add(sink, adder, {plain.string(), odd.string()});
    const std::vector<std::string> expected = {(dir.path() / "n\xC3\xB6 'q\" b.fits").string(),
                                               (dir.path() / "x.fits").string()};
    EXPECT_EQ(paths, expected);
    // Holds in both passes, since this line is logged before the existing output is looked for.
    EXPECT_TRUE(sink.Logged("Extracting [" + plain.string() + "]..."));
    EXPECT_TRUE(sink.Logged("Success [" + plain.string() + "]"));
    EXPECT_TRUE(sink.Logged("Success [" + odd.string() + "]"));
    FitsFile fits;
    EXPECT_TRUE(fits.Read((dir.path() / "x.fits").string(), true));
  }
  // The second pass ran nothing.
  EXPECT_EQ(fs::file_size(helpers.path() / "runs"), 8u);
}

TEST(ImageFileAdder, FzInAConversionFolderLeavesOnlyTheExtractedFile) {
  if (!HaveBuildHelper(kFitsExtractorName)) GTEST_SKIP() << "no FITS extraction helper built";
  TempDir dir, conversion;
  fs::create_directory(dir.path() / "night1");
  const fs::path fz = MakeFz(dir.path() / "night1" / "x.fits");
  FakeSink sink;
  ImageFileAdderOptions options = Options(kBuildHelpers);
  options.imgDirSettings = ImgDirSettings{kOutputCustom, false, false, conversion.str()};
  ImageFileAdder adder(sink, options);
  // The conversion folder gets a sub-folder named after the source's own folder, here night1.
  const std::string output = conversion.str() + "/night1/x.fits";
  EXPECT_EQ(Add(sink, adder, {fz.string()}), std::vector<std::string>{output});
  EXPECT_TRUE(fs::exists(fz));
  // The helper works on a copy of the .fz file in the conversion folder, and that copy must be
  // gone afterwards, while the source checked above stays.
  EXPECT_FALSE(fs::exists(output + ".fz"));
  EXPECT_FALSE(fs::exists(dir.path() / "night1" / "x.fits"));
}

// Whatever way the helper fails, a partial output must not survive, because the next add would
// take it as a finished conversion.
TEST(ImageFileAdder, FailingOrHangingHelperLeavesNoOutputAndTheAddGoesOn) {
  struct Case {
    const char* script;  // $1: the .fz file; the output is beside it without ".fz"
    const char* log;
    int timeoutMs;  // short only for the helper that hangs: a busy machine may start one slowly
  };
  // The first script leaves a partial file and exits with 3. The second uses exec so that the
  // sleeping program replaces the shell and is itself the process that gets killed. The third
  // reports success but writes nothing, which counts as a failure logged with code 0.
  const Case cases[] = {
      {"printf partial > \"${1%.fz}\"\nexit 3", "Error: Unable to extract [%s]; code=[3]",
       60000},
      {"printf partial > \"${1%.fz}\"\nexec sleep 30", "Timed out: Unable to extract [%s]", 300},
      {"exit 0", "Error: Unable to extract [%s]; code=[0]", 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir, helpers;
    WriteScript(helpers.path() / "varnu_fitsextractor", c.script);
    const fs::path fz = dir.path() / "y.fits.fz";
    WriteFileBytes(fz, {1, 2, 3});
    // An ordinary file in the same add shows that the single worker carries on with the rest of
    // the queue.
    const fs::path other = dir.path() / "z.fits";
    WriteFits(other, {1, 2, 3, 4});
    FakeSink sink;
    ImageFileAdderOptions options = Options(helpers.str());
    options.helperTimeoutMs = c.timeoutMs;
    ImageFileAdder adder(sink, options);
    EXPECT_EQ(Add(sink, adder, {fz.string(), other.string()}),
              std::vector<std::string>{other.string()});
    std::string log = c.log;
    log.replace(log.find("%s"), 2, fz.string());
    EXPECT_TRUE(sink.Logged(log)) << sink.logs.back();
    EXPECT_FALSE(fs::exists(dir.path() / "y.fits"));
  }
}

// The helper folder is empty, so both conversions stop at the check for the program. The message
// names the missing program, not the file that was to be converted.
TEST(ImageFileAdder, MissingHelpersAreReportedByName) {
  TempDir dir, helpers;
  WriteFileBytes(dir.path() / "a.fits.fz", {1});
  WriteFileBytes(dir.path() / "b.cr2", {1});
  FakeSink sink;
  ImageFileAdder adder(sink, Options(helpers.str()));
  EXPECT_TRUE(
      Add(sink, adder, {(dir.path() / "a.fits.fz").string(), (dir.path() / "b.cr2").string()})
          .empty());
  EXPECT_TRUE(sink.Logged("Error: varnu_fitsextractor utility not found"));
  EXPECT_TRUE(sink.Logged("Error: darkroom utility not found"));
}

TEST(ImageFileAdder, RawFileIsHandedToTheDecoderInTheConversionFolder) {
  TempDir dir, helpers, conversion;
  // Records its arguments, one a line, and writes the output named second.
  WriteScript(helpers.path() / "darkroom",
              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\nprintf fits > \"$2\"");
  fs::create_directory(dir.path() / "night1");
  const fs::path raw = dir.path() / "night1" / "img 1.cr2";
  WriteFileBytes(raw, {1, 2});
  FakeSink sink;
  ImageFileAdderOptions options = Options(helpers.str());
  options.imgDirSettings = ImgDirSettings{kOutputCustom, false, false, conversion.str()};
  ImageFileAdder adder(sink, options);
  // The last extension is replaced, so "img 1.cr2" becomes "img 1.fit" under night1 in the
  // conversion folder.
  const std::string output = conversion.str() + "/night1/img 1.fit";
  EXPECT_EQ(Add(sink, adder, {raw.string()}), std::vector<std::string>{output});
  std::string args;
  ReadUtf8TextFile((helpers.path() / "args").string(), args);
  // The script prints one argument a line, so an exact match proves that there were two arguments
  // and that the space in the name split neither. It also shows that the decoder reads the raw
  // file where it lies, without a copy.
  EXPECT_EQ(args, raw.string() + "\n" + output + "\n");
  EXPECT_TRUE(fs::exists(raw));
  EXPECT_TRUE(sink.Logged("Success [" + raw.string() + "]"));
}

TEST(ImageFileAdder, RawFileTheDecoderCannotReadIsLoggedAndSkipped) {
  if (!HaveBuildHelper(kRawDecoderName)) GTEST_SKIP() << "raw decoder not built";
  TempDir dir;
  const fs::path raw = dir.path() / "bad.cr2";
  // Filler that is no camera raw format. The real decoder is run on it, and the logged code 1 is
  // its exit code.
  WriteFileBytes(raw, std::vector<unsigned char>(4000, 7));
  FakeSink sink;
  ImageFileAdder adder(sink, Options(kBuildHelpers));
  EXPECT_TRUE(Add(sink, adder, {raw.string()}).empty());
  EXPECT_TRUE(sink.Logged("Error: Unable to extract [" + raw.string() + "]; code=[1]"));
  EXPECT_FALSE(fs::exists(dir.path() / "bad.fit"));
}

TEST(ImageFileAdder, RawFileIsDecodedIntoAFitsMosaic) {
  if (!HaveBuildHelper(kRawDecoderName)) GTEST_SKIP() << "raw decoder not built";
  TempDir dir;
  const fs::path raw = dir.path() / "shot 1.dng";
  darkroom::TestDng dng;
  // The cast comes first so that the product is computed in size_t and not in the type of the
  // dimensions.
  dng.pixels.assign(std::size_t(dng.width) * dng.height, 1200);
  ASSERT_TRUE(darkroom::WriteTestDng(raw.string(), dng));
  FakeSink sink;
  ImageFileAdder adder(sink, Options(kBuildHelpers));
  const std::string output = (dir.path() / "shot 1.fit").string();
  EXPECT_EQ(Add(sink, adder, {raw.string()}), std::vector<std::string>{output});
  FitsFile header;
  ASSERT_TRUE(header.Read(output, true));
  int width = 0, height = 0;
  EXPECT_TRUE(header.GetInt("NAXIS1", width));
  EXPECT_TRUE(header.GetInt("NAXIS2", height));
  EXPECT_EQ(width, dng.width);
  EXPECT_EQ(height, dng.height);
}

TEST(ImageFileAdder, ColourFitsIsSplitBesideItsSourceWhichStays) {
  TempDir dir;
  const fs::path colour = dir.path() / "c.fits";
  // Plane after plane: 1 to 4 is red, 5 to 8 green and 9 to 12 blue.
  WriteFits(colour, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3);
  const std::string stem = (dir.path() / "c").string();
  // Listed as b, g, r because Paths returns the names sorted.
  const std::vector<std::string> planes = {stem + "_b.fit", stem + "_g.fit", stem + "_r.fit"};
  for (int pass = 0; pass < 2; ++pass) {
    FakeSink sink;
    ImageFileAdder adder(sink, Options(dir.str()));
    // Planes added beside their source come once.
    std::vector<std::string> files = {colour.string()};
    // In the second pass the blue plane arrives twice, once under its own name and once as a
    // result of the split, and still gives one entry.
    if (pass == 1) files.push_back(planes[0]);
    EXPECT_EQ(Add(sink, adder, files), planes);
    // Logged only when the planes are written. The second pass finds all three and reuses them
    // silently.
    EXPECT_EQ(sink.Logged("[ OK ] Extracted [" + colour.string() + "]"), pass == 0);
  }
  EXPECT_TRUE(fs::exists(colour));
  // Each number is the low byte of a plane's first sample: FITS stores 16-bit samples with the
  // high byte first, so blue's 9 is the bytes 0 and 9, and data()[1] is 9.
  const std::array<std::pair<const char*, std::int16_t>, 3> expected = {
      {{"B", 9}, {"G", 5}, {"R", 1}}};
  for (std::size_t i = 0; i < planes.size(); ++i) {
    FitsFile fits;
    ASSERT_TRUE(fits.Read(planes[i], true));
    // FITS files are made of 2880-byte blocks, so a plane's 8 data bytes must have been padded to
    // a full block.
    EXPECT_EQ(fs::file_size(planes[i]) % 2880, 0u);
    EXPECT_EQ(ParseFitsValue(fits.Lookup("FILTER").value_or("")), expected[i].first);
    std::int32_t naxis = 0;
    EXPECT_TRUE(fits.GetInt("NAXIS", naxis));
    EXPECT_EQ(naxis, 2);
    EXPECT_FALSE(fits.Lookup("NAXIS3"));
    EXPECT_EQ(fits.data()[1], expected[i].second);
  }
}

// One file has a third axis of length 1 and the other has no FITS header at all. Neither counts as
// colour, and both paths are passed on without an error.
TEST(ImageFileAdder, FilesThatAreNotColourFitsAreTakenAsTheyAre) {
  TempDir dir;
  const fs::path single = dir.path() / "one.fits";
  WriteFits(single, {1, 2, 3, 4}, 1);
  const fs::path text = dir.path() / "notes.fits";
  std::ofstream(text) << "not a FITS file";
  FakeSink sink;
  ImageFileAdder adder(sink, Options(dir.str()));
  const std::vector<std::string> expected = {text.string(), single.string()};
  EXPECT_EQ(Add(sink, adder, {single.string(), text.string()}), expected);
}

// Three planes declared that the file cannot hold: refused before anything is allocated.
TEST(ImageFileAdder, ColourFitsWithoutItsPlanesFailsAndLeavesNothing) {
  TempDir dir;
  // Gives a header with no data behind it. The axis count is a parameter so that a file can carry
  // a NAXIS3 card while declaring only two axes.
  const auto header = [](int bitpix, const std::string& side, const std::string& naxis) {
    std::vector<std::string> cards = {
        FitsCardText("SIMPLE", "T"),  FitsCardText("BITPIX", std::to_string(bitpix)),
        FitsCardText("NAXIS", naxis), FitsCardText("NAXIS1", side),
        FitsCardText("NAXIS2", side), FitsCardText("NAXIS3", "3")};
    return FitsHeaderBytes(cards);
  };
  WriteFits(dir.path() / "cut.fits", {1, 2, 3, 4, 5, 6}, 3);
  std::vector<unsigned char> cut = ReadFileBytes(dir.path() / "cut.fits");
  // The cut also removes block padding. With a full data block behind the header, the 24 bytes
  // that three planes need would be there and the split would succeed with zeros in the missing
  // part.
  cut.resize(2880 + 12);  // one and a half planes
  // In the second case a plane would be 100000 x 100000 samples of 8 bytes, 80 GB, in a file that
  // holds only a header.
  const std::pair<const char*, std::vector<unsigned char>> cases[] = {
      {"cut", cut},
      {"huge", header(-64, "100000", "3")},
      // Readable as a header (two axes), but its planes overflow 64 bits.
      {"overflowing", header(8, "2147483647", "2")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = dir.path() / (std::string(name) + ".fits");
    WriteFileBytes(file, bytes);
    FakeSink sink;
    ImageFileAdder adder(sink, Options(dir.str()));
    EXPECT_TRUE(Add(sink, adder, {file.string()}).empty());
    EXPECT_TRUE(sink.Logged("Error: Unable to split [" + file.string() + "]"));
    for (const char* suffix : {"_r.fit", "_g.fit", "_b.fit"})
      EXPECT_FALSE(fs::exists((dir.path() / name).string() + suffix));
    // A failed split must leave the source byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(file), bytes);
  }
}

// Opening a FIFO for reading normally blocks until something opens it for writing, which would
// hang the worker. The path is expected back unchanged, like that of any file that is not colour
// FITS.
TEST(ImageFileAdder, FifoDoesNotHoldUpTheWorker) {
  TempDir dir;
  const ScopedFifo fifo(dir.path() / "fifo.fits");
  ASSERT_TRUE(fifo.made());
  FakeSink sink;
  ImageFileAdder adder(sink, Options(dir.str()));
  EXPECT_EQ(fifo.ReadWithin([&] { return Add(sink, adder, {fifo.str()}); }),
            std::vector<std::string>{fifo.str()});
}

// A sink that throws from a worker thread; the add goes on and completes.
class ThrowingSink : public FakeSink {
 public:
  // Only the line that starts a conversion throws, so the worker's own failure report still gets
  // through and can be checked.
  void LogLine(std::string_view text) override {
    if (text.starts_with("Extracting [")) throw std::bad_alloc();
    FakeSink::LogLine(text);
  }
  void AppendEntry(int row, const std::string& path) override {
    if (throwOnAppend) throw std::runtime_error("append");
    FakeSink::AppendEntry(row, path);
  }
  bool throwOnAppend = false;
};

TEST(ImageFileAdder, ThrowsOnAWorkerAreFailedConversions) {
  TempDir dir, helpers;
  const fs::path fz = dir.path() / "a.fits.fz";
  WriteFileBytes(fz, {1});
  const fs::path fits = dir.path() / "b.fits";
  WriteFits(fits, {1, 2, 3, 4});
  // When AppendEntry throws as well there are no entries, yet Add still requires the add to end
  // with one completion.
  for (bool throwOnAppend : {false, true}) {
    SCOPED_TRACE(throwOnAppend);
    ThrowingSink sink;
    sink.throwOnAppend = throwOnAppend;
    ImageFileAdder adder(sink, Options(helpers.str()));
    const auto paths = Add(sink, adder, {fz.string(), fits.string()});
    EXPECT_TRUE(sink.Logged("Error: Unable to convert [" + fz.string() + "]"));
    EXPECT_EQ(paths,
              throwOnAppend ? std::vector<std::string>{} : std::vector<std::string>{fits.string()});
  }
}

TEST(ImageFileAdder, FitsBesideItsCompressedFileIsQueuedAlone) {
  TempDir dir, helpers;
  WriteFits(dir.path() / "a.fits", {1, 2, 3, 4});
  WriteFileBytes(dir.path() / "a.fits.fz", {1});
  FakeSink sink;
  ImageFileAdder adder(sink, Options(helpers.str()));
  EXPECT_EQ(
      Add(sink, adder, {(dir.path() / "a.fits.fz").string(), (dir.path() / "a.fits").string()}),
      std::vector<std::string>{(dir.path() / "a.fits").string()});
  // The .fz name is dropped before queuing because a.fits is in the same list. Had it been queued,
  // the empty helper folder would have caused an error line, so the empty log confirms it.
  EXPECT_EQ(adder.total(), 1);
  EXPECT_TRUE(sink.logs.empty());
}

TEST(ImageFileAdder, OneToFourWorkersGiveTheSameEntries) {
  TempDir dir, helpers;
  // Stands in for the decoder: it writes a few bytes to the output path, its second argument.
  WriteScript(helpers.path() / "darkroom", "printf fits > \"$2\"");
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) {
    files.push_back((dir.path() / ("p" + std::to_string(i) + ".fits")).string());
    WriteFits(files.back(), {1, 2, 3, 4});
    files.push_back((dir.path() / ("r" + std::to_string(i) + ".nef")).string());
    WriteFileBytes(files.back(), {1});
  }
  WriteFits(dir.path() / "c.fits", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3);
  files.push_back((dir.path() / "c.fits").string());
  std::vector<std::string> first;
  // The first round makes the outputs and the later ones find them, and all must give the same
  // paths. The 15 are 6 plain files, 6 decoded raw files and 3 colour planes. The count 9 is
  // outside 1 to 4 and falls back to one worker rather than to four.
  for (int workers : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(workers);
    FakeSink sink;
    ImageFileAdder adder(sink, Options(helpers.str(), workers));
    const auto paths = Add(sink, adder, files);
    EXPECT_EQ(adder.workerCount(), workers > 4 ? 1 : workers);
    EXPECT_EQ(paths.size(), 15u);
    if (first.empty()) first = paths;
    EXPECT_EQ(paths, first);
    std::vector<int> rows;
    for (const auto& entry : sink.entries) rows.push_back(entry.first);
    std::sort(rows.begin(), rows.end());
    // The rows must be 0 to 14 without a gap or a repeat, whichever worker appended them.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) EXPECT_EQ(rows[i], i);
    EXPECT_EQ(sink.completions[0].appended, 15);
    EXPECT_EQ(sink.completions[0].request.stepCode, 3);
  }
}

TEST(ImageFileAdder, SecondAddIsRefusedUntilTheManagerFinishedTheFirst) {
  TempDir dir;
  WriteFits(dir.path() / "a.fits", {1, 2, 3, 4});
  FakeSink sink;
  ImageFileAdder adder(sink, Options(dir.str()));
  ASSERT_TRUE(adder.AddFiles({(dir.path() / "a.fits").string()}, {}, true));
  // The workers have ended by now, but the add counts as running until FinishAdd.
  EXPECT_TRUE(adder.adding());
  EXPECT_FALSE(adder.AddFiles({(dir.path() / "a.fits").string()}, {}, true));
  EXPECT_EQ(adder.AddFolder(dir.str(), {}), AddFolderResult::kBusy);
  EXPECT_TRUE(sink.Logged("Already adding files...please wait"));
  EXPECT_EQ(adder.AddFilesFromFolder(dir.str(), {"a.fits"}, {}), AddNamedResult::kBusy);
  EXPECT_EQ(sink.entries.size(), 1u);
  adder.FinishAdd();
  // The same file is accepted again, since duplicates are dropped within one add and not across
  // adds.
  EXPECT_TRUE(adder.AddFiles({(dir.path() / "a.fits").string()}, {}, true));
  EXPECT_EQ(sink.completions.size(), 2u);
}

TEST(ImageFileAdder, FolderAddTakesImageFilesOnly) {
  TempDir dir;
  // The upper-case extension is taken. The raw file is not: it gives neither an entry nor a log
  // line, so a folder add passes over it.
  for (const char* name : {"a.fits", "b.FIT", "c.txt", "d.nef"})
    WriteFits(dir.path() / name, {1, 2, 3, 4});
  // A folder whose name looks like an image file must not be queued.
  fs::create_directory(dir.path() / "sub.fits");
  FakeSink sink;
  ImageFileAdder adder(sink, Options(dir.str()));
  ASSERT_EQ(adder.AddFolder(dir.str(), {}), AddFolderResult::kStarted);
  // AddFolder returns while the worker may still be running, so the sink cannot be read before
  // this.
  adder.WaitForWorkers();
  const std::vector<std::string> expected = {dir.str() + "/a.fits", dir.str() + "/b.FIT"};
  EXPECT_EQ(sink.Paths(), expected);
  adder.FinishAdd();
  // A folder that cannot be listed leaves the adder idle, so no FinishAdd is needed.
  EXPECT_EQ(adder.AddFolder(dir.str() + "/missing", {}), AddFolderResult::kUnreadable);
  EXPECT_FALSE(adder.adding());
  EXPECT_TRUE(sink.logs.empty());
}

// One bad name refuses the whole request: a.fits exists but is not added when b.fits is missing.
TEST(ImageFileAdder, NamedFilesMustAllExistAsPlainNames) {
  TempDir dir;
  WriteFits(dir.path() / "a.fits", {1, 2, 3, 4});
  FakeSink sink;
  ImageFileAdder adder(sink, Options(dir.str()));
  EXPECT_EQ(adder.AddFilesFromFolder(dir.str(), {"a.fits", "b.fits"}, {}),
            AddNamedResult::kMissingFile);
  EXPECT_EQ(adder.AddFilesFromFolder(dir.str(), {"../a.fits"}, {}), AddNamedResult::kMissingFile);
  EXPECT_FALSE(adder.adding());
  EXPECT_EQ(adder.AddFilesFromFolder(dir.str(), {"a.fits"}, {}), AddNamedResult::kStarted);
  adder.WaitForWorkers();
  EXPECT_EQ(sink.Paths(), std::vector<std::string>{dir.str() + "/a.fits"});
}

// The flag is up before the worker starts, so the one name stays in the queue. The completion must
// still arrive, which Add checks, and carry the abort.
TEST(ImageFileAdder, AbortStopsTakingNamesAndIsReported) {
  TempDir dir;
  WriteFits(dir.path() / "a.fits", {1, 2, 3, 4});
  FakeSink sink;
  sink.abort = true;
  ImageFileAdder adder(sink, Options(dir.str()));
  Add(sink, adder, {(dir.path() / "a.fits").string()});
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_TRUE(sink.completions[0].aborted);
  EXPECT_EQ(sink.completions[0].processed, 0);
}

}  // namespace
