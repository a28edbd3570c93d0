#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "darkroom/test_dng.h"
#include "tests/test_paths.h"

extern char** environ;

namespace darkroom {
namespace {

namespace fs = std::filesystem;

const std::string kDarkroomProgram = varnu::test::BinDir() + "/bin/000_misc/darkroom";

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs a program with the given arguments, TZ=UTC, and optionally a file-size limit.
RunResult RunExecutable(const std::string& program, const std::vector<std::string>& args,
                        std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  std::vector<std::string> env{"TZ=UTC"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TZ=", 3) != 0) env.emplace_back(*e);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  RunResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  return result;
}

RunResult RunProgram(const std::vector<std::string>& args,
                     std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  return RunExecutable(kDarkroomProgram, args, fileSizeLimit);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Card(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// The value of pixel (row, column) in the test DNGs.
std::uint16_t SensorValue(int row, int col) {
  return 30000 + row * 256 + col;
}

TestDng MakeDng(const std::string& make, std::array<std::uint8_t, 4> cfa) {
  TestDng dng;
  dng.make = make;
  dng.cfaPattern = cfa;
  for (int row = 0; row < dng.height; ++row) {
    for (int col = 0; col < dng.width; ++col) dng.pixels.push_back(SensorValue(row, col));
  }
  return dng;
}

// The stored data value of pixel (row, column), turned back by BZERO 32768.
std::uint16_t StoredValue(const std::string& fits, int width, int row, int col) {
  const std::size_t at = 2880 + (static_cast<std::size_t>(row) * width + col) * 2;
  const auto stored = static_cast<std::uint16_t>((static_cast<unsigned char>(fits[at]) << 8) |
                                                 static_cast<unsigned char>(fits[at + 1]));
  return static_cast<std::uint16_t>(stored + 32768);
}

class DarkroomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "darkroom_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string WriteDng(const TestDng& dng) {
    const std::string path = PathOf("shot.dng");
    EXPECT_TRUE(WriteTestDng(path, dng));
    return path;
  }

  fs::path dir_;
};

TEST_F(DarkroomTest, WrongArgumentCountPrintsUsageAndTouchesNothing) {
  const std::vector<std::vector<std::string>> cases{
      {}, {PathOf("in.dng")}, {PathOf("in.dng"), PathOf("out.fit"), PathOf("extra")}};
  for (const auto& args : cases) {
    const RunResult result = RunProgram(args);
    EXPECT_EQ(result.exitCode, 1) << args.size();
    EXPECT_EQ(result.output, "Usage: darkroom <path_in> <path_out>\n");
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(DarkroomTest, InputThatCannotBeDecodedFailsWithoutOutput) {
  std::ofstream(PathOf("garbage.cr2")) << "this is no raw file at all";
  std::vector<std::uint8_t> truncated = TestDngBytes(MakeDng("SONY", {0, 1, 1, 2}));
  truncated.resize(truncated.size() - 600);
  std::ofstream(PathOf("truncated.dng"), std::ios::binary)
      .write(reinterpret_cast<const char*>(truncated.data()),
             static_cast<std::streamsize>(truncated.size()));
  for (const char* name : {"missing.dng", "garbage.cr2", "truncated.dng"}) {
    const RunResult result = RunProgram({PathOf(name), PathOf("out.fit")});
    EXPECT_EQ(result.exitCode, 1) << name;
    EXPECT_FALSE(fs::exists(PathOf("out.fit"))) << name;
  }
  EXPECT_EQ(RunProgram({PathOf("missing.dng"), PathOf("out.fit")}).output,
            "Failed to open specified file.\n");
}

TEST_F(DarkroomTest, OutputThatCannotBeWrittenFailsAndLeavesNoPartialFile) {
  const std::string input = WriteDng(MakeDng("SONY", {0, 1, 1, 2}));
  const RunResult noFolder = RunProgram({input, PathOf("no_such_folder/out.fit")});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_TRUE(noFolder.output.ends_with("\nFailed to write to output file\n"));

  // The header fits under the limit, the data does not.
  const RunResult full = RunProgram({input, PathOf("out.fit")}, 4000);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(full.output.ends_with("\nFailed to write to output file\n"));
  EXPECT_EQ(Files(), std::vector<std::string>{"shot.dng"});
}

TEST_F(DarkroomTest, OutputThatIsNoRegularFileOrIsTheInputIsRefused) {
  const std::string input = WriteDng(MakeDng("SONY", {0, 1, 1, 2}));
  const std::string dng = ReadFile(input);
  std::ofstream(PathOf("victim")) << "keep";
  fs::create_symlink(PathOf("victim"), PathOf("link_to_victim"));
  fs::create_symlink(input, PathOf("link_to_input"));
  fs::create_symlink(PathOf("missing"), PathOf("dangling"));
  fs::create_hard_link(input, PathOf("hard_link"));
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  fs::create_directory(PathOf("folder"));
  const std::string notRegular = "Error: output file is not a regular file\n";
  const std::string sameFile = "Error: output file is the input file\n";
  const struct {
    std::string output;
    std::string message;
  } cases[] = {
      {PathOf("link_to_victim"), notRegular},   {PathOf("link_to_input"), notRegular},
      {PathOf("dangling"), notRegular},         {PathOf("fifo"), notRegular},
      {PathOf("folder"), notRegular},           {input, sameFile},
      {PathOf("folder/../shot.dng"), sameFile}, {PathOf("hard_link"), sameFile},
  };
  const std::vector<std::string> before = Files();
  for (const auto& c : cases) {
    const RunResult result = RunProgram({input, c.output});
    EXPECT_EQ(result.exitCode, 1) << c.output;
    EXPECT_EQ(result.output, c.message) << c.output;
  }
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ReadFile(input), dng);
  EXPECT_EQ(ReadFile(PathOf("victim")), "keep");
  EXPECT_TRUE(fs::is_symlink(PathOf("link_to_victim")));
  EXPECT_TRUE(fs::is_fifo(PathOf("fifo")));
  EXPECT_TRUE(fs::is_empty(PathOf("folder")));
}

TEST_F(DarkroomTest, SonyRawIsWrittenAsRggbMosaicWithExactHeader) {
  const std::string input = WriteDng(MakeDng("SONY", {0, 1, 1, 2}));
  const std::string output = PathOf("out.fit");
  std::ofstream(output) << "an older file";
  const RunResult result = RunProgram({input, output});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output, "Filename=[" + input +
                               "]\n"
                               "Raw size: 32 x 24\n"
                               "Image size: 32 x 24\n"
                               "Make: Sony\n"
                               "Model: Test Camera\n"
                               "Format: Unknown\n"
                               "Sensor size: 1.00 x 1.00\n"
                               "Pixel size: 31.25 x 41.67\n"
                               "FocalLen: 50.00mm\n"
                               "Aperture: 4.000000\n"
                               "fRatio: f/12.500000\n"
                               "Plate Scale: 128.92\n"
                               "timestamp=1614834367\n"
                               "DATE-OBS: 2021-03-04T05:06:07\n"
                               "shutter=0.500000\n"
                               "iso_speed=800.000000\n");

  const std::string fits = ReadFile(output);
  ASSERT_EQ(fits.size(), 2u * 2880);  // 1536 data bytes and 1344 zero bytes of padding
  std::string header =
      Card("SIMPLE  =                    T") + Card("BITPIX  =                   16") +
      Card("NAXIS   =                    2") + Card("NAXIS1  =                   32") +
      Card("NAXIS2  =                   24") + Card("BSCALE  =       1.000000000000") +
      Card("BZERO   =   32768.000000000000") + Card("DATE-OBS= '2021-03-04T05:06:07'") +
      Card("EXPOSURE=       0.500000000000") + Card("APERTURE=       4.000000000000") +
      Card("FOCALLEN=      50.000000000000") + Card("EPLTSCAL=     128.915625000000") +
      Card("GAIN    =     800.000000000000") + Card("CAMMAKER= 'Sony'") +
      Card("INSTRUME= 'Test Camera'") + Card("BAYERPAT= 'RGGB'") + "END";
  header.resize(2880, ' ');
  EXPECT_EQ(fits.substr(0, 2880), header);
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 32; ++col) {
      ASSERT_EQ(StoredValue(fits, 32, row, col), SensorValue(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(fits.find_first_not_of('\0', 2880 + 1536), std::string::npos);
  EXPECT_EQ(Files(), (std::vector<std::string>{"out.fit", "shot.dng"}));
}

// The FITS standard's checker accepts the output whatever the camera calls itself.
TEST_F(DarkroomTest, OutputPassesFitsverify) {
  const std::string fitsverify = "/usr/bin/fitsverify";
  if (!fs::exists(fitsverify)) GTEST_SKIP() << "needs fitsverify (libcfitsio-bin)";
  const struct {
    const char* name;
    std::string model;
  } cases[] = {
      {"a plain model", "Test Camera"},
      {"a quote in the model", "O'Neil Mark II"},
      {"a model longer than a card", std::string(90, 'M')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDng dng = MakeDng("SONY", {0, 1, 1, 2});
    dng.model = c.model;
    const std::string output = PathOf("checked.fit");
    fs::remove(output);
    ASSERT_EQ(RunProgram({WriteDng(dng), output}).exitCode, 0);
    const RunResult report = RunExecutable(fitsverify, {output});
    EXPECT_EQ(report.exitCode, 0) << report.output;
    EXPECT_NE(report.output.find("0 warning(s) and 0 error(s)"), std::string::npos)
        << report.output;
  }
}

TEST_F(DarkroomTest, MosaicFollowsTheSensorPattern) {
  struct Case {
    std::string make;
    std::array<std::uint8_t, 4> cfa;
    std::string pattern;
  } cases[] = {{"NIKON", {1, 0, 2, 1}, "GRBG"},
               {"SONY", {2, 1, 1, 0}, "BGGR"},
               {"Acme", {1, 0, 2, 1}, "RGGB"}};  // processed: interpolated to RGGB
  for (const Case& c : cases) {
    const std::string input = WriteDng(MakeDng(c.make, c.cfa));
    const RunResult result = RunProgram({input, PathOf("out.fit")});
    ASSERT_EQ(result.exitCode, 0) << c.make << result.output;
    const std::string fits = ReadFile(PathOf("out.fit"));
    ASSERT_EQ(fits.size(), 2u * 2880) << c.make;
    EXPECT_EQ(fits.substr(15 * 80, 80), Card("BAYERPAT= '" + c.pattern + "'")) << c.make;
    bool everyPixelFilled = true;
    bool sensorValues = true;
    for (int row = 0; row < 24; ++row) {
      for (int col = 0; col < 32; ++col) {
        const std::uint16_t v = StoredValue(fits, 32, row, col);
        everyPixelFilled = everyPixelFilled && v >= 30000;
        sensorValues = sensorValues && v == SensorValue(row, col);
      }
    }
    EXPECT_TRUE(everyPixelFilled) << c.make;
    EXPECT_EQ(sensorValues, c.pattern != "RGGB") << c.make;
  }
}

// Processed mosaics are RGGB whatever the sensor: a grey scene gives equal greens, and a scene
// lit only on the red filters keeps red on the red sites and blue on the blue ones.
TEST_F(DarkroomTest, ProcessedMosaicTakesBothGreensFromTheConvertedChannel) {
  const std::array<std::uint8_t, 4> cfas[] = {
      {0, 1, 1, 2}, {2, 1, 1, 0}, {1, 0, 2, 1}, {1, 2, 0, 1}};
  for (const auto& cfa : cfas) {
    SCOPED_TRACE(testing::PrintToString(cfa));
    for (const bool redScene : {false, true}) {
      TestDng dng = MakeDng("Acme", cfa);
      dng.colorMatrix = {0.7, -0.2, -0.05, -0.4, 1.2, 0.2, -0.08, 0.15, 0.6};
      for (int row = 0; row < dng.height; ++row) {
        for (int col = 0; col < dng.width; ++col) {
          const bool redSite = cfa[(row % 2) * 2 + col % 2] == 0;
          dng.pixels[row * dng.width + col] = redScene && !redSite ? 2000 : 20000;
        }
      }
      const RunResult result = RunProgram({WriteDng(dng), PathOf("out.fit")});
      ASSERT_EQ(result.exitCode, 0) << result.output;
      const std::string fits = ReadFile(PathOf("out.fit"));
      ASSERT_EQ(fits.size(), 2u * 2880);
      for (int row = 2; row < 22; row += 2) {
        for (int col = 2; col < 30; col += 2) {
          const auto red = StoredValue(fits, 32, row, col);
          const auto green1 = StoredValue(fits, 32, row, col + 1);
          const auto green2 = StoredValue(fits, 32, row + 1, col);
          const auto blue = StoredValue(fits, 32, row + 1, col + 1);
          ASSERT_EQ(green1, green2) << row << "," << col;
          if (redScene) {
            ASSERT_GT(red, 4 * green1) << row << "," << col;
            ASSERT_GT(red, 4 * blue) << row << "," << col;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace darkroom
