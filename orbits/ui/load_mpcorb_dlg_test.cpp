/*
 * Drives the real window against a real database, with a temporary data folder and a fake server
 * on loopback in place of the network. Each test that needs them builds a Program, writes files or
 * settings into its folder, opens the window and sends it commands by control id. Settle then
 * waits for the background work and delivers its messages, after which the test looks at the log,
 * the message boxes, the buttons, the files and the saved settings. Settings and files a test
 * wants the window to find must be written after Program is built, which sets up the folder, and
 * before the window opens or the load starts.
 */
#include "orbits/ui/load_mpcorb_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orbits/comet_elements_test_lines.h"
#include "orbits/element_progress_relay.h"
#include "orbits/elements_comet.h"
#include "orbits/fake_mpc_server.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line_fixture.h"
#include "platform/process.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using varnu::test::Answer;

const std::string kHelperFolder = (varnu::test::BinDir() + "/bin/000_misc");
// The window keeps its control ids private to its own source, so the tests repeat them as numbers;
// a changed id has to be changed here too.
constexpr int kCommandButtons[] = {1663, 1664, 1130};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One heading line and one record, so a load that takes this file counts one comet.
std::string CometFile() {
  return "Num  Name\n" + comet_line_test::Line("22.7311", "20000101", "1P/Halley") + "\n";
}

// MPCORB.DAT.gz of the text, packed by the program's own gzip helper.
std::string Gzipped(const std::string& text) {
  varnu::test::TempDir dir;
  // The unnamed stream closes at the end of the statement, so the helper finds the whole text on
  // disk.
  std::ofstream(dir.path() / "plain", std::ios::binary) << text;
  const std::vector<std::string> args{(dir.path() / "plain").string(),
                                      (dir.path() / "packed").string()};
  platform::RunProcess(kHelperFolder + "/varnu_zip", args);
  // The packed bytes are read into the result before the temporary folder is removed on return.
  return Slurp(dir.path() / "packed");
}

// The main window's part: the progress window requests are answered, and 32858 opens the
// database window.
class MainStandIn : public platform::MessageTarget {
 public:
  MainStandIn() : handle(platform::RegisterTarget(this)) {}
  ~MainStandIn() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    // open is empty until Program fills it in, so the request is ignored before that.
    if (m.id == kMsgOpenDatabaseWindow && open) open();
    return 0;
  }
  // Handed to the database, the comets and the updates, which post to it; it has to stay
  // registered as long as they live.
  const platform::WindowHandle handle;
  std::function<void()> open;
};

