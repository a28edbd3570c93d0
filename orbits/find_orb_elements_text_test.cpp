#include "orbits/find_orb_elements_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/test_support.h"

namespace {

TEST(FindOrbElementsTextTest, ElementTextsGiveTheirLine) {
  const struct {
    const char* name;
    const char* text;
    const char* line;
  } cases[] = {
      {"asteroid",
       "Orbital elements: 2024 AB1\r\n"
       "   Perihelion 2024 Mar 18.512109 TT = 12:17:26 (JD 2460388.012109)\r\n"
       "Epoch 2024 Oct 17.0 TT = JDT 2460600.5                 Earth MOID: 0.1234\r\n"
       "M 112.21934484 +/- 0.0234           Find_Orb\r\n"
       "n   0.21450789 +/- 4.53e-5           Peri.   73.29187 +/- 0.0033\r\n"
       "a   2.76671960 +/- 3.91e-5           Node    80.25482 +/- 0.0002\r\n"
       "e   0.0785733 +/- 1.04e-5            Incl.   10.58680 +/- 0.0001\r\n"
       "P   4.60/1678.27d           H 17.5  G  0.15   U  5.1\r\n"
       "q   2.54935016 +/- 7.45e-6    Q 2.98408904 +/- 6.11e-5\r\n"
       "# M 1.0 a 9.0 in a comment\r\n",
       "reg: num=[] name=[2024 AB1] epoch_jd=[2460600.500000] peri_jd=[2460388.012109] "
       "M=[112.219345] n=[0.214508] Peri=[73.291870] a=[2.766720] Node=[80.254820] "
       "e=[0.078573] Incl=[10.586800] H=[17.500000] G=[0.150000] q=[2.549350] P=[0.000000] "
       "Q=[2.984089]"},
      {"name on the next line",
       "Orbital elements:   \n"
       "   (12345) =  Ceres  \n"
       "M12.3456 a 2.5 e 0.123\n",
       "reg: num=[12345] name=[Ceres] epoch_jd=[0.000000] peri_jd=[0.000000] M=[12.345600] "
       "n=[0.000000] Peri=[0.000000] a=[2.500000] Node=[0.000000] e=[0.123000] Incl=[0.000000] "
       "H=[0.000000] G=[0.150000] q=[0.000000] P=[0.000000] Q=[0.000000]"},
      {"comet without M, a and n",
       "Orbital elements: C/2024 A1\n"
       "q 0.5 e 1.001 Incl. 45.5 Node 10.25 Peri. 200.0 H 17 G 4.0\n",
       "cmt: num=[] name=[C/2024 A1] epoch_jd=[0.000000] peri_jd=[0.000000] Peri=[200.000000] "
       "Node=[10.250000] e=[1.001000] Incl=[45.500000] H=[0.000000] G=[4.000000] q=[0.500000]"},
      {"eccentricity 0.99", "a 50.0 e 0.99 q -0.5\n",
       "cmt: num=[] name=[] epoch_jd=[0.000000] peri_jd=[0.000000] Peri=[0.000000] "
       "Node=[0.000000] e=[0.990000] Incl=[0.000000] H=[0.000000] G=[0.150000] q=[0.000000]"},
      {"nothing readable", "\n\nx y z 5.\n",
       "cmt: num=[] name=[] epoch_jd=[0.000000] peri_jd=[0.000000] Peri=[0.000000] "
       "Node=[0.000000] e=[0.000000] Incl=[0.000000] H=[0.000000] G=[0.150000] q=[0.000000]"},
  };
  varnu::test::TempDir folder;
  const std::string path = (folder.path() / "elements.txt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    const auto line = ReadFindOrbElementsText(path);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, c.line);
  }
  EXPECT_FALSE(ReadFindOrbElementsText((folder.path() / "missing.txt").string()));
}

}  // namespace
