// The Photometry Sets window's text exports, PhotReport import, metadata editor and ALCDEF
// export window, each chosen from its menu and driven by its buttons.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "lightcurves/alcdef_export_form.h"
#include "lightcurves/alcdef_file.h"
#include "lightcurves/alcdef_saturation.h"
#include "lightcurves/ui/alcdef_export_dlg.h"
#include "photometry/phot_report.h"
#include "photometry/ui/export_simple_dlg.h"
#include "photometry/ui/photo_metadata_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using namespace varnu::test;

// Drives the export, import and metadata windows as a user would, through menu choices, typed text
// and button presses, then checks the message boxes, the written files and the session. The Window
// fixture supplies a temporary data folder, a recorder that answers message boxes and a chooser
// that returns a preset path. Tests set the answers before pressing a button, because the boxes
// and the chooser are answered during the press. Clearing the recorder between steps makes each
// count cover one action.
std::string Text(const fs::path& path) {
  const auto bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Member order matters: the data folder and the box recorder are built before the dialog that may
// use them, and destroyed after it. The answer member is the path the next chooser returns; left
// empty, it acts as a cancelled chooser.
struct Window {
  Window() {
    EXPECT_TRUE(sets.Create());
    previous = SetChooserHandler([this](const ChooserRequest&) { return answer; });
  }
  // The handler captures this fixture, so the previous one is put back before the members go.
  ~Window() { SetChooserHandler(previous); }
  // Adds a set of one entry for object 433. The observers field holds the whole line with its
  // "OBSERVERS=" keyword, as the metadata stores it.
  void AddSet(const char* observers) {
    auto set = std::make_unique<PhotoSet>(1);
    SetFieldText(set->metadata->observers, observers);
    SetFieldText(set->metadata->objectNumber, "433");
    SetFieldText(set->metadata->mpcCode, "H06");
    SetFieldText(set->metadata->magBand, "V");
    SetFieldText(set->metadata->filter, "C");
    set->metadata->obsLongitude = 10.0;
    PhotoEntry e;
    // This Julian date is noon on 1 January 2000, which the simple export below writes as Unix
    // seconds: (2451545.0 - 2440587.5) * 86400 = 946728000.
    e.jd = 2451545.0;
    e.magMeasured = 12.3456;
    e.magError = 0.0123;
    set->Add(e);
    sets.Session().sets.push_back(std::move(set));
    sets.RefreshMeasurements();
  }
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  CPhotometryDlg sets{nullptr};
  std::optional<std::string> answer;
  ChooserHandler previous;
};

TEST(PhotometryExportsUiTest, TemplatesFit) {
  // No fixture is needed because the templates are checked without a session, but the data folder
  // is still set up.
  ScopedDataDir data;
  for (int id :
       {CExportSimpleDlg::kTemplate, CPhotoMetadataDlg::kTemplate, CALCDEFExportDlg::kTemplate})
    ExpectTemplateTextsFit(id);
}

TEST(PhotometryExportsUiTest, SimpleExportAndPhotReport) {
  Window w;
  ChooseMenuItem(w.sets, "&File", "Export Date,Mag,MagError...");
  // With no sets the check refuses before a window is built, hence one box and a null window.
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "No sets to be exported");
  EXPECT_EQ(w.sets.ExportSimpleWindow(), nullptr);
  w.AddSet("OBSERVERS=A. One");
  ChooseMenuItem(w.sets, "&File", "Export Date,Mag,MagError...");
  CExportSimpleDlg* dlg = w.sets.ExportSimpleWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsDlgButtonChecked(1646));
  EXPECT_TRUE(dlg->IsDlgButtonChecked(1356));
  // The two clicks choose the delimiter and the date form, both read back below as 2.
  QTest::mouseClick(dynamic_cast<QAbstractButton*>(dlg->GetDlgItem(1648)->GetWidget()),
                    Qt::LeftButton);
  QTest::mouseClick(dynamic_cast<QAbstractButton*>(dlg->GetDlgItem(1651)->GetWidget()),
                    Qt::LeftButton);
  EXPECT_EQ(dlg->Settings().delimiter, 2);
  EXPECT_EQ(dlg->Settings().dateForm, 2);
  EXPECT_TRUE(SaveWindowShot(*dlg->GetWidget(), "export_simple"));
  // The name has no extension, so the export is expected to add ".txt".
  w.answer = (w.dir.path() / "table").string();
  // Answering No to the offer to open the file keeps the test from starting a viewer.
  w.boxes.AnswerWith(platform::IDNO);
  PressButton(*dlg, "OK");
  EXPECT_EQ(w.sets.ExportSimpleWindow(), nullptr);
  // The magnitude 12.3456 and error 0.0123 are rounded to three decimals and carry a plus sign.
  EXPECT_EQ(Text(w.dir.path() / "table.txt"), "TS,MAG,ERR\r\n946728000.00,+12.346,+0.012\r\n");
  EXPECT_EQ(w.boxes.boxes().back().caption, "Export OK");
  // The choice is loaded back from the stored settings, which shows that it outlasts the closed
  // window.
  EXPECT_EQ(LoadSimpleExportSettings().delimiter, 2);

  // An upper-case extension is accepted as it is, so the file is read back under the same name.
  w.answer = (w.dir.path() / "report.TXT").string();
  ChooseMenuItem(w.sets, "&File", "Export PhotReport...");
  const std::string report = Text(w.dir.path() / "report.TXT");
  EXPECT_NE(report.find("2451545.000000  12.346"), std::string::npos);
  EXPECT_NE(report.find("Unknown 433\r\n----- end -----\r\n"), std::string::npos);

  // The report read back: its row has no SNR ("?" reads as 0), so it has no known error.
  w.answer = (w.dir.path() / "report.TXT").string();
  w.boxes.clear();
  ChooseMenuItem(w.sets, "&File", "Import PhotReport...");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Import OK");
  EXPECT_EQ(w.boxes.boxes()[0].text,
            std::string(kPhotReportImportedText) + "\r\n\r\n" + PhotReportLeftOutText(1));
  // The import adds to the session: the original set stays first, and the report's set follows
  // without entries because its one row was left out.
  ASSERT_EQ(w.sets.List().GetItemCount(), 2);
  EXPECT_TRUE(w.sets.Session().sets[1]->entries.empty());
}