// The database, its comets and the downloads' side as the main dialog holds them, with the MPC
// on loopback.
struct Program {
  Program() {
    // Both services are pointed at the fake server, so the downloads of these tests stay on the
    // machine.
    std::ofstream(data.path() / "service_hosts.txt")
        << "minor_planet_center=" << server.Server() << "\n"
        << "minor_planet_center_comets=" << server.Server() << "\n";
    // Made in the body and not in the member list, so that the hosts file is written first.
    database = std::make_unique<MPCORB>(main.handle, relay, ProgramLoadSteps(updates));
    main.open = [this] { Open(); };
  }
  ~Program() {
    // Running work uses the members below, so it is waited for before any of them is destroyed.
    // The load comes last because an asteroid download goes on to one.
    comets.WaitForDownload();
    database->WaitForDownload();
    database->WaitForLoad();
    window.reset();
  }
  // Replaces a window that is already open, so a reference from an earlier call must not be used
  // after this one.
  CLoadMPCORBDlg& Open() { return *OpenKnownObjectDatabase(window, nullptr, *database, updates); }
  void Write(const char* name, const std::string& text) const {
    std::ofstream(data.path() / name, std::ios::binary) << text;
  }
  // Until the downloads and loads have ended and their posted messages are delivered.
  void Settle() {
    comets.WaitForDownload();
    database->WaitForDownload();
    database->WaitForLoad();
    // The ends of downloads and loads are posted messages. Until this thread processes them, the
    // log, the dates and the buttons still show the state from before.
    QCoreApplication::processEvents();
  }
  // The log's lines without their time stamps.
  Lines Log() const {
    std::istringstream in(window->GetDlgItemText(1376));
    Lines lines;
    for (std::string line; std::getline(in, line);) {
      // The pane's lines may end in CR LF, and getline takes off just the LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t stamp = line.find("]: ");
      // Skips the three characters "]: " that close the stamp. A line without a stamp is kept
      // whole.
      lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
    }
    return lines;
  }
  // Compares whole lines, so the start of a longer line does not count as logged.
  bool Logged(const std::string& text) const {
    const Lines lines = Log();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  bool ButtonsEnabled() const {
    return std::all_of(std::begin(kCommandButtons), std::end(kCommandButtons),
                       [this](int id) { return window->GetDlgItem(id)->IsWindowEnabled(); });
  }
  // Reads the stored file into a fresh record, which tells what was saved from what the window
  // merely holds in Settings().
  KnownObjectSettings Saved() const {
    KnownObjectSettings settings;
    LoadKnownObjectSettings(settings);
    return settings;
  }

  // Members are built in this order and destroyed in reverse. The data folder comes first, so it
  // is there for the others and outlives them; main comes before the members that take its handle.
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::FakeMpcServer server;
  MainStandIn main;
  ElementProgressRelay relay;
  ElementsComet comets{main.handle};
  // The updates need the database and the database needs the updates. The callback breaks the
  // circle: it looks at the pointer when called, by which time the constructor has filled it.
  ElementUpdates updates{main.handle, comets, [this]() -> MPCORB& { return *database; },
                         MpcorbExtraction{kHelperFolder}};
  std::unique_ptr<MPCORB> database;
  // Declared last because it holds references to the database and the updates.
  std::unique_ptr<CLoadMPCORBDlg> window;
};

TEST(LoadMpcorbUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  for (int id : {161, 163, 605}) {
    SCOPED_TRACE(id);
    varnu::test::ExpectTemplateTextsFit(id);
  }
}

TEST(LoadMpcorbUiTest, OpeningShowsTheStoredSettings) {
  Program p;
  KnownObjectSettings stored;
  SetDefaultKnownObjectSettings(stored);
  // 2.25, 3.125 and 12.25 are exact in binary and lie halfway between two printed values, so the
  // edits show the even neighbour: 2.2, 3.12 and 12.2.
  stored.searchMargin = 2.25;
  stored.matchDistance = 0.5;
  stored.matchSpeed = 3.125;
  stored.matchAngle = 12.25;
  stored.findOrbInstancesMinusOne = 3;
  stored.updateSchedule = 5;
  std::tm noon{};  // 1971-01-01 12:00 in the machine's zone, which the window shows
  noon.tm_year = 71;
  noon.tm_mday = 1;
  noon.tm_hour = 12;
  // Minus one lets mktime work out whether summer time applies on that day.
  noon.tm_isdst = -1;
  stored.lastCometDownload = std::mktime(&noon);
  ASSERT_TRUE(SaveKnownObjectSettings(stored));
  CLoadMPCORBDlg& dlg = p.Open();
  EXPECT_EQ(dlg.GetDlgItemText(1326), "2.2");
  EXPECT_EQ(dlg.GetDlgItemText(1324), "0.500");
  EXPECT_EQ(dlg.GetDlgItemText(1180), "3.12");
  EXPECT_EQ(dlg.GetDlgItemText(1325), "12.2");
  EXPECT_EQ(dlg.Item<platform::ui::CComboBox>(1361)->GetCurSel(), 3);
  EXPECT_EQ(dlg.Item<platform::ui::CComboBox>(1361)->GetCount(), 16);
  EXPECT_EQ(dlg.Item<platform::ui::CComboBox>(1831)->GetCurSel(), 5);
  // No asteroid time was stored, so the default of 0 shows as the text for "never".
  EXPECT_EQ(dlg.GetDlgItemText(1673), "[not downloaded]");
  EXPECT_NE(dlg.GetDlgItemText(1674).find("1971/01/01 "), std::string::npos)
      << dlg.GetDlgItemText(1674);
  EXPECT_EQ(p.Log(), Lines{"Ready."});
  varnu::test::SaveWindowShot(*dlg.GetWidget(), "known_object_database");
}

// Each value is read and checked in turn; the first bad one stops the reading with its box.
TEST(LoadMpcorbUiTest, ValidationStopsAtTheFirstBadValue) {
  // The last two columns show how far the reading got. In the first row 25 is kept although it is
  // refused, and the distance is still the default 1.5, not the typed 7; in the third row the
  // distance has been read as 0.
  const struct {
    const char* margin;
    const char* distance;
    const char* speed;
    const char* angle;
    const char* message;
    double readMargin, readDistance;
  } cases[] = {
      {"25", "7", "2", "20", "Window margin must be between 0 and 20 degrees", 25, 1.5},
      {"-1", "7", "2", "20", "Window margin must be between 0 and 20 degrees", -1, 1.5},
      {"5", "0", "2", "20", "Please specify a match distance", 5, 0},
      {"5", "10001", "2", "20", "Please specify a match distance", 5, 10001},
      {"5", "7", "0", "20", "Please specify a match speed", 5, 7},
      {"5", "7", "2", "0.0001", "Please specify a match PA", 5, 7},
  };
  // OK and the three command buttons go through the same validation, so each of the six rows is
  // run with all four. Every run gets a new Program, so boxes, files and requests start from none.
  for (int command : {1002, 1663, 1664, 1130}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(command) + " " + c.message);
      Program p;
      CLoadMPCORBDlg& dlg = p.Open();
      dlg.SetDlgItemText(1326, c.margin);
      dlg.SetDlgItemText(1324, c.distance);
      dlg.SetDlgItemText(1180, c.speed);
      dlg.SetDlgItemText(1325, c.angle);
      dlg.SendCommand(command);
      ASSERT_EQ(p.boxes.boxes().size(), 1u);
      EXPECT_EQ(p.boxes.boxes()[0].text, c.message);
      EXPECT_EQ(p.boxes.boxes()[0].caption, "Error");
      EXPECT_TRUE(dlg.IsWindowVisible());
      EXPECT_TRUE(p.ButtonsEnabled());
      EXPECT_DOUBLE_EQ(dlg.Settings().searchMargin, c.readMargin);
      EXPECT_DOUBLE_EQ(dlg.Settings().matchDistance, c.readDistance);
      // A refusal comes before the save and before any start: no settings file appears and the
      // server sees no request.
      EXPECT_FALSE(fs::exists(p.data.path() / "conf_orbital_elements.dat"));
      EXPECT_TRUE(p.server.seen().empty());
    }
  }
}

