/*
 * Runs the resize through RunImageSubsets on small FITS files that SubsetFixture writes and loads,
 * then reads the tiles back from disk. The pixel values are a formula of frame and place, so the
 * expected content of a tile can be computed without keeping the sources. Other cases look at what
 * surrounds the pixels: which files an output folder keeps, what a failed write leaves behind, and
 * whether the express chain or the end of the run hears of the result. StartSubsetInstances is
 * tested on its own, with a shell script in place of the program.
 */
#include "shell/runs/image_subset_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/full_disk.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tracker/recording_express_window.h"
#include "tracker/recording_main_window.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

// A step in x adds 37, a step in y 101 and the next frame 7919, so a tile with swapped axes, a
// wrong offset or the wrong frame does not match. In the 400 x 300 set the values reach 52881, on
// both sides of the 32768 where the stored sign changes.
std::uint16_t SourcePixel(int k, int x, int y) {
  return static_cast<std::uint16_t>((x * 37 + y * 101 + k * 7919) % 65536);
}

// Lights written by the test and loaded as the main dialog's run frames.
struct SubsetFixture {
  ScopedDataDir data;
  TempDir dir;
  // Declared before main, so it is destroyed after it: the frames in main.runFrames are attached
  // to this device.
  ComputeDevice device;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  std::vector<std::string> sources;
  int width, height;

  SubsetFixture(int frames, int w, int h) : width(w), height(h) {
    main.imageSet = &set;
    fs::create_directories(dir.path() / "lights");
    // The first two cards mark unsigned 16-bit data. The others are there to be changed or dropped
    // by the resize: binning and pixel size grow, while the Bayer pattern and the plate solution
    // must not reach the tiles.
    const std::vector<std::string> more = {
        FitsCardText("BZERO", "32768"),         FitsCardText("BSCALE", "1"),
        FitsCardText("XBINNING", "1"),          FitsCardText("XPIXSZ", "3.8 / microns"),
        FitsCardText("BAYERPAT", "'RGGB    '"), FitsCardText("CTYPE1", "'RA---TAN'"),
        FitsCardText("CRPIX1", "200.0"),        FitsCardText("CRVAL1", "150.0")};
    // Two bytes per sample; two frames of 400 x 300 need 480000 bytes. The cast comes first so
    // that the whole product is computed in 64 bits.
    EXPECT_TRUE(device.Init(std::uint64_t(frames) * w * h * 2, frames, w, h, true));
    for (int k = 0; k < frames; ++k) {
      // FITS has no unsigned 16-bit type, so samples are stored 32768 lower and BZERO adds it
      // back: pixel 0 is stored as -32768 and 65535 as 32767.
      std::vector<std::int16_t> samples(std::size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          samples[std::size_t(y) * w + x] = static_cast<std::int16_t>(SourcePixel(k, x, y) - 32768);
      std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, w, h, more));
      Append(bytes, FitsDataBytes(samples));
      // The name holds one digit for k, so the fixture is meant for at most ten frames.
      sources.push_back((dir.path() / "lights" / ("img00" + std::to_string(k) + ".fits")).string());
      WriteFileBytes(sources.back(), bytes);
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(sources[k], k), ImgFrame::kLoaded);
      main.runFrames.push_back(std::move(frame));
    }
    set.SetFiles(sources, w, h);
  }
  std::string Out() const { return (dir.path() / "out").string(); }
};

// With no folder given the run derives one and writes its name back into the record.
SubsetProcessor Record(int bin, int horizontal, int vertical, std::string folder = {}) {
  SubsetProcessor r;
  r.bin = bin;
  r.horizontalDivisions = horizontal;
  r.verticalDivisions = vertical;
  r.outputFolder = std::move(folder);
  return r;
}

// The 16-bit samples of a file written by the processor, read back from its bytes.
std::vector<std::uint16_t> StoredPixels(const std::string& path, const FitsFile& header) {
  // Reads big-endian pairs straight after the header: bytes 80 00 (hex) are -32768 and give pixel
  // 0. BITPIX and BZERO are not consulted here, so the caller checks them separately.
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  std::int32_t w = 0, h = 0;
  header.GetInt("NAXIS1", w);
  header.GetInt("NAXIS2", h);
  std::vector<std::uint16_t> pixels;
  for (std::size_t n = 0; n < std::size_t(w) * h; ++n) {
    const std::size_t at = std::size_t(header.headerSize()) + 2 * n;
    const auto stored = static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
    pixels.push_back(static_cast<std::uint16_t>(stored + 32768));
  }
  return pixels;
}