TEST(PhotometryExportsUiTest, MetadataEditorAndAlcdefExport) {
  Window w;
  w.AddSet("OBSERVERS=A. One");
  w.AddSet("OBSERVERS=B. Two");
  w.sets.SendCommand(33200);  // Select > All
  // The menu items are enabled according to the selection when the menu is updated, so this must
  // come between selecting and the check.
  w.sets.List().UpdateContextMenu();
  ASSERT_TRUE(w.sets.List().ContextMenu()->IsMenuItemEnabled(33194));
  w.sets.List().SendCommand(33194);
  CPhotoMetadataDlg* editor = w.sets.MetadataWindow();
  ASSERT_NE(editor, nullptr);
  std::string text = editor->Text().GetWindowText();
  ASSERT_NE(text.find("OBSERVERS=A. One"), std::string::npos);
  // Dropping the first line makes the text invalid. Saving must then keep the editor open and
  // leave the sets as they were; the second set stands for that here.
  editor->Text().SetWindowText(text.substr(text.find('\n') + 1));  // STARTMETADATA gone
  PressButton(*editor, "Save Changes");
  EXPECT_EQ(w.sets.MetadataWindow(), editor);
  EXPECT_STREQ(w.sets.Session().sets[1]->metadata->observers, "OBSERVERS=B. Two");
  // The local copy still has its first line, so it is valid again once put back. 16 is the length
  // of "OBSERVERS=A. One".
  text.replace(text.find("OBSERVERS=A. One"), 16, "OBSERVERS=C. Three");
  editor->Text().SetWindowText(text);
  PressButton(*editor, "Save Changes");
  EXPECT_EQ(w.sets.MetadataWindow(), nullptr);
  // The editor showed the first set, yet saving writes the new observer to both selected sets.
  for (const auto& set : w.sets.Session().sets)
    EXPECT_STREQ(set->metadata->observers, "OBSERVERS=C. Three");

  ChooseMenuItem(w.sets, "&File", "&Export ALCDEF");
  CALCDEFExportDlg* exp = w.sets.AlcdefExportWindow();
  ASSERT_NE(exp, nullptr);
  // The two sets now name the same observer, and the list shows one row without the "OBSERVERS="
  // keyword.
  ASSERT_EQ(exp->Observers().GetItemCount(), 1);
  EXPECT_EQ(exp->Observers().GetItemText(0, 1), "C. Three");
  EXPECT_TRUE(exp->IsDlgButtonChecked(1205));
  EXPECT_FALSE(exp->IsDlgButtonChecked(1204));
  exp->SetDlgItemText(1324, "D. Four");
  PressButton(*exp, "Add");
  ASSERT_EQ(exp->Observers().GetItemCount(), 2);
  // Just above the upper limit of 180, so OK must be refused with one box and the stored longitude
  // must stay at 10.0.
  exp->SetDlgItemText(1269, "180.1");
  w.boxes.clear();
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "'Longitude' must be a value between 0.000000 and 180.000000");
  EXPECT_EQ(w.sets.Session().sets[1]->metadata->obsLongitude, 10.0);
  exp->SetDlgItemText(1269, "12.5");
  // The field takes a value from 0 to 180, and the sign comes from this button: 12.5 typed becomes
  // -12.5 in the session and in the file.
  QTest::mouseClick(dynamic_cast<QAbstractButton*>(exp->GetDlgItem(1273)->GetWidget()),
                    Qt::LeftButton);
  EXPECT_TRUE(SaveWindowShot(*exp->GetWidget(), "alcdef_export"));
  w.answer = (w.dir.path() / "lightcurves").string();
  PressButton(*exp, "OK");
  EXPECT_EQ(w.sets.AlcdefExportWindow(), nullptr);
  // The second set is checked because the form was loaded from the first, which shows that the
  // edited longitude reaches further than its source.
  EXPECT_EQ(w.sets.Session().sets[1]->metadata->obsLongitude, -12.5);
  const std::string alcdef = Text(w.dir.path() / "lightcurves.txt");
  // The observer added in the window follows the one loaded from the metadata, each on its own
  // line.
  EXPECT_NE(alcdef.find("OBSERVERS=C. Three\r\nOBSERVERS=D. Four\r\n"), std::string::npos);
  EXPECT_NE(alcdef.find("OBSLONGITUDE=-12.5"), std::string::npos);
}