TEST(LoadMpcorbUiTest, OkSavesWhatTheWindowShowsAndCancelDoesNot) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Program p;
    CLoadMPCORBDlg& dlg = p.Open();
    dlg.SetDlgItemText(1136, "/elsewhere/mine.txt");
    dlg.SetDlgItemText(1326, "3.5");
    dlg.Item<platform::ui::CComboBox>(1361)->SetCurSel(7);
    dlg.Item<platform::ui::CComboBox>(1831)->SetCurSel(2);
    // The window records the schedule on this notification, so the test sends it after changing
    // the selection. The instance count set above needs none, because OK reads that list itself.
    dlg.SendCommand(1831, platform::ui::CBN_SELCHANGE);
    // One click flips the flag from its default of 0, which is why 1 is expected in the saved
    // record.
    dlg.SendCommand(1356);
    dlg.SendCommand(ok ? 1002 : 1041);
    EXPECT_FALSE(dlg.IsWindowVisible());
    if (!ok) {
      EXPECT_FALSE(fs::exists(p.data.path() / "conf_orbital_elements.dat"));
      continue;
    }
    const KnownObjectSettings saved = p.Saved();
    EXPECT_STREQ(saved.customElementFile, "/elsewhere/mine.txt");
    EXPECT_DOUBLE_EQ(saved.searchMargin, 3.5);
    EXPECT_EQ(saved.findOrbInstancesMinusOne, 7);
    EXPECT_EQ(saved.updateSchedule, 2);
    EXPECT_EQ(saved.largerCometWindow, 1);
  }
}

