// Observations shown in the main window's image viewer: a single image, the stack along the
// record's motion, the observation box texts, and the Observations window kept by the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/positional_astronomy.h"
#include "imagemodel/ephemeris_point.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "photometry/ui/zero_aperture_dlg.h"
#include "reports/create_observation.h"
#include "reports/observation_test_field.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/observations_dlg.h"
#include "shell/main_dialog_measurement.h"
#include "shell/ui/test_program.h"
#include "tests/list_context_menu.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

// Runs the whole program on small synthetic FITS sets and checks what the viewer and the
// observation windows show. ShownSet writes frames, loads them through the image manager and opens
// the viewer; FieldSet builds on it with a rendered star field, a plate solution and a catalogue,
// so that positions can be measured. The first tests hand records to ShowObservationInViewer, and
// later ones start from list selections, commands, context menus and mouse clicks. Each test, or
// each case in a loop, builds its own set, so no window or record carries over.
constexpr int kSide = 48;
constexpr int kFrames = 3;
constexpr int kObsListSource = 4;

// Three plate-solved frames, 120 s apart, loaded by View Images; a star moving 10 pixels along
// x from frame to frame.
std::vector<std::uint16_t> MovingStar() {
  // The frames lie one below the other in a single array with background 1000. The star is a 3 by
  // 3 block of 30000 centred on row 24 at columns 10, 20 and 30; in frame 2 its centre is element
  // (2 * 48 + 24) * 48 + 30 = 5790.
  std::vector<std::uint16_t> pixels(kFrames * kSide * kSide, 1000);
  for (int k = 0; k < kFrames; ++k)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        pixels[static_cast<std::size_t>((k * kSide + 24 + dy) * kSide + 10 + 10 * k + dx)] = 30000;
  return pixels;
}

// Frames written as FITS files and loaded by View Images; by default three plate-solved frames,
// 120 s apart, with a star moving 10 pixels along x from frame to frame.
struct ShownSet {
  // Members are destroyed in reverse order, so the program ends while its directories and the
  // message box recorder still exist. The viewer pointer does not own its window.
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program program;
  CImgViewerDlg* viewer = nullptr;

  explicit ShownSet(const std::vector<std::uint16_t>& pixels = MovingStar(),
                    const FitsFramesLayout& layout = {kFrames, kSide}) {
    const auto paths = WriteFitsFrames(dir.str(), pixels, layout, true);
    CImageManagerDlg* manager = program.window.ImageManager();
    // A constructor cannot use the ASSERT macros, because they return a value-less result from the
    // function. A failure here is recorded and construction goes on, which is why the tests check
    // viewer for null first.
    EXPECT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == paths.size() && !manager->IsAdding(); }, 60000));
    program.window.SendCommand(32806);  // View Images
    // A message box also ends the wait, so a refused load is seen at once and not after the full
    // minute.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
    viewer = program.window.ImageViewer();
    program.main.starCatalog.settings.valid = true;
  }
  // Takes times and exposures from the loaded frames, so first and last must be valid indices.
  // Motion is set to none; a test that needs one fills it in afterwards. The text agrees with the
  // number: 150 degrees / 15 is 10 hours.
  ObsRecord Record(int first, int last, double x) const {
    ObsRecord r;
    const ImgFrame& a = *program.main.runFrames[static_cast<std::size_t>(first)];
    const ImgFrame& b = *program.main.runFrames[static_cast<std::size_t>(last)];
    r.firstIndex = first;
    r.lastIndex = last;
    r.timeFirst = a.obsTime();
    r.timeLast = b.obsTime();
    r.exposureFirst = a.exposure();
    r.exposureLast = b.exposure();
    r.x = x;
    r.y = 24.0;
    r.ra = 150.0;
    r.motionX = r.motionY = r.motionX2 = r.motionY2 = kObsNoMotion;
    SetFieldText(r.trkSub, "ABC0001");
    SetFieldText(r.raText, "10 00 00.00");
    return r;
  }
};

