#include "viewer/ui/img_info_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "platform/ui/dialog.h"

namespace {

using namespace platform::ui;

// The layer's test window with an info field in place of its label (10, 100 x 20 pixels).
class FieldDlg : public CDialog {
 public:
  FieldDlg() : CDialog(9000, nullptr) {}
  ~FieldDlg() override { DestroyWindow(); }
  void DoDataExchange() override { BindControl(10, field); }
  CImgInfoCtrl field;
};

QImage Shot(CImgInfoCtrl& field) {
  return field.GetWidget()->grab().toImage();
}

bool IsDark(QRgb c) {
  return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

int CountIn(const QImage& image, int x0, int x1, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = x0; x <= x1; ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

TEST(ImgInfoCtrlUiTest, TextOnTheFillColourWithABlackBorder) {
  FieldDlg dlg;
  ASSERT_TRUE(dlg.Create(9000, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CImgInfoCtrl& f = dlg.field;
  EXPECT_EQ(f.fillColor, 0x00FF00u);
  EXPECT_EQ(f.fontPoints, 11);
  EXPECT_FALSE(f.resourcesReady());
  f.SetText("Count: 3");
  EXPECT_EQ(dlg.GetDlgItemText(10), "Count: 3");
  QImage shot = Shot(f);
  EXPECT_TRUE(f.resourcesReady());
  EXPECT_EQ(f.fieldWidth(), 100);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(99, 19), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(2, 2), qRgb(0, 255, 0));
  EXPECT_GT(CountIn(shot, 20, 80, IsDark), 20);  // the text, in the middle only
  EXPECT_EQ(CountIn(shot, 1, 10, IsDark), 0);

  // A new colour alone reaches the text background; the fill follows after re-creating.
  const auto red = [](QRgb c) { return c == qRgb(255, 0, 0); };
  f.fillColor = 0x0000FF;
  shot = Shot(f);
  EXPECT_EQ(shot.pixel(2, 2), qRgb(0, 255, 0));
  EXPECT_GT(CountIn(shot, 20, 80, red), 0);
  f.ReleaseDrawingObjects();
  f.CreateDrawingObjects();
  shot = Shot(f);
  EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 0, 0));

  // A text wider than the field is cut at both edges.
  f.SetText(std::string(40, 'W'));
  shot = Shot(f);
  EXPECT_GT(CountIn(shot, 1, 3, IsDark), 0);
  EXPECT_GT(CountIn(shot, 96, 98, IsDark), 0);

  // A new size re-creates the bitmap at that size.
  f.GetWidget()->resize(150, 24);
  EXPECT_TRUE(f.resourcesReady());
  EXPECT_EQ(f.fieldWidth(), 150);
  EXPECT_EQ(Shot(f).pixel(149, 23), qRgb(0, 0, 0));
}

}  // namespace