TEST(LoadMpcorbUiTest, ClearingThePrecisePassGreysTheInstanceCount) {
  Program p;
  CLoadMPCORBDlg& dlg = p.Open();
  // Precise positions are on by default: the first click turns them off and greys the label and
  // the list, the second brings them back.
  for (bool enabled : {false, true}) {
    dlg.SendCommand(1204);
    EXPECT_EQ(dlg.Settings().precisePositions != 0, enabled);
    for (int id : {1683, 1361}) EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled(), enabled) << id;
  }
}

TEST(LoadMpcorbUiTest, VerifyReloadsAndCountsTheRecords) {
  Program p;
  p.Write("MPCORB.DAT", varnu::test::MpcorbLine(varnu::test::ErosFields()));
  CLoadMPCORBDlg& dlg = p.Open();
  dlg.SendCommand(1130);
  // Checked before Settle, while the end of the load is not yet delivered and the button must
  // still be grey.
  EXPECT_FALSE(dlg.GetDlgItem(1130)->IsWindowEnabled());
  p.Settle();
  EXPECT_EQ(p.Log(), (Lines{"Ready.", "Beginning verification", "#OBJECTS_____MPCORB.DAT=[1]",
                            "#OBJECTS_ELEMENTS.COMET=[0]", "#OBJECTS__MPCORB.CUSTOM=[0]",
                            "Finished verification"}));
  EXPECT_TRUE(p.ButtonsEnabled());
  // Verify saves the settings on its way, without OK having been pressed.
  EXPECT_TRUE(fs::exists(p.data.path() / "conf_orbital_elements.dat"));
}

// Verify reads the custom element file the window names, also where no MPCORB.DAT is yet.
TEST(LoadMpcorbUiTest, VerifyReadsTheCustomFileTheWindowNames) {
  const std::string eros = varnu::test::MpcorbLine(varnu::test::ErosFields());
  for (bool withMpcorb : {false, true}) {
    SCOPED_TRACE(withMpcorb ? "with MPCORB.DAT" : "without MPCORB.DAT");
    Program p;
    varnu::test::TempDir elsewhere;
    const fs::path mine = elsewhere.path() / "my_elements.txt";
    // The same record twice gives a custom count of 2, which cannot be mistaken for the single
    // record of MPCORB.DAT and shows that repeated records are counted separately.
    std::ofstream(mine, std::ios::binary) << eros << eros;
    if (withMpcorb) p.Write("MPCORB.DAT", eros);
    CLoadMPCORBDlg& dlg = p.Open();
    dlg.SetDlgItemText(1136, mine.string());
    dlg.SendCommand(1130);
    p.Settle();
    EXPECT_TRUE(p.boxes.boxes().empty());
    EXPECT_TRUE(
        p.Logged(withMpcorb ? "#OBJECTS_____MPCORB.DAT=[1]" : "#OBJECTS_____MPCORB.DAT=[0]"));
    EXPECT_TRUE(p.Logged("#OBJECTS__MPCORB.CUSTOM=[2]"));
    EXPECT_EQ(p.Log().back(), "Finished verification");
    EXPECT_TRUE(p.ButtonsEnabled());
    EXPECT_STREQ(p.Saved().customElementFile, mine.string().c_str());
    // A cache of nothing would hide an MPCORB.DAT put there later.
    EXPECT_EQ(fs::exists(p.data.path() / "MPCORB.DAT.bin"), withMpcorb);
    if (!withMpcorb)
      varnu::test::SaveWindowShot(*dlg.GetWidget(), "known_object_database_custom_only");
  }
}