TEST(ShowObservationUiTest, ASingleImageIsShownWithTheMotionToItsNeighbour) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CImgViewerDlg& viewer = *set.viewer;
  const ObsRecord record = set.Record(1, 1, 30.0);
  ObsRecord later = set.Record(2, 2, 31.0);
  later.ra = 150.0 + 60.0 / 3600.0;  // 60" in 120 s
  // With no neighbour and no motion of its own, the record leaves the panel with dashes for the
  // speed.
  set.program.window.ShowObservationInViewer(record, nullptr);
  EXPECT_EQ(viewer.firstIndex, 1);
  EXPECT_EQ(viewer.lastIndex, 1);
  EXPECT_FALSE(viewer.layers.hasStacks);
  EXPECT_EQ(viewer.panels.trkSub, "ABC0001");
  EXPECT_EQ(viewer.panels.speedText, "-----");
  ASSERT_EQ(viewer.panels.stackLabels.size(), 1u);
  EXPECT_EQ(viewer.panels.stackLabels[0].ra, "10 00 00.00");
  EXPECT_EQ(viewer.panels.stackLabels[0].exposure, "1.000m (1x60s)");
  const FramePixel centre = CenterOnPixelTarget(viewer.Transform(), 30.0, 24.0);
  EXPECT_EQ(viewer.centreX, centre.x);
  EXPECT_EQ(viewer.centreY, centre.y);

  // The same pair is shown from both ends. The angle stays at 90 degrees in the second round,
  // where it would turn to 270 if the positions were not put in time order.
  const ObsRecord* pairs[][2] = {{&record, &later}, {&later, &record}};
  for (const auto& pair : pairs) {
    set.program.window.ShowObservationInViewer(*pair[0], pair[1]);
    EXPECT_EQ(viewer.panels.speedText, "30\"/min");
    EXPECT_EQ(viewer.panels.paText, "90 deg");
    // Showing another record replaces the exposure label; a second one would mean that labels pile
    // up.
    EXPECT_EQ(viewer.panels.stackLabels.size(), 1u);
  }
  ObsRecord outside = set.Record(1, 1, 5.0);
  // One past the last valid index, 2, so the call must return before it touches the viewer. Frame
  // 2 stays on show from the last round of the loop.
  outside.lastIndex = kFrames;
  set.program.window.ShowObservationInViewer(outside, nullptr);
  EXPECT_EQ(viewer.panels.stackLabels[0].ra, "10 00 00.00");
  EXPECT_EQ(viewer.firstIndex, 2);
}

TEST(ShowObservationUiTest, AStackedRecordIsStackedAlongItsMotion) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CImgViewerDlg& viewer = *set.viewer;
  // The star moves 10 pixels in 120 s, which is 12 s per pixel, and column 20 is its place in the
  // middle frame.
  ObsRecord record = set.Record(0, 2, 20.0);
  // 12 s per pixel along x: 5"/min at 1" per pixel.
  record.motionX = record.motionX2 = 12.0;
  // Only y is without motion, so the record still counts as moving and gets a speed: 60 s / 12 s
  // per pixel is 5 pixels a minute.
  record.motionY = record.motionY2 = kObsNoMotion;
  // A blink running before: the stack stops it.
  CBlinkStacksDlg* blink = set.program.window.OpenBlinkStacks();
  ASSERT_NE(blink, nullptr);
  blink->AddStack(std::vector<std::uint16_t>(kSide * kSide, 1000), 0, 1, 10, 24);
  blink->StartBlinking();
  ASSERT_TRUE(blink->Blinking());
  set.program.window.ShowObservationInViewer(record, nullptr);
  EXPECT_FALSE(blink->Blinking());
  EXPECT_EQ(blink->GetDlgItemText(1130), "Resume");
  EXPECT_FALSE(viewer.layers.blinking);
  EXPECT_EQ(viewer.firstIndex, 0);
  EXPECT_EQ(viewer.lastIndex, 2);
  EXPECT_TRUE(viewer.layers.hasStacks);
  // The call names no source, so this checks the default argument.
  EXPECT_EQ(viewer.stackSource, kObsListSource);
  EXPECT_EQ(viewer.panels.speedText, "5\"/min");
  // Layer 0 is stacked without motion: a star pixel is bright in one frame of three, and the
  // median of 30000, 1000 and 1000 is 1000. Layer 1 shifts the frames along the motion, so the
  // star's pixels coincide and stay near 30000.
  ASSERT_TRUE(viewer.layers.HasLayer(0));
  ASSERT_TRUE(viewer.layers.HasLayer(1));
  // The median without motion loses the star; along the motion it stays.
  EXPECT_LT(std::ranges::max(viewer.layers.layers[0]), 2000);
  EXPECT_GT(std::ranges::max(viewer.layers.layers[1]), 20000);
}

