#include "viewer/ui/star_info_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <filesystem>

#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

using namespace platform::ui;

// As the box shows it: one line feed per line.
std::string Shown(std::string text) {
  return QString::fromStdString(text).replace("\r\n", "\n").toStdString();
}

CatalogStar ColouredStar() {
  CatalogStar star;
  star.kind = kCatalogUcac4;
  star.flags = kStarFromCatalog | kStarInMagnitudeLimits | kStarHasBV;
  star.ra = 10.0;
  star.dec = -5.0;
  star.SetBand(kSlotB, 13.625);
  star.SetBand(kSlotV, 12.875);
  for (int slot :
       {kSlotU, kSlotR, kSlotI, kSlotg, kSlotr, kSloti, kSlotz, kSlotG, kSlotBP, kSlotRP})
    star.SetBand(slot, 11.5);
  return star;
}

struct OpenWindow {
  varnu::test::ScopedDataDir data;
  CStarInfoDlg dlg{nullptr};
  OpenWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  QImage Strip() { return dlg.ColorStrip().GetWidget()->grab().toImage(); }
  int StripX(double bv) {
    return ::StripX(dlg.ColorStrip().Strip(), bv, dlg.ColorStrip().GetWidget()->width());
  }
};

TEST(StarInfoDlgUiTest, OpensOnItsTemplate) {
  OpenWindow w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Star Information");
  EXPECT_EQ(w.dlg.GetPlacementVersion(), 0x20001);
  EXPECT_EQ(w.dlg.ColorStrip().Table().Entries().size(), 49u);
  varnu::test::ExpectTemplateTextsFit(592);
}

TEST(StarInfoDlgUiTest, CatalogStarFillsBoxesAndMarksItsColour) {
  OpenWindow w;
  const CatalogStar star = ColouredStar();
  const double bv = StarColorIndex(star);
  w.dlg.ShowCatalogStar(star, bv, 12.875, nullptr);
  const StarInfoTexts texts = CatalogStarTexts(star, bv, 12.875, nullptr);
  EXPECT_EQ(w.dlg.GetDlgItemText(kStarInfoLeftBox), Shown(texts.left));
  EXPECT_EQ(w.dlg.GetDlgItemText(kStarInfoRightBox), Shown(texts.right));
  EXPECT_EQ(w.dlg.ColorStrip().Strip().starBV, 0.75);
  std::filesystem::create_directories((varnu::test::BinDir() + "/screenshots"));
  w.dlg.GetWidget()->grab().save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/star_info_shown.png"));

  const QImage strip = w.Strip();
  const int middle = strip.height() / 2;
  const QRgb starColour = qRgb(0xFF, 0xED, 0xDB);  // the 0.75 entry
  EXPECT_EQ(strip.pixel(w.StripX(0.75) + 1, middle), starColour);
  EXPECT_EQ(strip.pixel(w.StripX(0.75), middle - 5 - 8), starColour);  // the star's marker
  EXPECT_EQ(strip.pixel(w.StripX(0.656), middle + 5 + 8), qRgb(0xFF, 0xF1, 0xE5));  // the Sun's

  // A star without a colour index: the Sun alone.
  CatalogStar plain = star;
  plain.flags &= ~kStarHasBV;
  w.dlg.ShowCatalogStar(plain, StarColorIndex(plain), 12.875, nullptr);
  EXPECT_FALSE(w.dlg.ColorStrip().Strip().hasStarColor);
  EXPECT_EQ(w.Strip().pixel(w.StripX(0.75), middle - 5 - 8), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(w.Strip().pixel(w.StripX(0.656), middle + 5 + 8), qRgb(0xFF, 0xF1, 0xE5));
}

TEST(StarInfoDlgUiTest, VariableStarClearsTheStarColour) {
  OpenWindow w;
  w.dlg.ShowCatalogStar(ColouredStar(), 0.75, 12.0, nullptr);
  VariableStar v;
  v.magnitudeMax = 12.5;
  v.magnitudeMin = 0.8;
  v.name = "V0001 Test";
  w.dlg.ShowVariableStar(v);
  EXPECT_FALSE(w.dlg.ColorStrip().Strip().hasStarColor);
  EXPECT_EQ(w.dlg.GetDlgItemText(kStarInfoLeftBox), Shown(VariableStarTexts(v).left));
  EXPECT_EQ(w.dlg.GetDlgItemText(kStarInfoRightBox), Shown(VariableStarLines(v)));
}

}  // namespace
