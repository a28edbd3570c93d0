/*
 * Checks the zip wrapper at two levels. Some tests run the built helpers on real data, with
 * Python's gzip as an independent reader and writer; others put small shell scripts under the
 * helpers' names in a temporary folder, which forces exit codes, signals and timeouts that real
 * helpers would not give on demand. Passing that folder in ZipHelpers is what selects the scripts.
 * Each test or case works in its own TempDir, so a file found there was put there by that case.
 */
#include "astrometry/zip_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compress_helpers/compress_helper.h"
#include "platform/process.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

const std::string kHelperFolder = (varnu::test::BinDir() + "/bin/000_misc");

// The sink captures this, so the LogLines object must stay in place and outlive every ZipLog taken
// from it.
struct LogLines {
  std::vector<std::string> lines;
  ZipLog sink() {
    return [this](std::string text) { lines.push_back(std::move(text)); };
  }
};

std::vector<unsigned char> TextBytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Repeated text with noise in it, so a stream holds both matches and literals.
std::vector<unsigned char> MixedBytes(std::size_t count) {
  constexpr std::string_view kText = "X Y FLUX BACKGROUND ";
  std::vector<unsigned char> bytes(count);
  // The fixed seed makes the bytes the same on every run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // Every fifth byte is the top byte of the generator state, the rest follow the 20-character
    // text. At i = 5 noise replaces the L of FLUX; at i = 21 the index wraps to 1, a blank.
    bytes[i] = i % 5 == 0 ? static_cast<unsigned char>(state >> 24) : kText[i % kText.size()];
  }
  return bytes;
}