TEST(ShowObservationUiTest, ThePlaceholderFirstFrameShowsNothing) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  // The record is of frame 1, but the check looks at the first frame of the set, so marking frame
  // 0 is enough to stop the display.
  set.program.main.runFrames[0]->placeholder = true;
  set.program.window.ShowObservationInViewer(set.Record(1, 1, 30.0), nullptr);
  EXPECT_EQ(set.viewer->firstIndex, 0);
  EXPECT_TRUE(set.viewer->panels.stackLabels.empty());
}

TEST(ShowObservationUiTest, TheObservationsWindowIsKeptAndShowsThroughTheViewer) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CObservationsDlg* dlg = set.program.window.OpenObservations();
  ASSERT_NE(dlg, nullptr);
  // A second call must return the window already open and not a new one, which would have lost its
  // records.
  EXPECT_EQ(set.program.window.OpenObservations(), dlg);
  ObservationMeasurement m;
  m.firstIndex = 0;
  m.lastIndex = 2;
  // The order is x and y at the first frame, then x and y at the last.
  m.motion = {12.0, kObsNoMotion, 12.0, kObsNoMotion};
  m.x = 20.0;
  m.y = 24.0;
  ImgFrame& first = *set.program.main.runFrames[0];
  ImgFrame& last = *set.program.main.runFrames[2];
  ASSERT_TRUE(dlg->AddObservation(first, last, {}, m));
  // Selecting the row is what triggers the display; the source value checked below tells it apart
  // from a display started by the observation list.
  dlg->ListCtrl().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  EXPECT_EQ(set.viewer->lastIndex, 2);
  EXPECT_EQ(set.viewer->stackSource, kObservationStackSource);
  EXPECT_TRUE(set.viewer->layers.hasStacks);
}