// A set made from a trkSub has no number, name or designation, and fresh report parameters
// leave their stand-ins in the contact fields: the window asks for the object before anything
// is written, and asks again before the stand-ins go out.
TEST(PhotometryExportsUiTest, AlcdefExportAsksForTheObjectAndAboutStandIns) {
  Window w;
  auto set = std::make_unique<PhotoSet>(1);
  PhotoEntry entry;
  entry.jd = 2451545.0;
  entry.magMeasured = 15.5;
  // The observation record is optional, so it has to be created before its trkSub can be set.
  entry.obsRecord.emplace();
  SetFieldText(entry.obsRecord->trkSub, "C00007");
  set->Add(entry);
  Observatory site;
  SetDefaultObservatory(site);
  ReportPersons persons;
  SetDefaultReportPersons(persons);
  // The sources hold pointers to the local site and persons, so both must live until the metadata
  // has been filled.
  SetMetadataSources sources;
  sources.observatory = &site;
  sources.persons = &persons;
  ASSERT_EQ(InitSetMetadata(*set, sources), SetMetadataResult::kFilled);
  w.sets.Session().sets.push_back(std::move(set));
  w.sets.RefreshMeasurements();
  ChooseMenuItem(w.sets, "&File", "&Export ALCDEF");
  CALCDEFExportDlg* exp = w.sets.AlcdefExportWindow();
  ASSERT_NE(exp, nullptr);
  EXPECT_EQ(exp->GetDlgItemText(1183), "");  // no number: not "0"
  const fs::path file = w.dir.path() / "trksub.txt";
  // The path is ready before OK is pressed, so a missing file below means that the export stopped
  // at the question, not at a cancelled chooser.
  w.answer = file.string();
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Please specify the object: its number, name or MPC designation");
  EXPECT_FALSE(fs::exists(file));

  // One typed text serves as both the object name and the MPC designation in the file, and the
  // designation is also stored in the set.
  exp->SetDlgItemText(1185, "2024 AB1");
  w.boxes.clear();
  w.boxes.AnswerWith(platform::IDNO);
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            AlcdefStandInQuestion(std::vector<std::string_view>{"J. Doe", "j.doe@example.com"}));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(w.sets.AlcdefExportWindow(), exp);

  // The earlier No is not remembered: pressing OK again repeats the question, and Yes lets the
  // export finish and close the window.
  w.boxes.AnswerWith(platform::IDYES);
  PressButton(*exp, "OK");
  EXPECT_EQ(w.sets.AlcdefExportWindow(), nullptr);
  const std::string alcdef = Text(file);
  EXPECT_NE(alcdef.find("OBJECTNAME=2024 AB1\r\n"), std::string::npos) << alcdef;
  EXPECT_NE(alcdef.find("MPCDESIG=2024 AB1\r\n"), std::string::npos) << alcdef;
  EXPECT_EQ(FieldText(w.sets.Session().sets[0]->metadata->mpcDesig), "2024 AB1");
}