// astropy's reading of each file: BITPIX, XBINNING, data shape, whether CRPIX1 and BAYERPAT are
// there, and the sum of the pixel values; nothing when astropy is missing.
std::optional<std::string> AstropyOutputOf(const std::vector<std::string>& paths) {
  // The sum is taken in 64 bits, as the total of a tile does not fit the 16-bit type of its
  // pixels. verify('exception') turns any departure from the FITS standard into an error.
  return PythonOutput("import sys\nfrom astropy.io import fits",
                      "for path in sys.argv[1:]:\n"
                      " with fits.open(path) as f:\n"
                      "  f.verify('exception')\n"
                      "  h = f[0].header\n"
                      "  d = f[0].data\n"
                      "  print(h['BITPIX'], h['XBINNING'], d.shape, 'CRPIX1' in h,\n"
                      "        'BAYERPAT' in h, int(d.astype('int64').sum()))\n",
                      paths);
}

TEST(ImageSubsetProcessor, BinsAndTilesEveryLightIntoFoldersPerTile) {
  SubsetFixture f(2, 400, 300);
  SubsetProcessor record = Record(2, 2, 2, f.Out());
  std::set<std::string> folders;
  RunImageSubsets(f.main, record, &folders, true);
  f.window.Flush();

  // A tile's folder is the output folder's name with column x row added directly, without a
  // separator: out1x0 is the right-hand tile of the upper row in the array.
  const std::set<std::string> expectedFolders = {f.Out() + "0x0", f.Out() + "1x0", f.Out() + "0x1",
                                                 f.Out() + "1x1"};
  EXPECT_EQ(folders, expectedFolders);
  // Progress is told once per image, not once per tile.
  EXPECT_EQ(f.window.logLines,
            (std::vector<std::string>{"Processing image 1/2", "Processing image 2/2",
                                      "Finished resizing."}));
  EXPECT_TRUE(f.window.runFinished);

  std::vector<std::string> outputs;
  std::ostringstream expectedOracle;
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        const std::string path =
            SubsetTileFolder(record, j, i) + "/img00" + std::to_string(k) + ".fits";
        SCOPED_TRACE(path);
        outputs.push_back(path);
        FitsFile header;
        ASSERT_TRUE(header.Read(path, false));
        // FITS files are made of 2880-byte blocks, so the 15000 data bytes of a tile are padded to
        // 17280.
        EXPECT_EQ(fs::file_size(path) % 2880, 0u);
        std::int32_t value = 0;
        double real = 0.0;
        EXPECT_TRUE(header.GetInt("BITPIX", value) && value == 16);
        // 400 pixels binned by 2 give 200, cut into two columns of 100; the 300 rows become two
        // tiles of 75 in the same way.
        EXPECT_TRUE(header.GetInt("NAXIS1", value) && value == 100);
        EXPECT_TRUE(header.GetInt("NAXIS2", value) && value == 75);
        EXPECT_TRUE(header.GetDouble("BZERO", real) && real == 32768.0);
        EXPECT_TRUE(header.GetInt("XBINNING", value) && value == 2);
        // A binned pixel covers twice the width, so 3.8 becomes 7.6.
        EXPECT_TRUE(header.GetDouble("XPIXSZ", real) && std::abs(real - 7.6) < 1e-9);
        // These cards describe the pixel grid and colour filters of the full frame, which no
        // longer hold for binned and cut pixels.
        for (const char* gone : {"CRPIX1", "CTYPE1", "CRVAL1", "BAYERPAT"})
          EXPECT_FALSE(header.Lookup(gone)) << gone;
        const std::vector<std::uint16_t> pixels = StoredPixels(path, header);
        std::int64_t sum = 0;
        for (int y = 0; y < 75; ++y) {
          for (int x = 0; x < 100; ++x) {
            // The tile's offset is added in binned pixels and then doubled. Pixel (0, 0) of tile
            // 1x0 in frame 0 comes from source x 200 and 201, y 0 and 1: 7400 + 7437 + 7501 + 7538
            // = 29876, and a quarter of that is 7469.
            const int sx = 2 * (j * 100 + x), sy = 2 * (i * 75 + y);
            const int block = SourcePixel(k, sx, sy) + SourcePixel(k, sx + 1, sy) +
                              SourcePixel(k, sx, sy + 1) + SourcePixel(k, sx + 1, sy + 1);
            ASSERT_EQ(pixels[std::size_t(y) * 100 + x], block / 4) << x << "," << y;
            sum += block / 4;
          }
        }
        // One line as the Python script prints it; the shape is rows first, then columns.
        expectedOracle << "16 2 (75, 100) False False " << sum << "\n";
      }
    }
  }
  // The source header is changed in place; the sources themselves stay as they were.
  std::int32_t binning = 0;
  // Still 2 after four tiles were written from this frame, so the binning is applied once per
  // image and not once per tile.
  EXPECT_TRUE(f.main.runFrames[0]->header()->GetInt("XBINNING", binning) && binning == 2);
  FitsFile source;
  ASSERT_TRUE(source.Read(f.sources[0], false));
  EXPECT_TRUE(source.Lookup("CRPIX1"));

  // Without astropy the test still passes on the checks above; the oracle only adds a second
  // reader.
  const auto oracle = AstropyOutputOf(outputs);
  if (oracle) {
    EXPECT_EQ(*oracle, expectedOracle.str());
  }
}