TEST(ShowObservationUiTest, TheViewerHandsItsMeasurementsToTheObservationsWindow) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CImgViewerDlg& viewer = *set.viewer;
  viewer.firstIndex = 1;
  viewer.lastIndex = 2;
  // The two x rates differ so that a mix-up of first and last would show in motionX2.
  viewer.layers.motion = {12.0, kObsNoMotion, 13.0, kObsNoMotion};
  ObservationMeasurement m;
  m.x = 20.0;
  m.mag = 16.5;
  ObsRecord out;
  // With an output record given, the measurement is returned there and not listed. The window is
  // created for the purpose but stays hidden.
  ASSERT_TRUE(viewer.AddObservationToWindow(m, {}, &out));
  CObservationsDlg* dlg = set.program.window.Observations();
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_TRUE(dlg->Records().empty());
  EXPECT_EQ(out.firstIndex, 1);
  EXPECT_EQ(out.lastIndex, 2);
  EXPECT_EQ(out.motionX2, 13.0);
  EXPECT_EQ(out.mag, 16.5);

  // Without an output record the same window takes the measurement into its list and becomes
  // visible.
  ASSERT_TRUE(viewer.AddObservationToWindow(m, {}));
  EXPECT_EQ(set.program.window.Observations(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_EQ(dlg->Records().size(), 1u);
  EXPECT_EQ(dlg->Records()[0].motionX, 12.0);
  // Index 3 is past the three loaded frames, so the measurement is refused and the list keeps its
  // one record.
  viewer.lastIndex = kFrames;
  EXPECT_FALSE(viewer.AddObservationToWindow(m, {}));
  EXPECT_EQ(dlg->Records().size(), 1u);
}

// The observation test field (400 x 300, 1.5" per pixel) with an uncatalogued object at
// (200.8, 140.3), written twice as FITS frames with the field's plate solution.
struct FieldSet {
  varnu::test::ObservationTestField field;
  std::unique_ptr<ShownSet> set;

  FieldSet() {
    using Field = varnu::test::ObservationTestField;
    field.AddGrid(3);
    field.Draw(200.8, 140.3, Field::FluxOf(14.0));
    field.Render();
    // The planes are square, 400 by 400, while the field has 300 rows, so rows 300 to 399 keep the
    // background of 1000. Both frames get the same picture; pixel (200, 140) of frame 1 is element
    // (400 + 140) * 400 + 200 = 216200.
    std::vector<std::uint16_t> planes(2 * Field::width * Field::width, 1000);
    for (int k = 0; k < 2; ++k)
      for (int y = 0; y < Field::height; ++y)
        for (int x = 0; x < Field::width; ++x)
          planes[(std::size_t(k) * Field::width + y) * Field::width + x] =
              field.pixels[std::size_t(y) * Field::width + x];
    // Held by pointer because the frames can be written only after the field has been rendered in
    // this constructor body.
    set = std::make_unique<ShownSet>(
        planes, FitsFramesLayout{2, Field::width, 120.0, Field::width, Field::height});
    CSkyloomDlg& main = set->program.main;
    // The geometry is derived from the solution, so it is updated last, once the new solution is
    // in place and marked valid.
    for (auto& frame : main.runFrames) {
      frame->plateSolution() = Field::Solution(0.0, 0.0);
      frame->SetPlateSolutionValid(true);
      frame->UpdatePlateGeometry();
    }
    main.starCatalog.stars = field.catalog.stars;
    // The lists are built from the stars and have to be rebuilt after the stars are replaced.
    main.starCatalog.RebuildLists();
    set->viewer->settings.rawMagnitudes = 1;  // no comparison stars needed
    set->viewer->ShowFrame(0);
    set->viewer->CenterOnPixel(200.8, 140.3);
  }
};

TEST(ShowObservationUiTest, CreateObservationMeasuresTheObjectAtTheViewCentre) {
  FieldSet f;
  CImgViewerDlg& viewer = *f.set->viewer;
  viewer.SendCommand(1143);  // "Create observation..."
  // The streamed text is evaluated only if the check fails, so element 0 is not read when there
  // are no boxes.
  EXPECT_TRUE(f.set->boxes.boxes().empty()) << f.set->boxes.boxes()[0].text;
  CObservationsDlg* dlg = f.set->program.window.Observations();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_EQ(dlg->Records().size(), 1u);
  const ObsRecord& r = dlg->Records()[0];
  EXPECT_NEAR(r.x, 200.8, 0.05);
  EXPECT_NEAR(r.y, 140.3, 0.05);
  const SkyPosition truth = varnu::test::ObservationTestField::Truth(200.8, 140.3);
  // Positions are in degrees, so the tolerance is 0.2 arcseconds, about 0.13 pixel at 1.5" per
  // pixel.
  EXPECT_NEAR(r.ra, truth.ra, 0.2 / 3600);
  EXPECT_NEAR(r.dec, truth.dec, 0.2 / 3600);
  EXPECT_EQ(dlg->ListCtrl().GetItemCount(), 1);

  // Starts 1.2 pixels to the right of the object and must still settle on its centre. Measuring
  // this way only returns the result; the list does not grow.
  const std::optional<Observation> near =
      viewer.MeasureAtPosition(f.set->program.main.starCatalog, 202.0, 141.0);
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->x, 200.8, 0.05);
  EXPECT_EQ(dlg->Records().size(), 1u);
}