// A verification that fails names the files it looked for and gives the buttons back.
TEST(LoadMpcorbUiTest, AFailedVerificationSaysWhatItLookedForAndGivesTheButtonsBack) {
  const struct {
    const char* name;
    bool cancel;
    bool customTyped;
    const char* logged;
  } cases[] = {
      {"no files", false, false, "Failed to load MPCORB file: "},
      {"typed custom file missing", false, true, "Failed to load MPCORB file: "},
      {"cancelled", true, false, "Load process aborted by user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    // The cancelled case needs a file that would load, so that the cancel ends the load and not a
    // missing file.
    if (c.cancel) p.Write("MPCORB.DAT", varnu::test::MpcorbLine(varnu::test::ErosFields()));
    CLoadMPCORBDlg& dlg = p.Open();
    const std::string custom = (p.data.path() / "nowhere" / "mine.txt").string();
    if (c.customTyped) dlg.SetDlgItemText(1136, custom);
    // Asked for before Verify, so the load finds the request waiting and the outcome does not
    // depend on timing.
    if (c.cancel) p.relay.RequestCancel();
    dlg.SendCommand(1130);
    p.Settle();
    ASSERT_EQ(p.boxes.boxes().size(), 1u);
    const std::string& text = p.boxes.boxes()[0].text;
    const std::string mpcorb = (p.data.path() / "MPCORB.DAT").string();
    if (c.cancel) {
      EXPECT_EQ(text, "Load process aborted by user");
    } else {
      EXPECT_EQ(text.rfind("Failed to load MPCORB file\r\n", 0), 0u) << text;
      EXPECT_NE(text.find("Looked for: " + mpcorb), std::string::npos) << text;
      // The custom path belongs in the text when it was typed and must be absent when the edit was
      // left empty.
      EXPECT_EQ(text.find(custom) != std::string::npos, c.customTyped) << text;
    }
    // The failure line goes on with the path, so just its beginning is compared.
    EXPECT_EQ(p.Log().back().rfind(c.logged, 0), 0u) << p.Log().back();
    EXPECT_FALSE(p.Logged("Finished verification"));
    EXPECT_TRUE(p.ButtonsEnabled());
    if (c.customTyped)
      varnu::test::SaveWindowShot(*dlg.GetWidget(), "known_object_database_verify_failed");
  }
}

// A failed download is a line of the log; the file the program had stays, and so do the times.
// The buttons come back.
TEST(LoadMpcorbUiTest, AFailedDownloadKeepsTheOldFileAndGivesTheButtonsBack) {
  const struct {
    const char* name;
    int button;
    Answer answer;
    const char* file;
    const char* logged;
  } cases[] = {
      {"asteroids 404", 1663, Answer::kNotFound, "MPCORB.DAT.gz",
       "HTTP response '404' returned for '127.0.0.1' (response should be 200)"},
      {"comets 404", 1664, Answer::kNotFound, "ELEMENTS.COMET",
       "HTTP response '404' returned for '127.0.0.1' (response should be 200)"},
      {"comets cut short", 1664, Answer::kTruncated, "ELEMENTS.COMET", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    const std::string old = "the old file\n";
    p.Write(c.file, old);
    p.server.Set(c.answer, CometFile());
    CLoadMPCORBDlg& dlg = p.Open();
    dlg.SendCommand(c.button);
    p.Settle();
    EXPECT_TRUE(p.Logged("Beginning download..."));
    if (c.logged) {
      EXPECT_TRUE(p.Logged(c.logged));
    }
    EXPECT_FALSE(p.Logged(std::string(c.file) + " downloaded OK"));
    // Byte for byte the old content, so neither an error page nor half a download has replaced it.
    EXPECT_EQ(Slurp(p.data.path() / c.file), old);
    EXPECT_TRUE(p.ButtonsEnabled());  // for another try
    EXPECT_EQ(p.Saved().lastAsteroidDownload, 0);
    EXPECT_EQ(p.Saved().lastCometDownload, 0);
  }
}

TEST(LoadMpcorbUiTest, ACometDownloadRecordsItsTimeAndEnablesTheButtons) {
  Program p;
  p.server.Set(Answer::kGood, CometFile());
  CLoadMPCORBDlg& dlg = p.Open();
  dlg.SendCommand(1664);
  p.Settle();
  EXPECT_TRUE(p.Logged("ELEMENTS.COMET downloaded OK"));
  EXPECT_EQ(Slurp(p.data.path() / "ELEMENTS.COMET"), CometFile());
  // The time must reach both the stored record and the open window's copy, or the next save from
  // the window would undo it.
  EXPECT_GT(p.Saved().lastCometDownload, 0);
  EXPECT_GT(dlg.Settings().lastCometDownload, 0);
  EXPECT_NE(dlg.GetDlgItemText(1674), "[not downloaded]");
  EXPECT_TRUE(fs::exists(p.data.path() / "ELEMENTS.COMET.bin"));
  EXPECT_TRUE(p.ButtonsEnabled());
}

TEST(LoadMpcorbUiTest, ASecondAsteroidDownloadWaitsItsTurn) {
  Program p;
  // The server holds its answer until Release, so the first download is certain to be running when
  // the second is asked for.
  p.server.Set(Answer::kHeld, Gzipped(varnu::test::MpcorbLine(varnu::test::ErosFields())));
  CLoadMPCORBDlg& dlg = p.Open();
  dlg.SendCommand(1663);
  EXPECT_TRUE(p.database->IsDownloading());
  // The button is grey by now, but a command sent directly still reaches the handler, which must
  // refuse it with a box.
  dlg.SendCommand(1663);
  ASSERT_EQ(p.boxes.boxes().size(), 1u);
  EXPECT_EQ(p.boxes.boxes()[0].text, "Download in progress -- please wait");
  EXPECT_EQ(p.boxes.boxes()[0].caption, "Error");
  // Must come before Settle, which would otherwise wait for a download that cannot end.
  p.server.Release();
  p.Settle();
  EXPECT_TRUE(p.Logged("Extraction OK"));
  EXPECT_TRUE(p.Logged("#OBJECTS_____MPCORB.DAT=[1]"));
  EXPECT_GT(p.Saved().lastAsteroidDownload, 0);
  EXPECT_TRUE(p.ButtonsEnabled());
}

// Never downloaded and a schedule of 4 hours: the next load updates both files first, opening
// the database window for its log. A failed update leaves the load the files it had.
TEST(LoadMpcorbUiTest, AnUpdateDueRunsAtTheNextLoad) {
  const std::string eros = varnu::test::MpcorbLine(varnu::test::ErosFields());
  const struct {
    const char* name;
    Answer answer;
    const char* oldMpcorb;
    bool updated;
  } cases[] = {
      {"served", Answer::kGood, "", true},
      {"404", Answer::kNotFound, eros.c_str(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    KnownObjectSettings settings;
    SetDefaultKnownObjectSettings(settings);
    settings.updateSchedule = 1;
    ASSERT_TRUE(SaveKnownObjectSettings(settings));
    p.Write("MPCORB.DAT", c.oldMpcorb);
    p.server.Set(c.answer, CometFile());
    // Gives the asteroid path its own packed body, while the body set above answers the comet
    // request. The answer kind still covers both, as the 404 row needs.
    p.server.SetBody("/iau/MPCORB/MPCORB.DAT.gz", Gzipped(eros));
    ASSERT_TRUE(p.database->StartLoad(false));
    p.Settle();
    // No test code opened the window: the update asked the main window for it by message. The
    // check also guards Logged, which uses the pointer.
    ASSERT_TRUE(p.window);
    EXPECT_TRUE(p.Logged("Starting automatic update."));
    EXPECT_EQ(p.Logged("ELEMENTS.COMET downloaded OK"), c.updated);
    EXPECT_EQ(p.Logged("Extraction OK"), c.updated);
    const std::vector<varnu::test::Seen> seen = p.server.seen();
    // One request for each file, comets first, and no second try after a 404.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/iau/Ephemerides/Comets/Soft00Cmt.txt");
    EXPECT_EQ(seen[1].path, "/iau/MPCORB/MPCORB.DAT.gz");
    EXPECT_EQ(p.Saved().lastAsteroidDownload > 0, c.updated);
    EXPECT_EQ(p.Saved().lastCometDownload > 0, c.updated);
    EXPECT_EQ(ObjectCountLines(p.database->orbits()),
              (Lines{"#OBJECTS_____MPCORB.DAT=[1]",
                     c.updated ? "#OBJECTS_ELEMENTS.COMET=[1]" : "#OBJECTS_ELEMENTS.COMET=[0]",
                     "#OBJECTS__MPCORB.CUSTOM=[0]"}));
  }
}

}  // namespace