TEST(ImageSubsetProcessor, DerivedFolderIsKeptAndEmptiedWhenTheFirstImageIsWritten) {
  SubsetFixture f(1, 16, 16);
  SubsetProcessor record = Record(1, 2, 1);
  RunImageSubsets(f.main, record, nullptr, false);
  const std::string derived = MakeOutputFolderPath((f.dir.path() / "lights").string(), "_c");
  // An assertion, because the paths below are built from the derived name.
  ASSERT_EQ(record.outputFolder, derived);
  for (const char* tile : {"0x0", "1x0"}) {
    SCOPED_TRACE(tile);
    const fs::path folder = derived + tile;
    EXPECT_TRUE(fs::exists(folder / "img000.fits"));
    // Three things for the second run to meet: a FITS file that it has to remove, and a text file
    // and a folder that it has to leave alone.
    WriteFileBytes(folder / "earlier.fits", {1, 2, 3});
    WriteFileBytes(folder / "notes.txt", {4});
    fs::create_directories(folder / "kept");
  }
  f.window.logLines.clear();
  // The record now carries a folder name, yet the run must still treat it as derived and clear it,
  // unlike a folder the user named.
  RunImageSubsets(f.main, record, nullptr, false);
  EXPECT_EQ(record.outputFolder, derived);
  for (const char* tile : {"0x0", "1x0"}) {
    SCOPED_TRACE(tile);
    const fs::path folder = derived + tile;
    EXPECT_FALSE(fs::exists(folder / "earlier.fits"));
    const std::string removed = "Removed '" + (folder / "earlier.fits").string() + "'";
    EXPECT_NE(std::ranges::find(f.window.logLines, removed), f.window.logLines.end()) << removed;
    EXPECT_EQ(ReadFileBytes(folder / "notes.txt"), (std::vector<unsigned char>{4}));
    EXPECT_TRUE(fs::is_directory(folder / "kept"));
    EXPECT_TRUE(fs::exists(folder / "img000.fits"));
  }
  // With finish false the caller has to end the run, so no completion may arrive.
  EXPECT_FALSE(f.window.runFinished);
}