// Markers laid with the ruler on the shown frame, then "Create Observation" from the view's
// context menu: a midpoint within 2 pixels of the view centre is the measured place.
TEST(ShowObservationUiTest, MarkersAboutTheCentreFixTheMeasuredPlace) {
  const struct {
    int x1, x2;  // the markers' columns on row 140; the centre is (200, 140)
    // A midpoint that is accepted is used as it stands, without being drawn to the object: 202.0
    // or 198.0, not 200.8.
    double measuredX;
  } cases[] = {
      {197, 207, 202.0},  // midpoint 2 pixels right of the centre
      {197, 208, 200.8},  // 2.5 pixels right: the object at the centre
      {193, 203, 198.0},  // 2 pixels left
  };
  for (const auto& c : cases) {
    FieldSet f;
    CImgViewerDlg& viewer = *f.set->viewer;
    viewer.SetZoomPosition(5);  // 1x: a view pixel is a frame pixel
    ASSERT_EQ(viewer.centreX, 200);
    ASSERT_EQ(viewer.centreY, 140);
    QWidget* view = viewer.View().GetWidget();
    // Turns a frame pixel into a view point, given that the view's middle shows the centre pixel.
    // Column 197 with centre 200 lies 3 points left of the middle.
    const auto viewPoint = [&](int x, int y) {
      return QPoint(x - viewer.centreX + viewer.View().ViewWidth() / 2,
                    y - viewer.centreY + viewer.View().ViewHeight() / 2);
    };
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
      QApplication::sendEvent(view, &e);
    };
    const auto moveAndClick = [&](QPoint at) {
      // The cursor is moved along with the sent events, so code that asks for the cursor position
      // and code that reads the event agree on the place.
      QCursor::setPos(view->mapToGlobal(at));
      mouse(QEvent::MouseMove, at, Qt::NoButton);
      mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
      mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    varnu::test::ChooseFromContextMenu(view, view->rect().center(), "Create Ruler");
    moveAndClick(viewPoint(c.x1, 140));
    moveAndClick(viewPoint(c.x2, 140));
    // Checked before measuring, so that a click gone astray fails here and is not taken for a
    // wrong measurement.
    ASSERT_EQ(viewer.marker1.x, c.x1);
    ASSERT_EQ(viewer.marker2.x, c.x2);
    ASSERT_EQ(viewer.marker2.y, 140.0);
    varnu::test::ChooseFromContextMenu(view, view->rect().center(), "Create Observation");
    EXPECT_EQ(varnu::test::BoxTexts(f.set->boxes), "");
    CObservationsDlg* dlg = f.set->program.window.Observations();
    ASSERT_NE(dlg, nullptr) << c.x2;
    ASSERT_EQ(dlg->Records().size(), 1u) << c.x2;
    EXPECT_NEAR(dlg->Records()[0].x, c.measuredX, 0.05) << c.x2;
  }
}

// Modify Observation's Re-calculate measures the list's selected record again in place.
TEST(ShowObservationUiTest, RemeasuringReplacesTheSelectedRecordAndKeepsItsNames) {
  FieldSet f;
  CImgViewerDlg& viewer = *f.set->viewer;
  CObsListADESDlg* list = f.set->program.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  ObsRecord old;
  SetFieldText(old.trkSub, "K0001");
  SetFieldText(old.provID, "2019 MX1");
  // The old place is about 15 pixels from the object, so a record left unchanged could not pass
  // the checks below.
  old.x = 190.0;
  old.y = 130.0;
  old.kind = 2;
  list->Records().push_back(old);
  list->RefillList();
  list->ListCtrl().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);

  double x = 0.0, y = 0.0;
  EXPECT_FALSE(viewer.RemeasureObservation(2, x, y));
  ASSERT_TRUE(viewer.RemeasureObservation(1, x, y));  // at the view centre
  EXPECT_NEAR(x, 200.8, 0.05);
  EXPECT_NEAR(y, 140.3, 0.05);
  ASSERT_EQ(list->Records().size(), 1u);
  const ObsRecord& r = list->Records()[0];
  // The values handed back to the caller and those stored in the record must be the same, hence
  // the exact comparison.
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(FieldText(r.trkSub), "K0001");
  EXPECT_EQ(FieldText(r.provID), "2019 MX1");
  EXPECT_EQ(r.kind, 2);
  EXPECT_NE(r.ra, 0.0);
  // The row must still be selected after the update, or a second re-calculation would have no
  // record to work on.
  EXPECT_EQ(list->ListCtrl().GetSelectedCount(), 1);
  EXPECT_TRUE(f.set->boxes.boxes().empty());
}