// Without the executable bit the script still exists, so it passes ZipFile's existence check and
// fails only when it is started.
void WriteStandIn(const fs::path& path, std::string_view body, bool executable = true) {
  WriteFileBytes(path, TextBytes("#!/bin/sh\n" + std::string(body) + "\n"));
  fs::permissions(
      path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

// Runs a built helper directly, because ZipFile returns just a bool and a text and would hide the
// exact code.
int RunHelper(const std::string& name, const std::vector<std::string>& args) {
  return platform::RunProcess(kHelperFolder + "/" + name, args).exitCode;
}

TEST(ZipFileTest, RoundTripThroughTheHelpersAndAnOutsideReader) {
  const std::string gunzip =
      "open(sys.argv[2], 'wb').write(gzip.decompress(open(sys.argv[1], 'rb').read()))";
  const std::string gzip =
      "open(sys.argv[2], 'wb').write(gzip.compress(open(sys.argv[1], 'rb').read()))";
  // Covers an empty file, a single byte, and an input large enough to hold many repeats of the
  // text.
  for (const std::size_t size : {0, 1, 300000}) {
    SCOPED_TRACE(size);
    TempDir dir;
    // The blank in the name shows that a path reaches the helper as one argument.
    const std::string input = dir.str() + "/concat file";
    const auto original = MixedBytes(size);
    WriteFileBytes(input, original);
    LogLines log;
    const ZipHelpers helpers{kHelperFolder};
    ASSERT_TRUE(ZipFile(input, dir.str() + "/packed", true, log.sink(), helpers));
    ASSERT_TRUE(ZipFile(dir.str() + "/packed", dir.str() + "/back", false, log.sink(), helpers));
    EXPECT_EQ(ReadFileBytes(dir.path() / "back"), original);
    EXPECT_TRUE(log.lines.empty());

    // A round trip through the two helpers alone would also pass if both shared the same format
    // error. Python therefore unpacks what varnu_zip wrote, and varnu_unzip then unpacks what
    // Python wrote.
    ASSERT_TRUE(varnu::test::PythonOutput("import gzip, sys", gunzip,
                                          {dir.str() + "/packed", dir.str() + "/python back"}));
    EXPECT_EQ(ReadFileBytes(dir.path() / "python back"), original);
    ASSERT_TRUE(
        varnu::test::PythonOutput("import gzip, sys", gzip, {input, dir.str() + "/python packed"}));
    ASSERT_TRUE(ZipFile(dir.str() + "/python packed", dir.str() + "/from python", false, log.sink(),
                        helpers));
    EXPECT_EQ(ReadFileBytes(dir.path() / "from python"), original);
  }
}

TEST(ZipFileTest, HelperOutcomes) {
  struct Case {
    const char* body;
    bool executable;
    int timeoutMs;
    bool ok;
    const char* text;
  };
  // In the sleep row, exec replaces the shell, so the process killed after 300 ms is the sleep
  // itself and no child is left running for 30 seconds. The last row has a script that cannot be
  // started, which gives the same text as a timeout.
  const Case cases[] = {
      {"exit 0", true, 60000, true, nullptr},
      {"exit 7", true, 60000, true, nullptr},
      {"exit 1", true, 60000, false, "ZipFile: Unexpected error (insufficient arguments)."},
      {"exit 2", true, 60000, false, "ZipFile: Unable to open input file."},
      {"exit 3", true, 60000, false, "ZipFile: Unable to open output file."},
      {"kill -KILL $$", true, 60000, false, "ZipFile: Error: zip utility ended by signal 9."},
      {"exec sleep 30", true, 300, false, "ZipFile: exceeded timeout."},
      {"exit 0", false, 60000, false, "ZipFile: exceeded timeout."},
  };
  bool compress = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Alternates the direction from row to row, starting with compress, so the outcomes are
    // exercised through both helper names. Only the helper of the current direction is written, so
    // running the other one would fail as not found.
    compress = !compress;
    TempDir dir;
    WriteStandIn(dir.path() / (compress ? "varnu_zip" : "varnu_unzip"), c.body, c.executable);
    WriteFileBytes(dir.path() / "in", TextBytes("xy"));
    LogLines log;
    EXPECT_EQ(ZipFile(dir.str() + "/in", dir.str() + "/out", compress, log.sink(),
                      {dir.str(), c.timeoutMs}),
              c.ok);
    // A null text means nothing may be logged; otherwise exactly one line is expected.
    EXPECT_EQ(log.lines, c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
}

TEST(ZipFileTest, EachDirectionRunsItsHelperWithTheTwoPaths) {
  TempDir dir;
  // Each script writes its own name and its two arguments into the output path, so the output file
  // tells which helper ran and what it received.
  WriteStandIn(dir.path() / "varnu_zip", "printf 'zip %s|%s' \"$1\" \"$2\" > \"$2\"");
  WriteStandIn(dir.path() / "varnu_unzip", "printf 'unzip %s|%s' \"$1\" \"$2\" > \"$2\"");
  const std::string input = dir.str() + "/concat file";
  // Blank, apostrophe and double quotes would be altered or split if the command line went through
  // a shell unquoted.
  const std::string output = dir.str() + "/it's \"out\"";
  WriteFileBytes(input, TextBytes("xy"));
  LogLines log;
  // Both passes write the same output path; the second must replace the first one's text, since
  // the expected prefix changes from zip to unzip.
  for (const bool compress : {true, false}) {
    ASSERT_TRUE(ZipFile(input, output, compress, log.sink(), {dir.str()}));
    EXPECT_EQ(ReadFileBytes(output),
              TextBytes((compress ? "zip " : "unzip ") + input + "|" + output));
  }
}

TEST(ZipFileTest, MissingHelperOrInput) {
  struct Case {
    bool zipPresent;
    bool compress;
    bool inputPresent;
    const char* text;
  };
  // The second row has varnu_zip present but asks to decompress, so one helper must not pass for
  // the other. The third lacks both files and fixes the order of the checks: the helper is
  // reported, not the input.
  const Case cases[] = {
      {false, true, true, "ZipFile: Error: zip utility not found."},
      {true, false, true, "ZipFile: Error: zip utility not found."},
      {false, true, false, "ZipFile: Error: zip utility not found."},
      {true, true, false, "ZipFile: Input file not found."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.zipPresent) WriteStandIn(dir.path() / "varnu_zip", "exit 0");
    if (c.inputPresent) WriteFileBytes(dir.path() / "in", TextBytes("xy"));
    LogLines log;
    EXPECT_FALSE(
        ZipFile(dir.str() + "/in", dir.str() + "/out", c.compress, log.sink(), {dir.str()}));
    EXPECT_EQ(log.lines, std::vector<std::string>{c.text});
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
  }
}

TEST(ZipFileTest, HelpersOwnExitCodesLeaveNoOutputBehind) {
  TempDir dir;
  const std::string plain = dir.str() + "/plain";
  const std::string packed = dir.str() + "/packed";
  const std::string old = dir.str() + "/old";
  WriteFileBytes(plain, MixedBytes(5000));
  // Serves as the output path of the bad-input rows below, so a helper that opened or emptied its
  // output before accepting the input would destroy this text.
  WriteFileBytes(old, TextBytes("kept"));
  ASSERT_EQ(RunHelper("varnu_zip", {plain, packed}), kHelperDone);
  auto cut = ReadFileBytes(packed);
  // A gzip stream ends with a four-byte length field, so this cut leaves the compressed data whole
  // and removes just that field. The helper must still refuse the file.
  cut.resize(cut.size() - 4);
  WriteFileBytes(dir.path() / "truncated", cut);
  // Zeros that inflate one byte past the bound.
  ASSERT_TRUE(varnu::test::PythonOutput(
      "import sys, zlib",
      "c = zlib.compressobj(1, zlib.DEFLATED, 31)\n"
      "f = open(sys.argv[1], 'wb')\n"
      "for _ in range(int(sys.argv[2])): f.write(c.compress(bytes(1 << 20)))\n"
      "f.write(c.compress(b'\\0') + c.flush())\n",
      {dir.str() + "/oversized", std::to_string(kMaxInflatedBytes >> 20)}));

  struct Case {
    const char* helper;
    std::vector<std::string> args;
    int code;
  };
  // A directory stands in for an unreadable input in one row and for an unwritable output in
  // another. Plain data given to varnu_unzip, a cut stream and one inflating past the bound all
  // share the bad-input code with an absent file.
  const Case cases[] = {
      {"varnu_zip", {}, kHelperMissingArguments},
      {"varnu_unzip", {packed}, kHelperMissingArguments},
      {"varnu_zip", {dir.str() + "/absent", old}, kHelperBadInput},
      {"varnu_zip", {dir.str(), old}, kHelperBadInput},
      {"varnu_unzip", {plain, old}, kHelperBadInput},
      {"varnu_unzip", {dir.str() + "/truncated", old}, kHelperBadInput},
      {"varnu_unzip", {dir.str() + "/oversized", old}, kHelperBadInput},
      {"varnu_zip", {plain, dir.str() + "/no folder/out"}, kHelperBadOutput},
      {"varnu_unzip", {packed, dir.str()}, kHelperBadOutput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helper + (c.args.empty() ? "" : " " + c.args.front()));
    EXPECT_EQ(RunHelper(c.helper, c.args), c.code);
  }
  EXPECT_EQ(ReadFileBytes(old), TextBytes("kept"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted before comparing. The list
  // must hold just the five files made above; a partial or temporary file left by a failed run
  // would show up as an extra name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"old", "oversized", "packed", "plain", "truncated"}));
}

}  // namespace