// A folder the user named may hold files of theirs: resize writes beside them, as calibration does.
TEST(ImageSubsetProcessor, NamedFolderKeepsWhatItHolds) {
  // A single tile goes into the named folder itself; with two columns the first tile goes into the
  // folder ending in 0x0.
  for (const auto& [horizontal, tile] : {std::pair{1, ""}, std::pair{2, "0x0"}}) {
    SCOPED_TRACE(horizontal);
    SubsetFixture f(1, 16, 16);
    const fs::path folder = f.Out() + tile;
    fs::create_directories(folder / "sub");
    WriteFileBytes(folder / "old1.fit", {1, 2, 3});
    WriteFileBytes(folder / "sub" / "log.txt", {4});
    SubsetProcessor record = Record(1, horizontal, 1, f.Out());
    RunImageSubsets(f.main, record, nullptr, false);
    // The second run finds its own earlier output in the folder and must still leave the other
    // files alone.
    RunImageSubsets(f.main, record, nullptr, false);
    EXPECT_EQ(ReadFileBytes(folder / "old1.fit"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes(folder / "sub" / "log.txt"), (std::vector<unsigned char>{4}));
    EXPECT_TRUE(fs::exists(folder / "img000.fits"));
  }
}

// A tile that cannot be made and one that is made on a full disk: each says which file and why.
TEST(ImageSubsetProcessor, TileThatCannotBeWrittenStopsTheRun) {
  const struct {
    const char* name;
    bool fileInTheWay;
    std::string told;
  } cases[] = {
      {"file where the folder goes", true,
       "Unable to open '%s1x0/img000.fits' for writing: Not a directory"},
      {"full disk", false, "Could not write '%s0x0/img000.fits': File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SubsetFixture f(2, 16, 16);
    SubsetProcessor record = Record(1, 2, 1, f.Out());
    // A plain file with the name of the second tile's folder: the folder cannot be made, and
    // opening a path below it fails.
    if (c.fileInTheWay) WriteFileBytes(f.Out() + "1x0", {0});
    {
      // The full disk lasts only for this block, so that the checks afterwards run under normal
      // conditions.
      std::optional<ScopedFullDisk> full;
      if (!c.fileInTheWay) full.emplace();
      RunImageSubsets(f.main, record, nullptr, true);
    }
    f.window.Flush();
    std::string told = c.told;
    told.replace(told.find("%s"), 2, f.Out());
    // The missing line for image 2/2 shows that the run stopped at the first failure. The closing
    // line comes even so, which is why runAborted has to carry the failure.
    EXPECT_EQ(f.window.logLines,
              (std::vector<std::string>{"Processing image 1/2", told, "Finished resizing."}));
    // Tile 0x0 is written before 1x0, so it stands when only the second folder is blocked. On the
    // full disk the partly written file must be gone and its folder left empty.
    EXPECT_EQ(fs::exists(f.Out() + "0x0/img000.fits"), c.fileInTheWay);
    EXPECT_FALSE(fs::exists(f.Out() + "0x0/img001.fits"));
    if (!c.fileInTheWay) {
      EXPECT_TRUE(FolderNames(f.Out() + "0x0").empty());
    }
    EXPECT_TRUE(f.main.runAborted);  // a command-line resize then ends with a failure code
  }
}

TEST(ImageSubsetProcessor, ImageWithoutAFolderGetsNoOutputFolder) {
  SubsetFixture f(1, 16, 16);
  // Changed after the fixture has loaded the frame, so the pixels are there and only the naming of
  // the output is affected.
  f.set.entries[0].path = "img000.fits";
  SubsetProcessor record = Record(1, 2, 1);
  RunImageSubsets(f.main, record, nullptr, false);
  f.window.Flush();
  EXPECT_EQ(f.window.logLines[1], "Unable to open 'img000.fits' for writing");
  // A derived name without a folder part could otherwise end up as a bare 0x0 in the working
  // directory.
  EXPECT_FALSE(fs::exists("0x0"));
}

// Inside an automatic run the resize tells the express chain its folder itself; elsewhere the
// run's completion does.
TEST(ImageSubsetProcessor, OneTileReportsToTheChainOfAnAutomaticRun) {
  struct Case {
    const char* name;
    bool autoRun, chain;
    bool told, finished;
  };
  // With a single tile, the chain is posted step 1 and the folder only if an automatic run is
  // active; in the other two cases FinishRun is called instead.
  const Case cases[] = {
      {"automatic run's chain", true, true, true, false},
      {"interactive chain", false, true, false, true},
      {"no chain", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubsetFixture f(1, 16, 16);
    RecordingExpressWindow express;
    express.inStep = c.chain;
    f.main.expressMode = &express;
    f.main.autoRunActive = c.autoRun;
    SubsetProcessor record = Record(2, 1, 1, f.Out());
    RunImageSubsets(f.main, record, nullptr, true);
    f.window.Flush();
    EXPECT_TRUE(fs::exists(f.Out() + "/img000.fits"));
    EXPECT_EQ(f.window.logLines.back(), "Finished resizing.");
    EXPECT_EQ(express.told,
              c.told ? std::vector<std::string>{"1 " + f.Out()} : std::vector<std::string>{});
    EXPECT_EQ(f.window.runFinished, c.finished);
    // express is declared after the fixture and destroyed before it, so the dialog must not keep a
    // pointer to it.
    f.main.expressMode = nullptr;
  }
}

// The chain's stop flag, set before the resize or while it writes image 0, ends it there.
TEST(ImageSubsetProcessor, TheChainsStopFlagEndsTheResize) {
  struct Case {
    const char* name;
    bool stopAtStart;
    std::vector<std::string> written, told;
    bool finishedResizing;
  };
  // A stop at the start posts step 0 without a folder. A stop after image 0 goes through the
  // normal ending for one tile, so the chain gets step 1 with the folder although the run counts
  // as aborted.
  const Case cases[] = {
      {"before the first image", true, {}, {"0 "}, false},
      {"after the first image", false, {"img000.fits"}, {"1 "}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubsetFixture f(3, 16, 16);
    RecordingExpressWindow express;
    f.main.expressMode = &express;
    f.main.autoRunActive = true;
    express.aborting = c.stopAtStart;
    // Raises the flag once image 0 is on disk, so the next check ends the run with two of the
    // three images unwritten.
    express.stopWhen = [&] { return fs::exists(f.Out() + "/img000.fits"); };
    SubsetProcessor record = Record(1, 1, 1, f.Out());
    RunImageSubsets(f.main, record, nullptr, true);
    f.window.Flush();
    std::vector<std::string> written;
    if (fs::exists(f.Out()))
      for (const auto& e : fs::directory_iterator(f.Out()))
        written.push_back(e.path().filename().string());
    EXPECT_EQ(written, c.written);
    std::vector<std::string> told = c.told;
    // The output folder is known only once the fixture exists, so it is added to the expected text
    // here.
    if (c.finishedResizing) told[0] += f.Out();
    EXPECT_EQ(express.told, told);
    const bool finished =
        std::ranges::find(f.window.logLines, "Finished resizing.") != f.window.logLines.end();
    EXPECT_EQ(finished, c.finishedResizing);
    EXPECT_TRUE(f.main.runAborted);
    // Neither case calls FinishRun: inside an automatic run the chain carries on from the posted
    // step.
    EXPECT_FALSE(f.window.runFinished);
    f.main.expressMode = nullptr;
  }
}

// The tiles carry the Q factor of the active observatory's image-loading settings.
TEST(ImageSubsetProcessor, TilesCarryTheActiveQFactor) {
  struct Case {
    const char* name;
    bool active, apply;
    std::optional<double> card;
  };
  // The card needs both an active observatory and applyQFactor; if either is off, the tile must
  // have no Q_FACTOR at all.
  const Case cases[] = {
      {"applied", true, true, 2.5},
      {"not applied", true, false, std::nullopt},
      {"no observatory", false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubsetFixture f(1, 16, 16);
    f.main.activeObservatoryFlag = c.active;
    f.main.observatory.timing.applyQFactor = c.apply;
    f.main.observatory.timing.qFactor = 2.5;
    SubsetProcessor record = Record(1, 2, 1, f.Out());
    RunImageSubsets(f.main, record, nullptr, false);
    for (const char* tile : {"0x0", "1x0"}) {
      FitsFile header;
      ASSERT_TRUE(header.Read(f.Out() + tile + "/img000.fits", false));
      double value = 0.0;
      const bool present = header.GetDouble("Q_FACTOR", value);
      EXPECT_EQ(present ? std::optional<double>(value) : std::nullopt, c.card) << tile;
    }
  }
}

TEST(ImageSubsetProcessor, InstancesRunOneAfterAnotherOnEveryTileFolder) {
  struct Case {
    const char* name;
    bool autoRun;  // an automatic run from the command line, which ends with the instances
    const char* mode;
  };
  const Case cases[] = {
      {"interactive express chain", false, "201"},
      {"automatic run", true, "101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    TempDir dir;
    CSkyloomDlg main;
    main.autoRunActive = c.autoRun;
    RecordingMainWindow window{main};
    const fs::path program = dir.path() / "instance";
    const fs::path calls = dir.path() / "calls.txt";
    // Each call appends its argument count, mode and folder, so the file shows the calls in order.
    // The temporary stream closes at the end of the statement, which has to happen before the
    // script can be run.
    std::ofstream(program) << "#!/bin/sh\necho \"$# $1 $2\" >> '" << calls.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    const SubsetProcessor record = Record(1, 2, 2, dir.str() + "/out");
    StartSubsetInstances(main, record, program);
    window.Flush();
    // StartSubsetInstances waits for each process, so the list is complete by now.
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string out = dir.str() + "/out";
    const std::string args = std::string("2 ") + c.mode + " " + out;
    // Rows are the outer loop and columns the inner one, so 1x0 comes before 0x1.
    EXPECT_EQ(lines,
              (std::vector<std::string>{args + "0x0", args + "1x0", args + "0x1", args + "1x1"}));
    EXPECT_EQ(main.exitCode, c.autoRun ? std::optional<int>(0) : std::nullopt);
    EXPECT_EQ(window.runFinished, c.autoRun);
    const bool told = std::find(window.logLines.begin(), window.logLines.end(),
                                "Separate instances have started; this instance is now "
                                "finished.") != window.logLines.end();
    // An automatic run sets its exit code and finishes before this message is reached.
    EXPECT_EQ(told, !c.autoRun);
  }
}

}  // namespace
