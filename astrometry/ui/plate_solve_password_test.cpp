#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "shell/runs/solve_input_test_frames.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

constexpr int kStartButton = 1002;
// CRC-32 of the passwords used here, as zlib computes it.
constexpr const char* kPlaceholderDigest = "784E2A16";  // "+void-pw+"
constexpr const char* kCorrectHorse = "correct horse";
constexpr const char* kCorrectHorseDigest = "41DAF744";
constexpr const char* kTroubadour = "Tr0ub4dor&3";
constexpr const char* kTroubadourDigest = "3C93656A";

// The Plate Solve Images window over one star field, with the service settings pointing at a
// scripted loopback service. The service refuses the upload, so every run ends right after it.
struct PasswordRun {
  SolveInputSet t;
  MessageBoxRecorder boxes;
  ScriptedService service;
  PlateSolveState& state = t.main.EnsurePlateSolveState();
  std::unique_ptr<CPlateSolveDlg> dlg;
  std::vector<std::string> askedFor;  // user names the recorded prompt was shown for
  std::optional<std::string> answer = kCorrectHorse;

  PasswordRun(std::string_view user, bool recordedPrompt) {
    SetUser(user);
    PlateSolveSettings settings;
    settings.downsample = 4;
    settings.extractMode = 1;
    EXPECT_TRUE(WritePlateSolveSettings(false, settings));
    t.List({StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0)}, 300, 200);
    dlg = std::make_unique<CPlateSolveDlg>(&t.main, PlateSolveWindowLinks{});
    if (recordedPrompt)
      dlg->SetPasswordPrompt([this](platform::ui::CWnd*, std::string_view name) {
        askedFor.emplace_back(name);
        return answer;
      });
    EXPECT_TRUE(dlg->Create());
  }
  void SetUser(std::string_view user) {
    std::ofstream(t.data.path() / "service_hosts.txt")
        << "plate_solve_service=" << service.Service().BaseUrl() << "\nplate_solve_user=" << user
        << "\n";
  }
  // Start clicked; a run it started is followed to its end. False when none started.
  bool Start() {
    const std::size_t before = t.window.plateSolveKinds.size();
    dlg->SendCommand(kStartButton);
    if (!state.busy) return false;
    const auto& kinds = t.window.plateSolveKinds;
    platform::WaitUntil(
        [&] { return kinds.size() > before && kinds.back() == kPlateSolveRunFinished; });
    state.runThread.join();
    state.OnRunFinished([this] { dlg->OnRunFinished(); });
    return true;
  }
  int Uploads() const {
    return static_cast<int>(
        std::count(service.requests.begin(), service.requests.end(), "POST /upload.php"));
  }
  // The content of the named part of the last upload.
  std::string Sent(const std::string& name) const {
    for (const std::string& part : service.uploadParts)
      if (part.starts_with(name + "|")) return part.substr(part.rfind('|') + 1);
    return "";
  }
  // Every text a run or a box showed, and every file it left, that holds secret.
  std::vector<std::string> PlacesHolding(const std::string& secret) {
    t.window.Flush();
    std::vector<std::string> places;
    for (const auto* lines : {&t.window.plateSolveLines, &t.window.logLines})
      for (const std::string& line : *lines)
        if (line.find(secret) != std::string::npos) places.push_back("log: " + line);
    for (const auto& box : boxes.boxes())
      if (box.text.find(secret) != std::string::npos) places.push_back("box: " + box.text);
    for (const fs::path& folder : {t.data.path(), t.dir.path()})
      for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() &&
            ReadBytes(entry.path().string()).find(secret) != std::string::npos)
          places.push_back("file: " + entry.path().string());
    return places;
  }
};

// Answers the question the window asks once it is up: checks what it shows, types the password
// and clicks the button.
void AnswerPromptLater(std::string typed, QDialogButtonBox::StandardButton button) {
  QTimer::singleShot(0, [typed, button] {
    auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!prompt) {
      ADD_FAILURE() << "no password prompt is open";
      return;
    }
    EXPECT_EQ(prompt->windowTitle(), "Plate Solve Service");
    EXPECT_EQ(prompt->findChild<QLabel*>()->text(),
              "Password for the plate-solve service user 'observer':");
    auto* edit = prompt->findChild<QLineEdit*>();
    QTest::keyClicks(edit, QString::fromStdString(typed));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->displayText().indexOf(QString::fromStdString(typed)), -1);
    prompt->findChild<QDialogButtonBox*>()->button(button)->click();
  });
}