// A point whose target peaked at the saturation level in its image is asked about before the
// file is written; the level is the one typed, and a level out of the pixel range is refused.
TEST(PhotometryExportsUiTest, AlcdefExportWarnsOfASaturatedTarget) {
  Window w;
  w.AddSet("OBSERVERS=A. One");
  PhotoSet& set = *w.sets.Session().sets[0];
  // One peak lies below the default level of 65535 and one exactly on it. With the fixture's own
  // entry, which has no observation record, the set has three points.
  for (const std::uint16_t peak : {41000, 65535}) {
    PhotoEntry e;
    // The offset gives the two points different times: peak 65535 adds 0.065535 day, or 5662.2
    // seconds, after midnight on 2 January 2000, which is 01:34:22.2.
    e.jd = 2451545.5 + peak / 1e6;
    e.magMeasured = 12.5;
    e.magError = 0.01;
    SetFieldText(e.dateText, PhotoDateText((e.jd - 2440587.5) * 86400.0));
    e.obsRecord.emplace().peak = peak;
    set.Add(e);
  }
  w.sets.RefreshMeasurements();
  ChooseMenuItem(w.sets, "&File", "&Export ALCDEF");
  CALCDEFExportDlg* exp = w.sets.AlcdefExportWindow();
  ASSERT_NE(exp, nullptr);
  EXPECT_EQ(exp->GetDlgItemText(1186), "65535");
  const fs::path file = w.dir.path() / "saturated.txt";
  w.answer = file.string();
  w.boxes.AnswerWith(platform::IDNO);
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  // One of three points is expected, so a peak equal to the level counts as saturated. The date is
  // that of the point with peak 65535.
  AlcdefSaturation once{1, 3, 65535, "2000-01-02 01:34:22.2Z"};
  EXPECT_EQ(w.boxes.boxes()[0].text, AlcdefSaturationQuestion(once, 65535));
  EXPECT_NE(w.boxes.boxes()[0].text.find("1 of the 3 points"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(w.sets.AlcdefExportWindow(), exp);

  // A 16-bit pixel cannot exceed 65535, so this level must bring an error box in place of the
  // saturation question, and no file.
  exp->SetDlgItemText(1186, "70000");
  w.boxes.clear();
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(fs::exists(file));

  // Lowering the level to 40000 brings in the peak of 41000 as well, so the count rises from 1 to
  // 2 of the same 3 points.
  exp->SetDlgItemText(1186, "40000");
  w.boxes.clear();
  w.boxes.AnswerWith(platform::IDYES);
  PressButton(*exp, "OK");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_NE(w.boxes.boxes()[0].text.find("40000 ADU on 2 of the 3 points"), std::string::npos)
      << w.boxes.boxes()[0].text;
  EXPECT_EQ(w.sets.AlcdefExportWindow(), nullptr);
  // The closing keyword shows that the data block was written through to its end after Yes.
  EXPECT_NE(Text(file).find("ENDDATA"), std::string::npos);
}

}  // namespace