TEST(ShowObservationUiTest, CreateObservationRefusesAndReportsFailures) {
  FieldSet f;
  CImgViewerDlg& viewer = *f.set->viewer;
  std::vector<std::uint16_t> blink(16, 0);
  viewer.layers.blinking = true;
  viewer.layers.blinkPixels = blink;
  EXPECT_FALSE(viewer.CreateObservationAtCenter());
  // Ends the blinking state so that the next attempt gets past the first refusal and reaches the
  // catalogue check.
  viewer.layers.blinking = false;
  viewer.layers.blinkPixels = {};
  f.set->program.main.starCatalog.Clear();
  f.set->program.main.starCatalog.RebuildLists();
  viewer.SendCommand(33150);
  ASSERT_EQ(f.set->boxes.boxes().size(), 2u);
  EXPECT_EQ(f.set->boxes.boxes()[0].text,
            "Observations must be made from normal (non-animating) stacks");
  EXPECT_EQ(f.set->boxes.boxes()[1].text, "Star catalog not loaded");
  EXPECT_EQ(f.set->boxes.boxes()[1].caption, "Error");
  // Neither refusal may leave an Observations window behind.
  EXPECT_EQ(f.set->program.window.Observations(), nullptr);
}

TEST(ShowObservationUiTest, TheObservationListShowsItsSelectedRecordInTheViewer) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CObsListADESDlg* list = set.program.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  ObsRecord earlier = set.Record(1, 1, 30.0);
  ObsRecord later = set.Record(2, 2, 31.0);
  later.ra = 150.0 + 60.0 / 3600.0;
  list->Records().push_back(earlier);
  list->Records().push_back(later);
  list->RefillList();
  list->ListCtrl().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  // The display may follow the selection with a delay, so the test waits for it and does not check
  // at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return set.viewer->firstIndex == 1; }, 60000));
  // The record has no motion of its own, so this speed shows that the list passed its other record
  // as the neighbour: 60" in 120 s.
  EXPECT_EQ(set.viewer->panels.speedText, "30\"/min");
  ASSERT_EQ(set.viewer->panels.stackLabels.size(), 1u);
}

}  // namespace

namespace {

TEST(ShowObservationUiTest, ARecordOfPerImageOffsetsIsStackedAlongTheFollowedEphemeris) {
  ShownSet set;
  ASSERT_NE(set.viewer, nullptr);
  CImgViewerDlg& viewer = *set.viewer;
  const ImgFrame& first = *set.program.main.runFrames[0];
  // The star's own motion (12 s per pixel along x) as the ephemeris gives it: rate, angle and
  // its place in the first image, every 30 s around the set.
  const SpeedAndDirection sky = MotionVectorToSpeedPA({12.0, kObsNoMotion}, first.pixelScale(),
                                                      first.orientation(), first.flipped());
  // Ephemeris times count from the middle of the first exposure, where the star is at column 10.
  const double t0 = first.obsTime() + first.exposure() / 2;
  EphemerisList points;
  // Covers 120 s before the first frame to 360 s after it. The frames lie at 0, 120 and 240 s, so
  // points surround each of them.
  for (int k = -4; k <= 12; ++k) {
    EphemerisPoint p;
    p.values[kEphTime] = t0 + 30.0 * k;
    p.values[kEphRate] = sky.speed;
    p.values[kEphPositionAngle] = sky.positionAngle;
    // Each step of 30 s moves 2.5 pixels. At k = 4, 120 s on, this gives 10 + 10 = 20, the star's
    // column in frame 1.
    p.values[kEphPixelX] = 10.0 + 30.0 * k / 12.0;
    p.values[kEphPixelY] = 24.0;
    p.inField = kEphInside;
    points.push_back(p);
  }
  set.program.window.ImageManager()->RestoreEphemerisPoints(points);
  ObsRecord record = set.Record(0, 2, 20.0);
  record.flags |= kObsPerImageOffsets;
  set.program.window.ShowObservationInViewer(record, nullptr);
  EXPECT_EQ(viewer.firstIndex, 0);
  EXPECT_EQ(viewer.lastIndex, 2);
  // The record itself has no motion, so the 12 s per pixel can only have come from the ephemeris.
  EXPECT_NEAR(viewer.layers.motion.xRateFirst, 12.0, 0.01);
  EXPECT_NEAR(viewer.layers.motion.xRateLast, 12.0, 0.01);
  ASSERT_TRUE(viewer.layers.HasLayer(1));
  EXPECT_GT(std::ranges::max(viewer.layers.layers[1]), 20000);
  const FramePixel centre = CenterOnPixelTarget(viewer.Transform(), 20.0, 24.0);
  EXPECT_EQ(viewer.centreX, centre.x);
  EXPECT_EQ(viewer.centreY, centre.y);
  EXPECT_TRUE(set.boxes.boxes().empty());

  // With no ephemeris the frames are shown stacked without motion, and nothing is said.
  set.program.window.ImageManager()->RestoreEphemerisPoints({});
  // Cleared first, so the value checked below must have been written by this display and not left
  // from the previous one.
  viewer.layers.motion = {};
  set.program.window.ShowObservationInViewer(record, nullptr);
  EXPECT_EQ(viewer.layers.motion.xRateFirst, kNoMotionRate);
  EXPECT_TRUE(set.boxes.boxes().empty());
}

}  // namespace