TEST(PlateSolvePasswordUiTest, StartAsksInAPasswordPromptAndCancelStartsNothing) {
  {
    PasswordRun run("observer", false);
    AnswerPromptLater(kCorrectHorse, QDialogButtonBox::Ok);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Uploads(), 1);
    EXPECT_EQ(run.Sent("username"), "observer");
    EXPECT_EQ(run.Sent("password"), kCorrectHorseDigest);
  }
  PasswordRun cancelled("observer", false);
  AnswerPromptLater(kCorrectHorse, QDialogButtonBox::Cancel);
  EXPECT_FALSE(cancelled.Start());
  EXPECT_TRUE(cancelled.service.requests.empty());
  EXPECT_EQ(cancelled.dlg->GetDlgItemText(kStartButton), "Start");
  EXPECT_FALSE(cancelled.state.servicePassword);
  EXPECT_TRUE(cancelled.t.window.plateSolveLines.empty());
}

TEST(PlateSolvePasswordUiTest, OnlyANamedUserAtTheScreenIsAsked) {
  enum Mode { kAtTheScreen, kHidden, kAutomatic };
  const struct {
    const char* name;
    const char* user;
    Mode mode;
    bool asked;
    const char* digest;
  } cases[] = {
      {"named user", "observer", kAtTheScreen, true, kCorrectHorseDigest},
      {"no user", "+no-user+", kAtTheScreen, false, kPlaceholderDigest},
      {"hidden", "observer", kHidden, false, kPlaceholderDigest},
      {"automatic run", "observer", kAutomatic, false, kPlaceholderDigest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PasswordRun run(c.user, true);
    run.t.main.interactive = c.mode != kHidden;
    run.t.main.autoRunActive = c.mode == kAutomatic;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.askedFor,
              c.asked ? std::vector<std::string>{c.user} : std::vector<std::string>{});
    EXPECT_EQ(run.Uploads(), 1);
    EXPECT_EQ(run.Sent("username"), c.user);
    EXPECT_EQ(run.Sent("password"), c.digest);
  }
}

TEST(PlateSolvePasswordUiTest, AskedOncePerSessionAndAgainForAnotherUserNeverShownOrKept) {
  PasswordRun run("observer", true);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.askedFor, std::vector<std::string>{"observer"});
  EXPECT_EQ(run.Uploads(), 2);
  EXPECT_EQ(run.Sent("password"), kCorrectHorseDigest);

  run.SetUser("second");
  run.answer = kTroubadour;
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.askedFor, (std::vector<std::string>{"observer", "second"}));
  EXPECT_EQ(run.Sent("username"), "second");
  EXPECT_EQ(run.Sent("password"), kTroubadourDigest);

  EXPECT_FALSE(run.t.window.plateSolveLines.empty());
  for (const char* secret : {kCorrectHorse, kTroubadour})
    EXPECT_EQ(run.PlacesHolding(secret), std::vector<std::string>{}) << secret;
}

}  // namespace

namespace {

TEST(PlateSolvePasswordUiTest, ARefusedAccountIsAskedAgainAndNoAnswerIsKeptForABusyRun) {
  PasswordRun run("observer", true);
  run.service.Script("/upload.php", {{403, ""}});
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.askedFor, (std::vector<std::string>{"observer", "observer"}));
  EXPECT_FALSE(run.state.servicePassword);

  run.state.busy = true;  // a run started elsewhere: Start refuses it without asking
  run.dlg->SendCommand(kStartButton);
  EXPECT_EQ(run.askedFor.size(), 2u);
  EXPECT_FALSE(run.state.servicePassword);
  run.state.busy = false;
}

TEST(PlateSolvePasswordUiTest, AnEmptyPasswordCannotBeGiven) {
  PasswordRun run("observer", false);
  QTimer::singleShot(0, [] {
    auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(prompt);
    auto* buttons = prompt->findChild<QDialogButtonBox*>();
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QTest::keyClicks(prompt->findChild<QLineEdit*>(), "x");
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QTest::keyClick(prompt->findChild<QLineEdit*>(), Qt::Key_Backspace);
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    buttons->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(run.Start());
  EXPECT_FALSE(run.state.servicePassword);
}

}  // namespace
