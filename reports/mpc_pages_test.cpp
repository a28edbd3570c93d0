/*
 * Checks both page readers against small HTML samples. The first test runs a table of list lines
 * with the current year fixed at 2026, so the age limit gives the same result in whichever year
 * the tests run. The second writes a page to a file, reads the names back and then tries a file
 * that does not exist.
 */
#include "reports/mpc_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(MpcPagesTest, PreviousDesignationItems) {
  const struct {
    const char* line;
    int maxAge;
    const char* designation;  // nullptr: no pair
    const char* former;
  } cases[] = {
      {"<li>2024 AB<sub>1</sub> = C0ABC12 (Jan. 5.12 UT)</li>", 1000, "2024 AB1", "C0ABC12"},
      {"<li>Comet C/2025 B2 (PANSTARRS) = A11xYz9 (Feb. 1.00 UT)", 1000, "C/2025 B2 (PANSTARRS)",
       "A11xYz9"},
      {"<li>(433) Eros = ZTF03nr (Mar. 2.1 UT)", 1000, nullptr, nullptr},  // numbered
      {"<li>2023 QQ1 = P21abcd (Aug. 3.4 UT)", 2, nullptr, nullptr},       // three years back
      {"<li>2023 QQ1 = P21abcd (Aug. 3.4 UT)", 1000, "2023 QQ1", "P21abcd"},
      {"<li>2024 QQ1 = P21abcd (Aug. 3.4 UT)", 2, "2024 QQ1", "P21abcd"},
      {"<li>2024 QQ1 P21abcd (Aug. 3.4 UT)", 1000, nullptr, nullptr},  // no "="
      {"2024 QQ1 = P21abcd (Aug. 3.4 UT)", 1000, nullptr, nullptr},    // no <li>
      {"<li>2024 QQ1 = P21abcd (Aug. 3.4)", 1000, nullptr, nullptr},   // no UT)
  };
  for (const auto& c : cases) {
    // Adds the sample line to a failure message, which would otherwise not tell the cases apart.
    SCOPED_TRACE(c.line);
    std::vector<DesignationPair> list;
    ParsePrevDesignationItem(c.line, list, c.maxAge, 2026);
    if (!c.designation) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    // ASSERT leaves the test here when the list is empty, before list[0] is read.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].designation, c.designation);
    EXPECT_EQ(list[0].former, c.former);
  }
}

TEST(MpcPagesTest, NeocpRowNamesOfThreeToFiftyCharacters) {
  varnu::test::ScopedDataDir data;
  const auto row = [](const std::string& name) {
    return "<tr><td><span style=\"display:none\">" + name + "</span><a>x</a></td></tr>\n";
  };
  // Lengths 2 and 51 lie just outside the limits, 3 and 50 just inside. The stray closing tag
  // shares a line with the "early" row, so that row must be skipped, and the last row shows that
  // reading goes on after unusable lines.
  const std::string page = row("ab") + row("abc") + row(std::string(50, 'n')) +
                           row(std::string(51, 'n')) + "</span>" + row("early") +
                           "<tr><td>no marker</span>\n" + row("ZTF03nr");
  const auto file = data.path() / "toconfirm_tabular.html";
  varnu::test::WriteFileBytes(file, {page.begin(), page.end()});
  std::vector<std::string> names;
  ASSERT_TRUE(ReadNeocpObjectNames(file.string(), names));
  EXPECT_EQ(names, (std::vector<std::string>{"abc", std::string(50, 'n'), "ZTF03nr"}));
  EXPECT_FALSE(ReadNeocpObjectNames((data.path() / "missing.html").string(), names));
}

}  // namespace