namespace {

// "Zero Aperture..." measures the object once per radius, each with its own circle, while the
// shared aperture (an ellipse in large-aperture mode here) stays as it was.
TEST(ShowObservationUiTest, ZeroApertureMeasuresEachRadiusWithItsOwnCircle) {
  FieldSet f;
  CImgViewerDlg& viewer = *f.set->viewer;
  CSkyloomDlg& main = f.set->program.main;
  ApertureSettings shared = shell::Aperture(main);
  shared.members[0].semiAxisA = 6.0;
  shared.members[0].semiAxisB = 3.0;
  shared.members[0].shape = 101;
  shared.largeApertureMode = true;
  // The settings were changed in a copy and take effect only when they are put back into the main
  // dialog.
  shell::ReplaceAperture(main, shared);
  ASSERT_TRUE(viewer.GetMenu()->IsMenuItemEnabled(34061));
  viewer.SendCommand(34061);
  CZeroApertureDlg* tool = viewer.ZeroApertureWindow();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetDlgItemText(CZeroApertureDlg::kMin), "2");
  tool->SetDlgItemText(CZeroApertureDlg::kMin, "1");
  varnu::test::PressButton(*tool, "Create");
  ASSERT_EQ(f.set->boxes.boxes().size(), 1u);
  EXPECT_EQ(f.set->boxes.boxes()[0].text, "Min value must be at least 2");
  // The refused minimum must stop the tool before anything is measured, so no Observations window
  // exists yet.
  EXPECT_EQ(f.set->program.window.Observations(), nullptr);
  // The recorder keeps earlier boxes; without clearing, the refusal above would be counted against
  // the next run.
  f.set->boxes.clear();
  tool->SetDlgItemText(CZeroApertureDlg::kMin, "3");
  tool->SetDlgItemText(CZeroApertureDlg::kMax, "6");
  varnu::test::PressButton(*tool, "Create");
  EXPECT_TRUE(f.set->boxes.boxes().empty()) << f.set->boxes.boxes()[0].text;
  // Both limits are included: radii 3, 4, 5 and 6 make four measurements.
  EXPECT_EQ(tool->LastCount(), 4);
  CObservationsDlg* dlg = f.set->program.window.Observations();
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->Records().size(), 4u);
  // A larger circle takes in more of the object's light, so rising flux shows that each record
  // used its own radius and not the shared ellipse.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(dlg->Records()[i].flux, dlg->Records()[i - 1].flux);
  const ApertureSettings after = shell::Aperture(main);
  EXPECT_EQ(after.members[0].semiAxisA, 6.0);
  EXPECT_EQ(after.members[0].shape, 101);
  EXPECT_TRUE(after.largeApertureMode);
  // Reads the stored settings back, which shows that the accepted maximum was saved.
  EXPECT_EQ(LoadZeroApertureSettings().maxAperture, 6);
}

}  // namespace
